#pragma once

#include "core/network/api_error.h"
#include "core/network/http_response.h"
#include "core/network/request_options.h"
#include "core/network/write_intent.h"
#include "features/pos/public/pos_line_model.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace zantiro {

class CancelToken;
class DioClient;
class TransportError;
struct ValidateCartRequest;

// The server cart: creation, client change and validation into a sale. Sent on the shared
// pipeline (its interceptors, the till guard included) with options of its own; every failure from
// the pipeline becomes an ApiError by the rules below.
class ShoppingCartRemoteDatasource {
public:
    struct Timeouts {
        std::chrono::milliseconds send;
        std::chrono::milliseconds receive;
        // The validation's caller waits its own time and then cancels: this only ends a request
        // nobody cancels.
        std::chrono::milliseconds validationReceive;
    };
    static constexpr Timeouts kTimeouts { std::chrono::milliseconds(15'000),
        std::chrono::milliseconds(20'000), std::chrono::milliseconds(120'000) };

    explicit ShoppingCartRemoteDatasource(DioClient& client, Timeouts timeouts = kTimeouts);

    // Under the key of the till's one new cart, kept while its outcome is unknown.
    QCoro::Task<PosTicketModel> createShoppingForCashRegister(qint64 cashRegisterId,
        qint64 cashRegisterSessionId, qint64 cashierUserId, std::optional<qint64> clientId,
        IdempotencyKey key);
    QCoro::Task<PosTicketModel> changeClient(qint64 shoppingCartId, qint64 clientId);
    // With the request's idempotency key as the "Idempotency-Key" header, none when it is empty.
    // Ends with the kind "cancel" when `cancel` is cancelled.
    QCoro::Task<PosTicketModel> validateShoppingCartWithPayments(
        ValidateCartRequest request, std::shared_ptr<CancelToken> cancel = {});

    // A problem body as it stands (no HTTP status added, the URL as fallback path); otherwise
    // "Erreur réseau" with the failure's kind name as code.
    static ApiError _apiErrorFromDio(const TransportError& error, const QString& url);
    // An object (read directly), or text or bytes holding one; else "Réponse invalide".
    static PosTicketModel _parseTicket(
        const ResponseBody& data, const QString& message, const QString& url, int status);

private:
    // Failures are ShoppingCartError values.
    QCoro::Task<PosTicketModel> send(QByteArray method, QString url, RequestData body, QString unreadable,
        HttpHeaders extraHeaders = {}, std::chrono::milliseconds receive = {},
        std::shared_ptr<CancelToken> cancel = {});

    DioClient& m_client;
    Timeouts m_timeouts;
};

} // namespace zantiro
