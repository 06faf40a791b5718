#pragma once

#include "common/paging/paginated_response.h"
#include "features/company/users/data/utilisateur_model.h"
#include "features/company/users/domain/create_utilisateur_request.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

// The users endpoints. Request failures are ApiError; an answer that does not read fails with the
// reader's error.
class UtilisateurRemoteDatasource {
public:
    explicit UtilisateurRemoteDatasource(DioClient& client);

    // POST with an empty filter object.
    QCoro::Task<PaginatedResponse<UtilisateurModel>> fetchUtilisateurs(int page, int size);
    QCoro::Task<UtilisateurModel> createUtilisateur(CreateUtilisateurRequest request);
    // status: "BLOCKED" or "ACTIVE".
    QCoro::Task<UtilisateurModel> updateUtilisateurStatus(qint64 id, QString status);

private:
    DioClient& m_client;
};

} // namespace zantiro
