#pragma once

#include "core/state/providers.h"

#include <QLocale>

namespace zantiro {

// The UI language of the run; never stored, so every start is in French.
extern const StateProvider<QLocale> localeProvider;

} // namespace zantiro
