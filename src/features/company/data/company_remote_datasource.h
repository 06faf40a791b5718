#pragma once

#include "core/platform/picked_file.h"
#include "features/company/data/company_model.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

// The signed-in company, as the server finds it from the request's tenant. Reads and updates
// fail with ApiError; the logo upload goes through the raw pipeline and fails with its
// TransportError. An answer that is not an object fails as a type error.
class CompanyRemoteDatasource {
public:
    explicit CompanyRemoteDatasource(DioClient& client);

    QCoro::Task<CompanyModel> fetchCurrent();
    // The company as the server stored it.
    QCoro::Task<CompanyModel> updateCurrent(CompanyModel model, IdempotencyKey key);
    // One multipart part "file"; the answer is the company with its new logo. An empty answer
    // fails with "Réponse logo vide.".
    QCoro::Task<CompanyModel> uploadLogo(PickedFile file, IdempotencyKey key);

private:
    DioClient& m_client;
};

} // namespace zantiro
