#pragma once

#include <QByteArray>
#include <QString>

QT_BEGIN_NAMESPACE
class QNetworkReply;
QT_END_NAMESPACE

namespace zantiro {

class ApiError;

// Reads a reply's answer as it arrives and aborts it once it is longer than the limit: at once
// when its Content-Length says so, else as soon as the bytes received pass it, so such an answer
// is never held whole. Whoever watches the reply hands it the reply's signals (no connections of
// its own); of a streamed answer, set on a refusal only.
class AnswerSizeLimit final {
public:
    // Set on a reply already answering, counts what came before.
    AnswerSizeLimit(QNetworkReply* reply, qint64 maxBytes);
    AnswerSizeLimit(const AnswerSizeLimit&) = delete;
    AnswerSizeLimit& operator=(const AnswerSizeLimit&) = delete;

    // The reply's metaDataChanged and readyRead.
    void headersChanged();
    void read();

    bool exceeded() const { return m_exceeded; }
    // The French sentence of the failure.
    QString message() const;
    static QString messageFor(qint64 maxBytes);
    // Whether a request failed for that reason, so a page can say what was refused.
    static bool refused(const ApiError& error);
    // What was read so far; the rest is still in the reply.
    QByteArray takeBody();

private:
    void check(qint64 bytes);

    QNetworkReply* m_reply;
    qint64 m_maxBytes;
    QByteArray m_body;
    bool m_exceeded = false;
};

} // namespace zantiro
