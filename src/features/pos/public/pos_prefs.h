#pragma once

#include <QtGlobal>

#include <optional>

namespace zantiro {

class Preferences;

// The company and store this till works for, in the local preferences ("pos.company_id",
// "pos.store_id"). Readers never write a default; a failing store throws PreferencesError.
class PosPrefs {
public:
    PosPrefs() = delete;

    static std::optional<qint64> getStoreId(const Preferences& preferences);
    static std::optional<qint64> getCompanyId(const Preferences& preferences);
    // Writes the company, then the store; no store removes the stored one.
    static void saveCompanyStore(Preferences& preferences, qint64 companyId, std::optional<qint64> storeId);
    static void save(Preferences& preferences, qint64 companyId, std::optional<qint64> storeId);
};

} // namespace zantiro
