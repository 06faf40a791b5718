/*
 * Abstract source of the context, so that callers need no network class.
 */
#pragma once

#include "features/app_context/public/app_context.h"

#include <QCoroTask>

namespace zantiro {

class AppContextRepository {
public:
    virtual ~AppContextRepository() = default;
    virtual QCoro::Task<AppContext> getContext() = 0;
};

} // namespace zantiro
