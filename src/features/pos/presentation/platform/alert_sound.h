#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

// The platform's alert sound, which the till plays when a scan finds nothing or no cart can take
// an article.
class AlertSound {
public:
    virtual ~AlertSound() = default;
    virtual void play() = 0;
};

// The system's beep.
class SystemAlertSound final : public AlertSound {
public:
    void play() override;
};

// Tests give one that counts.
extern const Provider<std::shared_ptr<AlertSound>> alertSoundProvider;

} // namespace zantiro
