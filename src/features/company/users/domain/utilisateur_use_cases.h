/*
 * Gives listing, creating and changing the status of accounts one callable object apiece.
 * Arguments go unchanged to the repository, whose task is returned as it is, so nothing here
 * checks a page number or a status word.
 */
#pragma once

#include "features/company/users/domain/utilisateur_repository.h"

#include <memory>
#include <utility>

namespace zantiro {

class GetUtilisateursUseCase {
public:
    explicit GetUtilisateursUseCase(std::shared_ptr<UtilisateurRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<PaginatedResponse<Utilisateur>> call(int page, int size)
    {
        return m_repository->getUtilisateurs(page, size);
    }

private:
    std::shared_ptr<UtilisateurRepository> m_repository;
};

class CreateUtilisateurUseCase {
public:
    explicit CreateUtilisateurUseCase(std::shared_ptr<UtilisateurRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Utilisateur> call(CreateUtilisateurRequest request, IdempotencyKey key)
    {
        // The key comes from the caller and is not made here, so a repeated attempt can carry the
        // same one.
        return m_repository->createUtilisateur(std::move(request), std::move(key));
    }

private:
    std::shared_ptr<UtilisateurRepository> m_repository;
};

class UpdateUtilisateurStatusUseCase {
public:
    explicit UpdateUtilisateurStatusUseCase(std::shared_ptr<UtilisateurRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Utilisateur> call(qint64 id, QString status)
    {
        return m_repository->updateUtilisateurStatus(id, std::move(status));
    }

private:
    // Shared ownership lets several use cases work on one repository.
    std::shared_ptr<UtilisateurRepository> m_repository;
};

} // namespace zantiro
