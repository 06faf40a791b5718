#include "core/network/answer_size_limit.h"

#include "core/network/api_error.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace zantiro {

namespace {

// What the network layer may hold beyond what was read: without it, it takes in everything the
// server sends before the reply's signals are seen.
constexpr qint64 kReadAhead = 1024 * 1024;

const QString kMessageStart = QStringLiteral("La réponse du serveur dépasse la taille maximale acceptée");

QString sizeText(qint64 bytes)
{
    constexpr qint64 kib = 1024;
    constexpr qint64 mib = 1024 * kib;
    if (bytes >= mib && bytes % mib == 0)
        return QStringLiteral("%1 Mo").arg(bytes / mib);
    if (bytes >= kib && bytes % kib == 0)
        return QStringLiteral("%1 Ko").arg(bytes / kib);
    return QStringLiteral("%1 octets").arg(bytes);
}

} // namespace

AnswerSizeLimit::AnswerSizeLimit(QNetworkReply* reply, qint64 maxBytes)
    : QObject(reply)
    , m_reply(reply)
    , m_maxBytes(maxBytes)
{
    reply->setReadBufferSize(kReadAhead);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            check(length.toLongLong());
    });
    connect(reply, &QNetworkReply::readyRead, this, &AnswerSizeLimit::read);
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
    if (m_exceeded || bytes <= m_maxBytes)
        return;
    m_exceeded = true;
    m_body.clear();
    if (!m_reply->isFinished())
        m_reply->abort();
}

QByteArray AnswerSizeLimit::takeBody() { return std::exchange(m_body, {}); }

QString AnswerSizeLimit::message() const
{
    return kMessageStart + QStringLiteral(" (%1) ; elle n'a pas été lue.").arg(sizeText(m_maxBytes));
}

bool AnswerSizeLimit::refused(const ApiError& error)
{
    return error.detail() && error.detail()->startsWith(kMessageStart);
}

} // namespace zantiro
