/*
 * Passes the context request on to the repository, whose ownership it shares so that the
 * repository lives at least as long as the use case.
 */
#pragma once

#include "features/app_context/domain/app_context_repository.h"

#include <memory>

namespace zantiro {

class GetAppContextUseCase {
public:
    explicit GetAppContextUseCase(std::shared_ptr<AppContextRepository> repository)
        : m_repository(std::move(repository))
    {
    }

    QCoro::Task<AppContext> call() { return m_repository->getContext(); }

private:
    std::shared_ptr<AppContextRepository> m_repository;
};

} // namespace zantiro
