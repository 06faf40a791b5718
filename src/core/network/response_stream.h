#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace zantiro {

// The body of an answer read as it arrives (ResponseType::stream). Nothing is delivered before
// start(); then the pieces come in order, and the stream ends with exactly one of finished() or
// failed(), unless it is cancelled first.
class ResponseStream : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // What arrived before the call is delivered first, from the event loop, never inside start().
    virtual void start() = 0;
    // Closes the connection; no signal follows.
    virtual void cancel() = 0;

Q_SIGNALS:
    void chunk(const QByteArray& bytes);
    // The server ended the body. Qt may also report a connection dropped between two chunks so.
    void finished();
    // The connection broke off or timed out; the transport's description.
    void failed(const QString& message);
};

} // namespace zantiro
