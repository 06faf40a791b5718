/*
 * Declares the repositories that fulfil the domain interfaces by delegating to remote datasources.
 * Callers depend on the interfaces, and the datasource types stay forward-declared, so including
 * this does not pull in the network layer.
 */
#pragma once

#include "features/company/users/domain/access_profile_repository.h"
#include "features/company/users/domain/utilisateur_repository.h"

#include <memory>

namespace zantiro {

// A shared_ptr may be declared, copied and destroyed with an incomplete type; calling through it
// needs the full definition, which the implementation includes.
class AccessProfileRemoteDatasource;
class UtilisateurRemoteDatasource;

class UtilisateurRepositoryImpl final : public UtilisateurRepository {
public:
    explicit UtilisateurRepositoryImpl(std::shared_ptr<UtilisateurRemoteDatasource> remote);

    QCoro::Task<PaginatedResponse<Utilisateur>> getUtilisateurs(int page, int size) override;
    QCoro::Task<Utilisateur> createUtilisateur(CreateUtilisateurRequest request, IdempotencyKey key) override;
    QCoro::Task<Utilisateur> updateUtilisateurStatus(qint64 id, QString status) override;

private:
    // Shared, not unique, so that a running request can hold its own reference.
    std::shared_ptr<UtilisateurRemoteDatasource> m_remote;
};

class AccessProfileRepositoryImpl final : public AccessProfileRepository {
public:
    explicit AccessProfileRepositoryImpl(std::shared_ptr<AccessProfileRemoteDatasource> remote);

    QCoro::Task<AccessProfile> getAccessProfile(qint64 userId) override;
    QCoro::Task<AccessProfile> updateAccessProfile(
        qint64 userId, QStringList roles, QStringList enabledPermissions) override;
    QCoro::Task<AccessProfile> resetAccessProfile(qint64 userId) override;

private:
    std::shared_ptr<AccessProfileRemoteDatasource> m_remote;
};

} // namespace zantiro
