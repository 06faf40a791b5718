#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class AttachmentRemoteDatasource;

// Over the one HTTP client.
extern const Provider<std::shared_ptr<AttachmentRemoteDatasource>> attachmentRemoteDatasourceProvider;

} // namespace zantiro
