#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace zantiro {

class Preferences;

// This computer's till identity, kept in the local preferences.
class PosDeviceLocalDatasource {
public:
    static inline const QString kDeviceUuid = QStringLiteral("pos.device_uuid");
    static inline const QString kStoreId = QStringLiteral("pos.store_id");
    static inline const QString kCompanyId = QStringLiteral("pos.company_id");
    static inline const QString kCashRegisterId = QStringLiteral("pos.cash_register_id");
    static inline const QString kCashRegisterCode = QStringLiteral("pos.cash_register_code");
    static inline const QString kCashRegisterName = QStringLiteral("pos.cash_register_name");
    static inline const QString kCashRegisterPairedAt = QStringLiteral("pos.cash_register_paired_at");

    explicit PosDeviceLocalDatasource(Preferences& preferences);

    // The stored device id exactly as stored, or a new random one, stored first.
    // A failure of the preferences store reaches the caller.
    QString getOrCreateDeviceUuid();
    // The stored store, when it is stored as an integer.
    std::optional<qint64> getStoreId() const;
    // "storeId", "cashRegisterId", "cashRegisterCode", "cashRegisterName" and "pairedAtIso", each the
    // stored value with its stored type, or a null QVariant when absent.
    QVariantMap readBindingRaw() const;
    // Writes the store, then the register's id, code, name and pairing time.
    void saveBinding(qint64 cashRegisterId, const QString& code, const QString& name, const QString& pairedAt,
        qint64 storeId);
    // Forgets the register; the device id and the store stay.
    void clearBinding();

    // This computer can reach the till's sessions and carts: a device id and a store of at least 1
    // are stored (what the pairing leaves, and what the till's requests carry).
    static bool isPaired(const Preferences& preferences);
    // The register this computer is bound to, read anew at each call; 1 when it was never paired.
    static qint64 boundRegister(const Preferences& preferences);

private:
    Preferences& m_preferences;
};

// Copies legacy till keys to their current names; never removes the old key nor overwrites a new one.
class PosPrefsMigration {
public:
    static void migrateKeysIfNeeded(Preferences& preferences);
};

} // namespace zantiro
