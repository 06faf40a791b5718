/*
 * Sits between the domain and the HTTP datasources: it forwards calls and turns the models they
 * return into entities. The methods are coroutines that copy the datasource pointer into a local
 * before awaiting. That local lives in the coroutine frame, so a repository destroyed during a
 * request does not take the datasource with it. Nothing is caught here, so a failure passes to the
 * caller unchanged.
 */
#include "features/company/users/data/users_repositories_impl.h"

#include "features/company/users/data/access_profile_remote_datasources.h"
#include "features/company/users/data/utilisateur_remote_datasource.h"

#include <utility>

namespace zantiro {

UtilisateurRepositoryImpl::UtilisateurRepositoryImpl(std::shared_ptr<UtilisateurRemoteDatasource> remote)
    : m_remote(std::move(remote))
{
}

QCoro::Task<PaginatedResponse<Utilisateur>> UtilisateurRepositoryImpl::getUtilisateurs(int page, int size)
{
    // The datasource is kept until the answer is read.
    std::shared_ptr<UtilisateurRemoteDatasource> remote = m_remote;
    QCoro::Task<PaginatedResponse<UtilisateurModel>> pending = remote->fetchUtilisateurs(page, size);
    const PaginatedResponse<UtilisateurModel> models = co_await pending;
    // Conversion waits until the whole page has been read, so the caller never gets part of a
    // page.
    co_return models.map([](const UtilisateurModel& model) { return model.toEntity(); });
}

QCoro::Task<Utilisateur> UtilisateurRepositoryImpl::createUtilisateur(
    CreateUtilisateurRequest request, IdempotencyKey key)
{
    // After the await the code uses this local and not m_remote, since the repository may be gone
    // by then.
    std::shared_ptr<UtilisateurRemoteDatasource> remote = m_remote;
    // The parameters are taken by value, so the frame owns them and can move them on.
    QCoro::Task<UtilisateurModel> pending = remote->createUtilisateur(std::move(request), std::move(key));
    co_return (co_await pending).toEntity();
}

QCoro::Task<Utilisateur> UtilisateurRepositoryImpl::updateUtilisateurStatus(qint64 id, QString status)
{
    std::shared_ptr<UtilisateurRemoteDatasource> remote = m_remote;
    QCoro::Task<UtilisateurModel> pending = remote->updateUtilisateurStatus(id, std::move(status));
    co_return (co_await pending).toEntity();
}

AccessProfileRepositoryImpl::AccessProfileRepositoryImpl(
    std::shared_ptr<AccessProfileRemoteDatasource> remote)
    : m_remote(std::move(remote))
{
}

QCoro::Task<AccessProfile> AccessProfileRepositoryImpl::getAccessProfile(qint64 userId)
{
    std::shared_ptr<AccessProfileRemoteDatasource> remote = m_remote;
    QCoro::Task<AccessProfileModel> pending = remote->fetchAccessProfile(userId);
    co_return (co_await pending).toEntity();
}

QCoro::Task<AccessProfile> AccessProfileRepositoryImpl::updateAccessProfile(
    qint64 userId, QStringList roles, QStringList enabledPermissions)
{
    std::shared_ptr<AccessProfileRemoteDatasource> remote = m_remote;
    QCoro::Task<AccessProfileModel> pending
        = remote->updateAccessProfile(userId, std::move(roles), std::move(enabledPermissions));
    // The caller gets the profile as the server answered it, which may differ from the codes sent.
    co_return (co_await pending).toEntity();
}

QCoro::Task<AccessProfile> AccessProfileRepositoryImpl::resetAccessProfile(qint64 userId)
{
    std::shared_ptr<AccessProfileRemoteDatasource> remote = m_remote;
    QCoro::Task<AccessProfileModel> pending = remote->resetAccessProfile(userId);
    co_return (co_await pending).toEntity();
}

} // namespace zantiro
