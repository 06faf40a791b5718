/*
 * Awaits the datasource's model and passes on its menu and permissions, leaving the modules
 * behind.
 */
#include "features/app_context/data/app_context_repository_impl.h"

namespace zantiro {

QCoro::Task<AppContext> AppContextRepositoryImpl::getContext()
{
    QCoro::Task<AppContextModel> pending = m_datasource.getContext();
    const AppContextModel model = co_await pending;
    co_return model.toEntity();
}

} // namespace zantiro
