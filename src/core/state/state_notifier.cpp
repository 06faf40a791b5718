/*
 * Gives StateNotifierBase its destructor's body, which every StateNotifier<S> shares.
 */
#include "core/state/state_notifier.h"

namespace zantiro {

StateNotifierBase::~StateNotifierBase() = default;

} // namespace zantiro
