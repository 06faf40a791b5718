#include "features/pos/data/pos_device_local_datasource.h"

#include "core/platform/preferences.h"

#include <QUuid>

namespace zantiro {

PosDeviceLocalDatasource::PosDeviceLocalDatasource(Preferences& preferences)
    : m_preferences(preferences)
{
}

QString PosDeviceLocalDatasource::getOrCreateDeviceUuid()
{
    const std::optional<QString> stored = m_preferences.getString(kDeviceUuid);
    if (stored && !stored->trimmed().isEmpty())
        return *stored;
    const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_preferences.setString(kDeviceUuid, created);
    return created;
}

void PosPrefsMigration::migrateKeysIfNeeded(Preferences& preferences)
{
    const std::pair<QString, QString> moves[] = {
        { QStringLiteral("pos.storeId"), PosDeviceLocalDatasource::kStoreId },
        { QStringLiteral("pos.companyId"), PosDeviceLocalDatasource::kCompanyId },
    };
    for (const auto& [legacy, current] : moves) {
        const std::optional<qint64> value = preferences.getInt(legacy);
        if (value && !preferences.contains(current))
            preferences.setInt(current, *value);
    }
}

} // namespace zantiro
