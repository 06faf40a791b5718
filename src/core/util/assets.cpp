#include "core/util/assets.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside a namespace.
static void initAssetsResource() { Q_INIT_RESOURCE(assets); }

namespace zantiro {

void ensureAssets()
{
    static const bool done = [] {
        initAssetsResource();
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace zantiro
