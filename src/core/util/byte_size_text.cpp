/*
 * Writes a byte count in French, in the largest unit it reaches.
 */
#include "core/util/byte_size_text.h"

#include <QLocale>

namespace zantiro {

QString byteSizeText(qint64 bytes)
{
    constexpr qint64 kib = 1024;
    constexpr qint64 mib = 1024 * kib;
    const QLocale french(QLocale::French);
    const auto in = [&french](qint64 value, qint64 unit, const char* name) -> QString {
        // Exact multiples have no decimal: 8388608 gives "8 Mo", while 13107200 is 12.5 units and
        // gives "12,5 Mo" with the French comma.
        const QString number = value % unit == 0 ? QString::number(value / unit)
                                                 : french.toString(double(value) / double(unit), 'f', 1);
        return number + QLatin1Char(' ') + QLatin1String(name);
    };
    if (bytes >= mib)
        return in(bytes, mib, "Mo");
    if (bytes >= kib)
        return in(bytes, kib, "Ko");
    return QStringLiteral("%1 octets").arg(bytes);
}

} // namespace zantiro
