#pragma once

#include "standin/answer.h"
#include "standin/books/cash_register_book.h"
#include "standin/books/till_book.h"
#include "standin/http_request.h"
#include "standin/standin_server.h"

#include <QString>

#include <optional>

// What the till's cart routes and its cash routes share: the device a request comes from and the
// session it works in.
namespace zantiro::standin::till {

inline QString deviceOf(const HttpRequest& request)
{
    return QString::fromUtf8(request.header("X-Device-Uuid")).trimmed();
}

// The till routes know the till by its device header, as the server does.
inline std::optional<Answer> refuseWithoutDevice(const HttpRequest& request)
{
    if (deviceOf(request).isEmpty())
        return Answer::problem(400, QStringLiteral("Bad Request"),
            QStringLiteral("En-tête X-Device-Uuid manquant."), QStringLiteral("POS_DEVICE_CONTEXT_MISSING"),
            request.rawPath);
    return std::nullopt;
}

inline Answer conflict(const HttpRequest& request, const QString& detail, const QString& code)
{
    return Answer::problem(409, QStringLiteral("Conflict"), detail, code, request.rawPath);
}

// The register the device is paired with; none for a device never paired.
inline const StandinCashRegister* pairedRegister(StandinServer& server, const HttpRequest& request)
{
    return server.book<CashRegisterBook>().registerOfDevice(request.session->tenant, deviceOf(request));
}

// The device's open session on the register it works on now.
inline TillSession* currentSession(StandinServer& server, const HttpRequest& request)
{
    const StandinCashRegister* bound = pairedRegister(server, request);
    return server.book<TillBook>().openSession(
        request.session->tenant, deviceOf(request), bound ? bound->id : TillBook::kDefaultCashRegisterId);
}

// A route's handler, given the server it answers for.
inline StandinServer::Handler withServer(
    StandinServer& server, Answer (*handler)(StandinServer&, const HttpRequest&))
{
    StandinServer* s = &server;
    return [s, handler](const HttpRequest& request) { return handler(*s, request); };
}

} // namespace zantiro::standin::till
