#include "standin/books/fiscal_settings_book.h"

namespace zantiro::standin {

QJsonObject FiscalSettingsBook::settingsJson(const QString& tenant, qint64 companyId) const
{
    const Stamp s = stamp(tenant);
    return QJsonObject {
        { QStringLiteral("id"), companyId },
        { QStringLiteral("companyId"), companyId },
        { QStringLiteral("salesStampEnabled"), s.enabled },
        { QStringLiteral("salesStampAmount"), s.amount },
    };
}

QJsonObject FiscalSettingsBook::withStamp(const QString& tenant, QJsonObject record) const
{
    const Stamp s = stamp(tenant);
    const bool applied = s.enabled
        && record.value(QLatin1StringView("documentType")).toString() == QLatin1StringView("INVOICE");
    record.insert(QStringLiteral("stampApplied"), applied);
    record.insert(QStringLiteral("stampAmount"), applied ? QJsonValue(s.amount) : QJsonValue());
    return record;
}

} // namespace zantiro::standin
