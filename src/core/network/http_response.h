#pragma once

#include "core/network/http_headers.h"
#include "core/network/request_options.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <memory>
#include <variant>

namespace zantiro {

class ResponseStream;

// A decoded answer body: nothing (an empty answer), JSON, text or raw bytes.
class ResponseBody {
public:
    ResponseBody() = default;
    ResponseBody(const QJsonValue& json)
        : m_value(json)
    {
    }
    ResponseBody(const QString& text)
        : m_value(text)
    {
    }
    ResponseBody(const QByteArray& bytes)
        : m_value(bytes)
    {
    }

    bool isNone() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isJson() const { return std::holds_alternative<QJsonValue>(m_value); }
    bool isText() const { return std::holds_alternative<QString>(m_value); }
    bool isBytes() const { return std::holds_alternative<QByteArray>(m_value); }

    // Each gives an empty value when the body is of another kind.
    QJsonValue json() const { return isJson() ? std::get<QJsonValue>(m_value) : QJsonValue(); }
    QString text() const { return isText() ? std::get<QString>(m_value) : QString(); }
    QByteArray bytes() const { return isBytes() ? std::get<QByteArray>(m_value) : QByteArray(); }

private:
    std::variant<std::monostate, QJsonValue, QString, QByteArray> m_value;
};

// An answer with a status, as the interceptors and callers of the raw pipeline see it.
struct Response {
    RequestOptions requestOptions;
    int statusCode = 0;
    QString statusMessage; // the reason phrase; empty when the server sent none
    HttpHeaders headers;
    ResponseBody data;
    QUrl realUri; // after redirects
    std::shared_ptr<ResponseStream> stream; // ResponseType::stream: the body as it arrives; data stays none
};

} // namespace zantiro
