#pragma once

#include "core/state/async_value.h"
#include "core/state/state_notifier.h"

#include <QCoroTask>
#include <QJsonObject>

#include <memory>

namespace zantiro {

class DioClient;

// The company's fiscal settings, as far as sales read them: the fiscal stamp of invoices.
struct CompanyFiscalSettings {
    bool salesStampEnabled = false;
    double salesStampAmount = 0; // dinars

    // Lenient: a missing or unreadable flag is off, a missing or unreadable amount 0.
    static CompanyFiscalSettings fromJson(const QJsonObject& json);

    friend bool operator==(const CompanyFiscalSettings&, const CompanyFiscalSettings&) = default;
};

// The settings of company 1, loaded once when the holder is made; a failed load stays an error.
class CompanyFiscalSettingsController final : public StateNotifier<AsyncValue<CompanyFiscalSettings>> {
public:
    explicit CompanyFiscalSettingsController(DioClient& client);

private:
    QCoro::Task<> load(DioClient& client);
};

} // namespace zantiro
