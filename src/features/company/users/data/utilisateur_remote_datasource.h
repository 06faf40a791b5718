#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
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
    // Under the intent's key: a retry of an unknown outcome gives back the account made.
    QCoro::Task<UtilisateurModel> createUtilisateur(CreateUtilisateurRequest request, IdempotencyKey key);
    // status: "BLOCKED" or "ACTIVE".
    QCoro::Task<UtilisateurModel> updateUtilisateurStatus(qint64 id, QString status);

private:
    DioClient& m_client;
};

} // namespace zantiro
