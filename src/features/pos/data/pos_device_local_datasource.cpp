/*
 * Keeps this computer's device id, store and bound register in the preferences. saveBinding writes
 * the store and the register together, while clearBinding removes the register alone. Nothing is
 * cached, so a changed preference shows at the next call. PosPrefsMigration copies values from two
 * older key names that the readers here do not look at, so it has to run before them.
 */
#include "features/pos/data/pos_device_local_datasource.h"

#include "core/platform/preferences.h"

#include <QUuid>
#include <QVariant>

#include <variant>

namespace zantiro {

PosDeviceLocalDatasource::PosDeviceLocalDatasource(Preferences& preferences)
    : m_preferences(preferences)
{
}

QString PosDeviceLocalDatasource::getOrCreateDeviceUuid()
{
    const std::optional<QString> stored = m_preferences.getString(kDeviceUuid);
    // A blank id counts as absent and is replaced. The test trims, but the id is returned with its
    // spaces.
    if (stored && !stored->trimmed().isEmpty())
        return *stored;
    const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_preferences.setString(kDeviceUuid, created);
    return created;
}

std::optional<qint64> PosDeviceLocalDatasource::getStoreId() const { return m_preferences.getInt(kStoreId); }

bool PosDeviceLocalDatasource::isPaired(const Preferences& preferences)
{
    const std::optional<qint64> store = preferences.getInt(kStoreId);
    // The store must be present before it is dereferenced, hence the order of the last two tests.
    // A store of 0 gives false even with a device id.
    return !preferences.getString(kDeviceUuid).value_or(QString()).trimmed().isEmpty() && store
        && *store >= 1;
}

qint64 PosDeviceLocalDatasource::boundRegister(const Preferences& preferences)
{
    // Only a missing value becomes 1; a stored 0 is returned as it is.
    return preferences.getInt(kCashRegisterId).value_or(1);
}

namespace {

QVariant toVariant(const std::optional<PreferenceValue>& value)
{
    if (!value)
        return {};
    // The visitor receives the alternative actually held, so an integer stays an integer in the
    // QVariant and is not turned into text.
    return std::visit([](const auto& v) { return QVariant::fromValue(v); }, *value);
}

} // namespace

QVariantMap PosDeviceLocalDatasource::readBindingRaw() const
{
    return {
        { QStringLiteral("storeId"), toVariant(m_preferences.value(kStoreId)) },
        { QStringLiteral("cashRegisterId"), toVariant(m_preferences.value(kCashRegisterId)) },
        { QStringLiteral("cashRegisterCode"), toVariant(m_preferences.value(kCashRegisterCode)) },
        { QStringLiteral("cashRegisterName"), toVariant(m_preferences.value(kCashRegisterName)) },
        { QStringLiteral("pairedAtIso"), toVariant(m_preferences.value(kCashRegisterPairedAt)) },
    };
}

void PosDeviceLocalDatasource::saveBinding(
    qint64 cashRegisterId, const QString& code, const QString& name, const QString& pairedAt, qint64 storeId)
{
    m_preferences.setInt(kStoreId, storeId);
    m_preferences.setInt(kCashRegisterId, cashRegisterId);
    m_preferences.setString(kCashRegisterCode, code);
    m_preferences.setString(kCashRegisterName, name);
    // An empty time is no time: no "PairedAt" line, and no older pairing's time either.
    if (pairedAt.isEmpty())
        m_preferences.remove(kCashRegisterPairedAt);
    else
        m_preferences.setString(kCashRegisterPairedAt, pairedAt);
}

void PosDeviceLocalDatasource::clearBinding()
{
    // The store is left in place, so isPaired can still be true afterwards, while boundRegister
    // falls back to 1.
    for (const QString& key :
        { kCashRegisterId, kCashRegisterCode, kCashRegisterName, kCashRegisterPairedAt })
        m_preferences.remove(key);
}

void PosPrefsMigration::migrateKeysIfNeeded(Preferences& preferences)
{
    const std::pair<QString, QString> moves[] = {
        { QStringLiteral("pos.storeId"), PosDeviceLocalDatasource::kStoreId },
        { QStringLiteral("pos.companyId"), PosDeviceLocalDatasource::kCompanyId },
    };
    for (const auto& [legacy, current] : moves) {
        const std::optional<qint64> value = preferences.getInt(legacy);
        // An existing new key wins whatever it holds. With an old store of 7 and no new key, the
        // first run writes 7; a second run finds the key and changes nothing.
        if (value && !preferences.contains(current))
            preferences.setInt(current, *value);
    }
}

} // namespace zantiro
