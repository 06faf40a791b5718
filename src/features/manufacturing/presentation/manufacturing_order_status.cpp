#include "features/manufacturing/presentation/manufacturing_order_status.h"

namespace zantiro {

QString mfgStatusLabel(const QString& status)
{
    const QString code = status.toUpper();
    if (code == QLatin1StringView("DRAFT"))
        return QStringLiteral("Brouillon");
    if (code == QLatin1StringView("RELEASED"))
        return QStringLiteral("Lancé");
    if (code == QLatin1StringView("IN_PROGRESS"))
        return QStringLiteral("En cours");
    if (code == QLatin1StringView("DONE"))
        return QStringLiteral("Terminé");
    if (code == QLatin1StringView("CANCELED"))
        return QStringLiteral("Annulé");
    return status;
}

QColor mfgStatusColor(const QString& status)
{
    const QString code = status.toUpper();
    if (code == QLatin1StringView("RELEASED"))
        return QColor(0x19, 0x76, 0xD2);
    if (code == QLatin1StringView("IN_PROGRESS"))
        return QColor(0xEF, 0x6C, 0x00);
    if (code == QLatin1StringView("DONE"))
        return QColor(0x38, 0x8E, 0x3C);
    if (code == QLatin1StringView("CANCELED"))
        return QColor(0xD3, 0x2F, 0x2F);
    return QColor(0x45, 0x5A, 0x64);
}

QString mfgRgba(const QColor& color, double alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(alpha);
}

} // namespace zantiro
