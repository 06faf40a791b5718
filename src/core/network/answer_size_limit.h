#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QNetworkReply;
QT_END_NAMESPACE

namespace zantiro {

class ApiError;

// Reads a reply's answer as it arrives and aborts it once it is longer than the limit: at once
// when its Content-Length says so, else as soon as the bytes received pass it, so such an answer
// is never held whole. Lives as a child of the reply; of a streamed answer, set on a refusal only.
class AnswerSizeLimit final : public QObject {
public:
    AnswerSizeLimit(QNetworkReply* reply, qint64 maxBytes);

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
    void read();

    QNetworkReply* m_reply;
    qint64 m_maxBytes;
    QByteArray m_body;
    bool m_exceeded = false;
};

} // namespace zantiro
