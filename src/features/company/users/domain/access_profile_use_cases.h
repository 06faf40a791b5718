/*
 * Gives reading, updating and resetting an access profile one small callable object apiece. They
 * add no rule of their own and pass the repository's task straight back, so results and errors are
 * those of the repository.
 */
#pragma once

#include "features/company/users/domain/access_profile_repository.h"

#include <memory>
#include <utility>

namespace zantiro {

class GetAccessProfileUseCase {
public:
    explicit GetAccessProfileUseCase(std::shared_ptr<AccessProfileRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    // Not a coroutine itself: a QCoro task starts eagerly, so the request begins when call is made
    // and not when the result is awaited.
    QCoro::Task<AccessProfile> call(qint64 userId) { return m_repository->getAccessProfile(userId); }

private:
    std::shared_ptr<AccessProfileRepository> m_repository;
};

class UpdateAccessProfileUseCase {
public:
    explicit UpdateAccessProfileUseCase(std::shared_ptr<AccessProfileRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<AccessProfile> call(qint64 userId, QStringList roles, QStringList enabledPermissions)
    {
        // Both lists are owned copies by now, so they are moved on instead of being copied again.
        return m_repository->updateAccessProfile(userId, std::move(roles), std::move(enabledPermissions));
    }

private:
    std::shared_ptr<AccessProfileRepository> m_repository;
};

class ResetAccessProfileUseCase {
public:
    explicit ResetAccessProfileUseCase(std::shared_ptr<AccessProfileRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<AccessProfile> call(qint64 userId) { return m_repository->resetAccessProfile(userId); }

private:
    std::shared_ptr<AccessProfileRepository> m_repository;
};

} // namespace zantiro
