/*
 * Plays the system beep through Qt and offers that sound as the provider's default, behind a
 * shared pointer.
 */
#include "features/pos/presentation/platform/alert_sound.h"

#include <QApplication>

namespace zantiro {

void SystemAlertSound::play() { QApplication::beep(); }

const Provider<std::shared_ptr<AlertSound>> alertSoundProvider(
    [](Ref&) -> std::shared_ptr<AlertSound> { return std::make_shared<SystemAlertSound>(); });

} // namespace zantiro
