#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

namespace zantiro {

// The till's own limit on a validation ran out before an answer came.
class ValidationTimeout : public std::runtime_error {
public:
    ValidationTimeout()
        : std::runtime_error("Validation trop longue")
    {
    }
};

// A till operation the till refused to start; its text is the cashier's.
class PosRefusal : public std::runtime_error {
public:
    explicit PosRefusal(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
    QString text() const { return QString::fromStdString(what()); }
};

// What the failure of a request that changes data says of its outcome. A refusal (an answer
// 4xx, or a request never sent) changed nothing; with no answer, a time-out, an answer 5xx, a
// success answer that cannot be read, or a key still being answered or bound to another request
// (409 IDEMPOTENCY_KEY_IN_PROGRESS, 422 IDEMPOTENCY_KEY_REUSED), the server may have done it or not; a cart
// already validated names its sale when the server says which ("... (vente 12)").
struct WriteOutcome {
    enum class Kind { refused, unknown, alreadyValidated };

    Kind kind = Kind::refused;
    // Why the outcome is unknown, for the cashier ("Le serveur n'a pas répondu à temps").
    QString cause;
    std::optional<qint64> saleId; // alreadyValidated

    static WriteOutcome of(const std::exception_ptr& failure);

    bool isUnknown() const { return kind == Kind::unknown; }
};

// A till failure in the cashier's words: the server's French message, else the failure's own
// text. A refusal because the cart is another register's says so: the generic words of a 403
// ("pas l'autorisation") would send the cashier to the wrong person.
QString posErrorWords(const std::exception_ptr& failure);

// The server refused a till write because this computer works on another register now.
bool isRegisterMismatch(const std::exception_ptr& failure);

} // namespace zantiro
