#pragma once

#include "core/state/providers.h"

namespace zantiro {

class LabelController;

// Lives as long as the application: the label page watches isGenerating.
extern const StateNotifierProvider<LabelController> labelControllerProvider;

} // namespace zantiro
