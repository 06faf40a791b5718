#pragma once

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
    // The stored record, as the server answers it.
    QCoro::Task<CompanyFiscalSettingsModel> updateSettings(CompanyFiscalSettingsModel model);

private:
    DioClient& m_client;
};

} // namespace zantiro
