#pragma once

#include <QFile>
#include <QtGlobal>

namespace zantiro::test {

// What the process holds in memory, read from the system (Linux): its peak since the last
// `resetPeakMemory()`, and now. -1 where the system does not say.
inline qint64 processMemoryLine(const QByteArray& name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(name + ':')))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

inline qint64 peakMemoryBytes() { return processMemoryLine("VmHWM"); }
inline qint64 memoryBytes() { return processMemoryLine("VmRSS"); }

// Starts a new peak from what is held now; returns that.
inline qint64 resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    return memoryBytes();
}

// Memory that a sanitizer keeps after it is freed (its quarantine): a bound on what the process may
// grow must leave room for it.
inline constexpr qint64 kSanitizerQuarantine =
#if defined(__SANITIZE_ADDRESS__)
    256 * 1024 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    256 * 1024 * 1024;
#else
    0;
#endif
#else
    0;
#endif

} // namespace zantiro::test
