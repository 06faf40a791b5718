#include "core/network/one_shot_body.h"

#include <algorithm>
#include <cstring>

namespace zantiro {

OneShotBody::OneShotBody(QByteArray bytes, QObject* parent)
    : QIODevice(parent)
    , m_bytes(std::move(bytes))
{
    open(QIODevice::ReadOnly);
}

// Qt rewinds only to send the body again; an empty body is rewound too, at position 0.
bool OneShotBody::reset() { return m_rewindAllowed && QIODevice::seek(0); }

bool OneShotBody::seek(qint64 pos)
{
    if (pos < QIODevice::pos() && !m_rewindAllowed)
        return false;
    return QIODevice::seek(pos);
}

qint64 OneShotBody::readData(char* data, qint64 maxSize)
{
    const qint64 at = QIODevice::pos();
    const qint64 n = std::clamp<qint64>(m_bytes.size() - at, 0, maxSize);
    if (n > 0)
        std::memcpy(data, m_bytes.constData() + at, size_t(n));
    return n;
}

qint64 OneShotBody::writeData(const char*, qint64) { return -1; }

} // namespace zantiro
