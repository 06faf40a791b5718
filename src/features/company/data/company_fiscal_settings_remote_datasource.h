#pragma once

#include "core/network/write_intent.h"
#include "features/company/public/company_fiscal_settings.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

// The fiscal settings on the server. The path always names company 1: the server tells companies
// apart by the tenant of the request.
class CompanyFiscalSettingsRemoteDatasource {
public:
    explicit CompanyFiscalSettingsRemoteDatasource(DioClient& client);

    QCoro::Task<CompanyFiscalSettingsModel> fetchSettings();
    // The stored record, as the server answers it; under the key of the user's intent.
    QCoro::Task<CompanyFiscalSettingsModel> updateSettings(
        CompanyFiscalSettingsModel model, IdempotencyKey key);

private:
    DioClient& m_client;
};

} // namespace zantiro
