#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zantiro {

class Preferences;

// This computer's till identity, kept in the local preferences.
class PosDeviceLocalDatasource {
public:
    static inline const QString kDeviceUuid = QStringLiteral("pos.device_uuid");
    static inline const QString kStoreId = QStringLiteral("pos.store_id");
    static inline const QString kCompanyId = QStringLiteral("pos.company_id");

    explicit PosDeviceLocalDatasource(Preferences& preferences);

    // The stored device id exactly as stored, or a new random one, stored first.
    // A failure of the preferences store reaches the caller.
    QString getOrCreateDeviceUuid();

private:
    Preferences& m_preferences;
};

// Copies legacy till keys to their current names; never removes the old key nor overwrites a new one.
class PosPrefsMigration {
public:
    static void migrateKeysIfNeeded(Preferences& preferences);
};

} // namespace zantiro
