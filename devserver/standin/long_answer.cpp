/*
 * Writes a JSON body of a chosen size without ever building it whole. start() sends the headers
 * and makes the first call to pump(), which writes slices until enough bytes wait unsent; the
 * socket's bytesWritten signal then calls it again. m_offset carries the position from one call to
 * the next.
 */
#include "standin/long_answer.h"

#include "standin/exchange.h"

#include <algorithm>

namespace zantiro::standin {

namespace {

constexpr qint64 kPiece = 64 * 1024;
// Writes wait while this much is still unsent.
constexpr qint64 kHighWater = 256 * 1024;

const QByteArray kHead = QByteArrayLiteral("{\"filler\":\"");
const QByteArray kTail = QByteArrayLiteral("\"}");

qint64 fullSize(const LongAnswer& answer)
{
    // The head is 11 bytes and the tail 2, so a size below 13 is raised to 13, an object with an
    // empty filler.
    return std::max<qint64>(answer.totalBytes, kHead.size() + kTail.size());
}

// Bytes [offset, end) of the body.
QByteArray slice(qint64 total, qint64 offset, qint64 end)
{
    const qint64 head = kHead.size();
    const qint64 tailAt = total - kTail.size();
    QByteArray out;
    out.reserve(end - offset);
    // Each turn copies up to the end of the head, filler or tail. For a total of 20, the slice [5,
    // 20) takes 6 bytes of head, 7 of filler and 2 of tail.
    for (qint64 i = offset; i < end;) {
        qint64 n = 0;
        if (i < head) {
            n = std::min(head, end) - i;
            out += kHead.mid(i, n);
        } else if (i < tailAt) {
            n = std::min(tailAt, end) - i;
            out.append(n, 'x');
        } else {
            n = end - i;
            out += kTail.mid(i - tailAt, n);
        }
        i += n;
    }
    return out;
}

} // namespace

LongAnswerPump::LongAnswerPump(
    std::shared_ptr<Exchange> exchange, LongAnswer answer, std::shared_ptr<LongAnswerProgress> progress)
    : m_exchange(std::move(exchange))
    , m_answer(answer)
    , m_progress(std::move(progress))
{
}

void LongAnswerPump::start()
{
    ++m_progress->requests;
    if (m_answer.beforeAnswering)
        m_answer.beforeAnswering();
    const qint64 total = fullSize(m_answer);
    // Stored back so that pump() stops at the same size the headers announce.
    m_answer.totalBytes = total;
    const std::optional<qint64> length
        = m_answer.announceLength ? std::optional<qint64>(total) : std::nullopt;
    if (!m_exchange->beginBody(m_answer.status, QByteArrayLiteral("application/json"), length))
        return;
    connect(m_exchange->socket(), &QTcpSocket::bytesWritten, this, &LongAnswerPump::pump);
    pump();
}

bool LongAnswerPump::isActive() const { return m_exchange->isStreamOpen(); }

void LongAnswerPump::pump()
{
    const qint64 limit = m_answer.writeAtMost < 0 ? m_answer.totalBytes
                                                  : std::min(m_answer.writeAtMost, m_answer.totalBytes);
    while (m_exchange->isStreamOpen() && m_offset < limit && m_exchange->unsentBytes() < kHighWater) {
        const QByteArray piece = slice(m_answer.totalBytes, m_offset, std::min(m_offset + kPiece, limit));
        m_exchange->writePiece(piece);
        m_offset += piece.size();
        m_progress->written += piece.size();
    }
    // A smaller writeAtMost keeps m_offset below the total, so the stream stays open. Later
    // signals must find it closed after a whole body, or completed would count that body twice.
    if (m_offset == m_answer.totalBytes && m_exchange->isStreamOpen()) {
        m_exchange->endStream();
        ++m_progress->completed;
    }
}

} // namespace zantiro::standin
