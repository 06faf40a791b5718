/*
 * Reads and writes the company and store in the preferences under the keys of
 * PosDeviceLocalDatasource, so both classes work on the same values. saveCompanyStore does the
 * writing and save only calls it.
 */
#include "features/pos/public/pos_prefs.h"

#include "core/platform/preferences.h"
#include "features/pos/data/pos_device_local_datasource.h"

namespace zantiro {

std::optional<qint64> PosPrefs::getStoreId(const Preferences& preferences)
{
    return preferences.getInt(PosDeviceLocalDatasource::kStoreId);
}

std::optional<qint64> PosPrefs::getCompanyId(const Preferences& preferences)
{
    return preferences.getInt(PosDeviceLocalDatasource::kCompanyId);
}

void PosPrefs::saveCompanyStore(Preferences& preferences, qint64 companyId, std::optional<qint64> storeId)
{
    preferences.setInt(PosDeviceLocalDatasource::kCompanyId, companyId);
    // Without a store the key is removed, so an earlier company's store does not stay beside the
    // new company id.
    if (storeId)
        preferences.setInt(PosDeviceLocalDatasource::kStoreId, *storeId);
    else
        preferences.remove(PosDeviceLocalDatasource::kStoreId);
}

void PosPrefs::save(Preferences& preferences, qint64 companyId, std::optional<qint64> storeId)
{
    saveCompanyStore(preferences, companyId, storeId);
}

} // namespace zantiro
