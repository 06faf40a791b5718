#pragma once

#include "core/state/providers.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace zantiro {

class ProviderContainer;

// Work every start of the app runs before it looks for a stored session, added by the features
// that own it. Steps run in the order added; adding a name again replaces its step in place.
class BootSteps {
public:
    using Step = std::function<void(ProviderContainer& container)>;

    void add(const QString& name, Step step);
    // A failing step stops the run and reaches the caller.
    void runAll(ProviderContainer& container) const;

private:
    QList<std::pair<QString, Step>> m_steps;
};

// The start-up's steps of this container: empty until the features add theirs.
extern const Provider<std::shared_ptr<BootSteps>> bootStepsProvider;

} // namespace zantiro
