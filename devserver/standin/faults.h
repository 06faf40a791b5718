#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zantiro::standin {

// How a faulty server or network treats one request.
enum class FaultKind {
    reset, // the route runs (it stores), then the connection is closed without an answer
    drop, // the connection is closed at once: the route never runs
    hold, // the route runs at once; its answer is written `seconds` later
    status, // the route never runs: a problem answer of `status` instead
    malformed, // the route runs; its answer goes with its body cut in half (not JSON any more)
    endlessPages, // a page asked is the route's first page with other ids, a million pages announced
    repeatedPage, // a page asked is the route's first page as it is, a million pages announced
    // The route runs; in its JSON answer every name (a text member named "...name", "...nom",
    // "designation" or "raisonSociale") ends with a right-to-left override, U+202E: a name shown
    // with it reverses what is written after it.
    overriddenNames,
    // The connection closed at once, as a lost answer, while the server goes on with the request:
    // its route runs `seconds` later (or at releaseWaits()), and meanwhile another request under
    // its Idempotency-Key is answered 409 IDEMPOTENCY_KEY_IN_PROGRESS.
    wait,
};

// One fault: the requests it applies to (a method, "*" for any, and a path after the base path in
// which "*" or "{name}" stands for one segment and a last "**" for the rest) and what it does to
// them, for its next `times` requests (0: every one).
struct Fault {
    QByteArray method = QByteArrayLiteral("*");
    QString path {};
    FaultKind kind = FaultKind::reset;
    int seconds = 0; // hold, wait
    int status = 500; // status
    int times = 1;

    // "POST /api/cart-item/** reset", "PATCH /api/cart-item/*/shopping-cart/* hold=30 2",
    // "* /api/shopping-cart/** status=409 0": method, path, fault, and how many times (default 1).
    static std::optional<Fault> parse(const QString& text, QString* error = nullptr);
    // {"method": "POST", "path": "/api/cart-item/**", "fault": "hold=30", "times": 1}
    static std::optional<Fault> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    // The same words parse() reads.
    QString describe() const;

    bool matches(const QByteArray& requestMethod, const QString& requestPath) const;
    // The answer a `status` fault writes.
    static QString statusDetail(int status);
};

// The faults in force, first added first matched. A fault used `times` times goes.
class FaultSwitch {
public:
    void add(const Fault& fault) { m_faults.append(fault); }
    void clear() { m_faults.clear(); }
    const QList<Fault>& faults() const { return m_faults; }
    // The fault for this request, counted as used; none when no fault applies.
    std::optional<Fault> take(const QByteArray& method, const QString& path);

    // What --help and the README tell about the words of a fault.
    static QString usage();

private:
    QList<Fault> m_faults;
};

} // namespace zantiro::standin
