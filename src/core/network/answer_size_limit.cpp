/*
 * Holds an answer to a byte limit: the announced length and the bytes read so far both go through
 * check(), which on the first excess drops the buffer and aborts the reply. The failure sentence
 * has a fixed opening, by which refused() recognises it in an ApiError's detail.
 */
#include "core/network/answer_size_limit.h"

#include "core/network/api_error.h"
#include "core/util/byte_size_text.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace zantiro {

namespace {

const QString kMessageStart = QStringLiteral("La réponse du serveur dépasse la taille maximale acceptée");

} // namespace

AnswerSizeLimit::AnswerSizeLimit(QNetworkReply* reply, qint64 maxBytes)
    : m_reply(reply)
    , m_maxBytes(maxBytes)
{
    // What came before is counted too, or it would wait unread.
    headersChanged();
    if (reply->bytesAvailable() > 0)
        read();
}

void AnswerSizeLimit::headersChanged()
{
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid())
        check(length.toLongLong());
}

void AnswerSizeLimit::read()
{
    if (m_exceeded)
        return;
    m_body += m_reply->readAll();
    check(m_body.size());
}

void AnswerSizeLimit::check(qint64 bytes)
{
    // An answer of exactly the limit still passes.
    if (m_exceeded || bytes <= m_maxBytes)
        return;
    // Set before abort(), which emits the reply's signals synchronously: a handler run from it
    // already sees the refusal, and read() keeps nothing more.
    m_exceeded = true;
    m_body.clear();
    if (!m_reply->isFinished())
        m_reply->abort();
}

QByteArray AnswerSizeLimit::takeBody() { return std::exchange(m_body, {}); }

QString AnswerSizeLimit::message() const { return messageFor(m_maxBytes); }

QString AnswerSizeLimit::messageFor(qint64 maxBytes)
{
    return kMessageStart + QStringLiteral(" (%1) ; elle n'a pas été lue.").arg(byteSizeText(maxBytes));
}

bool AnswerSizeLimit::refused(const ApiError& error)
{
    return error.detail() && error.detail()->startsWith(kMessageStart);
}

} // namespace zantiro
