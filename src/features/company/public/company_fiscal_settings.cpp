#include "features/company/public/company_fiscal_settings.h"

#include "core/async/fire_and_forget.h"
#include "core/network/dio_client.h"
#include "core/util/json_read.h"
#include "features/company/data/company_endpoints.h"

#include <QPointer>

namespace zantiro {

CompanyFiscalSettings CompanyFiscalSettings::fromJson(const QJsonObject& json)
{
    CompanyFiscalSettings settings;
    const QJsonValue enabled = json.value(QLatin1StringView("salesStampEnabled"));
    settings.salesStampEnabled
        = enabled.isBool() ? enabled.toBool() : enabled.toString().compare(u"true", Qt::CaseInsensitive) == 0;
    settings.salesStampAmount
        = json::lenientNumber(json.value(QLatin1StringView("salesStampAmount"))).value_or(0);
    return settings;
}

CompanyFiscalSettingsController::CompanyFiscalSettingsController(DioClient& client)
    : StateNotifier(AsyncValue<CompanyFiscalSettings>::loading())
{
    fireAndForget(load(client));
}

QCoro::Task<> CompanyFiscalSettingsController::load(DioClient& client)
{
    QPointer<StateNotifierBase> self = this;
    try {
        QCoro::Task<QJsonObject> pending
            = client.getJson<QJsonObject>(CompanyEndpoints::fiscalSettingsUrl(1));
        const QJsonObject answer = co_await pending;
        if (self)
            setState(AsyncValue<CompanyFiscalSettings>::data(CompanyFiscalSettings::fromJson(answer)));
    } catch (const std::exception&) {
        if (self)
            setState(AsyncValue<CompanyFiscalSettings>::failure(std::current_exception()));
    }
}

} // namespace zantiro
