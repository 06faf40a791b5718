#pragma once

#include "core/network/http_headers.h"
#include "core/network/request_options.h"
#include "core/network/transport_error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace zantiro {

class ResponseStream;

// What came back for one request: an answer with its status, or a failure without one.
struct TransportReply {
    int statusCode = 0;
    QString reasonPhrase;
    HttpHeaders headers;
    QByteArray body;
    std::shared_ptr<ResponseStream> stream; // instead of body, for an accepted streamed answer
    QUrl url; // after redirects
    std::optional<TransportErrorKind> failure;
    QString failureMessage;
};

// Sends a prepared request. Never throws: every failure comes back in the reply.
class Transport {
public:
    virtual ~Transport() = default;
    // options stays valid until the task ends.
    virtual QCoro::Task<TransportReply> send(const RequestOptions& options) = 0;
};

} // namespace zantiro
