#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class CopilotRemoteDatasource;
class CopilotRepository;

// Plain: they hold no user data; each page keeps its own report.
extern const Provider<std::shared_ptr<CopilotRemoteDatasource>> copilotRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<CopilotRepository>> copilotRepositoryProvider;

} // namespace zantiro
