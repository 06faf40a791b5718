#pragma once

#include <QByteArray>
#include <QIODevice>

namespace zantiro {

// The body of a request that changes data, as Qt's HTTP layer reads it. When a connection drops
// after the request went out but before the answer's status line, that layer rewinds the body
// and sends the request again by itself (QHttpNetworkConnectionChannel: resendCurrentRequest,
// then resetUploadData); the server may then store the same thing twice. This device refuses the
// rewind, so the reply fails with ContentReSendError instead, and the caller learns the outcome is
// unknown. Once a status line has come (a redirect the transport follows) the rewind is harmless
// and allowed. An empty body works the same way: Qt rewinds whatever device it was given.
// Not a QBuffer on purpose: Qt reads a QBuffer's bytes directly and rewinds it without asking.
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes, QObject* parent = nullptr);

    // A status line came: rewinding no longer sends the request twice.
    void allowRewind() { m_rewindAllowed = true; }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    bool reset() override;
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArray m_bytes;
    bool m_rewindAllowed = false;
};

} // namespace zantiro
