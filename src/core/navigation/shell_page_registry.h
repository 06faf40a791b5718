#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace zantiro {

// What the work shell hands the pages it shows.
struct ShellPageCallbacks {
    // Opens another page of the shell by its menu key.
    std::function<void(const QString& pageKey)> navigateByKey;
    // Opens the due-date reminders above the shell.
    std::function<void()> openPaymentReminders;
    // Whether the user may open them: a link to them shows only then.
    std::function<bool()> canOpenPaymentReminders;
};

// The entry page of each feature by page key, filled by the features so the shell includes none
// of them.
class ShellPageRegistry {
public:
    using Factory = std::function<std::unique_ptr<QWidget>(const ShellPageCallbacks& callbacks)>;

    void registerPage(const QString& pageKey, Factory factory)
    {
        m_factories.insert(pageKey, std::move(factory));
    }
    void unregisterPage(const QString& pageKey) { m_factories.remove(pageKey); }
    bool contains(const QString& pageKey) const { return m_factories.contains(pageKey); }
    // A new page, or none when no feature registered the key.
    std::unique_ptr<QWidget> create(const QString& pageKey, const ShellPageCallbacks& callbacks) const
    {
        const auto it = m_factories.constFind(pageKey);
        return it == m_factories.cend() ? nullptr : (*it)(callbacks);
    }

private:
    QHash<QString, Factory> m_factories;
};

} // namespace zantiro
