#pragma once

#include "common/paging/generic_controller.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/network/write_once.h"
#include "features/company/users/domain/create_utilisateur_request.h"
#include "features/company/users/domain/utilisateur.h"

#include <memory>
#include <optional>

namespace zantiro {

class CreateUtilisateurUseCase;
class GetUtilisateursUseCase;
class UpdateUtilisateurStatusUseCase;

// The users' page holder. A write reloads its page once the server took it; a failed write
// reaches the caller and reloads nothing, while a failed reload only ends in the error state.
// How one press of "Créer l'accès" ended.
struct UtilisateurCreation {
    WriteResult<Utilisateur> write;
    // The account found is the one an earlier press made, as it was first sent: what was changed
    // in the form since is not on it.
    bool asFirstSent = false;
};

class UtilisateurController final : public GenericController<Utilisateur> {
public:
    UtilisateurController(std::shared_ptr<GetUtilisateursUseCase> get,
        std::shared_ptr<CreateUtilisateurUseCase> create,
        std::shared_ptr<UpdateUtilisateurStatusUseCase> status, UnconfirmedWrites writes);
    ~UtilisateurController() override;

    QCoro::Task<Page> fetchPage(int page, int size) override;
    QCoro::Task<Utilisateur> createUtilisateur(CreateUtilisateurRequest request, IdempotencyKey key);
    // One press of "Créer l'accès": sent under the creation's key, read back from the list after an
    // unknown outcome. The key outlives the dialog, so that the same account asked again after
    // the dialog was closed is not made twice. Changed since an unknown outcome, the form is
    // not sent before the list says the earlier attempt made no account.
    QCoro::Task<UtilisateurCreation> createOnce(CreateUtilisateurRequest request);
    // The account the list holds as the request asked for it (name, e-mail, role), or none.
    QCoro::Task<std::optional<Utilisateur>> findCreated(CreateUtilisateurRequest request);
    // status: "BLOCKED" or "ACTIVE".
    QCoro::Task<Utilisateur> updateStatus(qint64 id, QString status);

private:
    std::shared_ptr<GetUtilisateursUseCase> m_get;
    std::shared_ptr<CreateUtilisateurUseCase> m_create;
    std::shared_ptr<UpdateUtilisateurStatusUseCase> m_status;
    // The creation's intent and what it sent, while its outcome is unknown ("users/create").
    UnconfirmedWrites m_writes;
};

} // namespace zantiro
