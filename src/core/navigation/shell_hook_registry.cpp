/*
 * Keeps named hooks in a list, as the order of registration is the order they run in, and finds a
 * name by scanning it.
 */
#include "core/navigation/shell_hook_registry.h"

#include <algorithm>

namespace zantiro {

void ShellHookRegistry::registerHook(const QString& name, Hook hook)
{
    for (QPair<QString, Hook>& entry : m_hooks) {
        if (entry.first == name) {
            // Replaced in place: with A, B and C held, a new B still runs second.
            entry.second = std::move(hook);
            return;
        }
    }
    m_hooks.append({ name, std::move(hook) });
}

void ShellHookRegistry::unregisterHook(const QString& name)
{
    // A name removed and then registered again goes to the end, having lost its place.
    m_hooks.removeIf([&name](const QPair<QString, Hook>& entry) { return entry.first == name; });
}

bool ShellHookRegistry::contains(const QString& name) const
{
    return std::any_of(m_hooks.cbegin(), m_hooks.cend(),
        [&name](const QPair<QString, Hook>& entry) { return entry.first == name; });
}

void ShellHookRegistry::attachTo(QWidget* shell, ProviderContainer& container) const
{
    // A hook that registers another while attaching does not change this round.
    const QList<QPair<QString, Hook>> hooks = m_hooks;
    // Running from the copy also means that a hook unregistered during the round is still called
    // in it.
    for (const QPair<QString, Hook>& entry : hooks)
        entry.second(shell, container);
}

} // namespace zantiro
