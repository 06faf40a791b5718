#include "core/app/boot_steps.h"

#include <algorithm>

namespace zantiro {

void BootSteps::add(const QString& name, Step step)
{
    const auto it = std::find_if(
        m_steps.begin(), m_steps.end(), [&](const auto& entry) { return entry.first == name; });
    if (it != m_steps.end())
        it->second = std::move(step);
    else
        m_steps.append({ name, std::move(step) });
}

void BootSteps::runAll(ProviderContainer& container) const
{
    // A copy, so a step that adds or removes steps cannot break the walk.
    const QList<std::pair<QString, Step>> steps = m_steps;
    for (const auto& [name, step] : steps)
        step(container);
}

const Provider<std::shared_ptr<BootSteps>> bootStepsProvider(
    [](Ref&) { return std::make_shared<BootSteps>(); });

} // namespace zantiro
