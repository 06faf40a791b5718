#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/company/users/domain/create_utilisateur_request.h"
#include "features/company/users/domain/utilisateur.h"

#include <QCoroTask>

namespace zantiro {

// The company's accounts on the server. Every failure reaches the caller.
class UtilisateurRepository {
public:
    virtual ~UtilisateurRepository() = default;

    virtual QCoro::Task<PaginatedResponse<Utilisateur>> getUtilisateurs(int page, int size) = 0;
    virtual QCoro::Task<Utilisateur> createUtilisateur(CreateUtilisateurRequest request, IdempotencyKey key)
        = 0;
    // status: "BLOCKED" or "ACTIVE".
    virtual QCoro::Task<Utilisateur> updateUtilisateurStatus(qint64 id, QString status) = 0;
};

} // namespace zantiro
