#include "standin/replays.h"

#include "standin/exchange.h"
#include "standin/multipart.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

#include <algorithm>

namespace zantiro::standin {

namespace {

// The body as what it means: JSON re-written compact (an object's members come out in one order
// whatever the order sent), multipart as its parts without the boundary, anything else as sent.
QByteArray canonicalBody(const HttpRequest& request)
{
    if (request.body.isEmpty())
        return {};
    const QByteArray type = request.header("Content-Type").toLower();
    if (type.startsWith("multipart/")) {
        const QList<FormPart> parts = formParts(request);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const FormPart& part : parts) {
            for (const QByteArray& piece : { part.name.toUtf8(),
                     part.fileName ? QByteArray("1") + part.fileName->toUtf8() : QByteArray("0"),
                     part.contentType, part.data }) {
                hash.addData(QByteArray::number(piece.size()));
                hash.addData(QByteArrayView(":"));
                hash.addData(piece);
            }
        }
        return "multipart:" + hash.result();
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error == QJsonParseError::NoError)
        return "json:" + document.toJson(QJsonDocument::Compact);
    return "raw:" + request.body;
}

} // namespace

QString Replays::keyOf(const HttpRequest& request)
{
    // A PUT or PATCH may make records too (manufacturing prepared from a quotation): bound alike,
    // so that a retry gets what the first attempt did rather than a refusal as done. A delete is
    // the same when done again.
    if (request.method != "POST" && request.method != "PUT" && request.method != "PATCH")
        return {};
    const QString key = QString::fromUtf8(request.header("Idempotency-Key")).trimmed();
    if (key.isEmpty())
        return {};
    // Routes with a sign-in of their own (the portal) are told apart by their bearer.
    const QString who = request.session
        ? request.session->tenant + QChar(0) + request.session->username
        : QString::fromUtf8(request.header("X-TenantID") + '\0' + request.header("Authorization"));
    return who + QChar(1) + key;
}

QByteArray Replays::requestPrint(const HttpRequest& request)
{
    QList<QPair<QString, QString>> query = request.queryItems;
    std::sort(query.begin(), query.end());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QByteArrayView nul("\0", 1);
    hash.addData(request.method);
    hash.addData(nul);
    hash.addData(request.path.toUtf8());
    hash.addData(nul);
    for (const auto& [name, value] : query) {
        hash.addData(name.toUtf8());
        hash.addData(QByteArrayView("="));
        hash.addData(value.toUtf8());
        hash.addData(QByteArrayView("&"));
    }
    hash.addData(nul);
    hash.addData(canonicalBody(request));
    return hash.result();
}

Replays::Verdict Replays::judge(const QString& key, const QByteArray& print) const
{
    const auto it = m_bindings.constFind(key);
    if (it == m_bindings.cend())
        return Verdict::fresh;
    if (it->print != print)
        return Verdict::reused;
    if (it->answer)
        return Verdict::replay;
    // A server goes on with a request whose client went away: still running until it answers.
    const std::shared_ptr<Exchange> running = it->running.lock();
    if (running && !running->isAnswered())
        return Verdict::running;
    return Verdict::fresh;
}

std::optional<Answer> Replays::stored(const QString& key) const
{
    const auto it = m_bindings.constFind(key);
    if (it == m_bindings.cend())
        return std::nullopt;
    return it->answer;
}

void Replays::start(const QString& key, const QByteArray& print, const std::shared_ptr<Exchange>& exchange)
{
    Binding& binding = m_bindings[key];
    binding.print = print;
    binding.running = exchange;
}

void Replays::finish(const QString& key, const Answer* answer)
{
    const auto it = m_bindings.find(key);
    if (it == m_bindings.end())
        return;
    it->running.reset();
    if (answer && answer->status >= 200 && answer->status < 300)
        it->answer = *answer;
}

} // namespace zantiro::standin
