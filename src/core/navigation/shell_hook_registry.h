#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace zantiro {

class ProviderContainer;

// What features attach to each work shell when it opens (a check made once per shell, a listener
// of the session), by name, in the order they were added. A hook parents what it creates to the
// shell, so it goes with it.
class ShellHookRegistry {
public:
    using Hook = std::function<void(QWidget* shell, ProviderContainer& container)>;

    // A second hook of the same name replaces the first, keeping its place.
    void registerHook(const QString& name, Hook hook);
    void unregisterHook(const QString& name);
    bool contains(const QString& name) const;
    // Every hook, over a shell that has just been built.
    void attachTo(QWidget* shell, ProviderContainer& container) const;

private:
    QList<QPair<QString, Hook>> m_hooks;
};

} // namespace zantiro
