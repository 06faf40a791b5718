#pragma once

#include "core/app/shell_page_catalog.h"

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
};

// The entry page of each feature by page key, with the rules that gate it, filled by the features so
// the shell includes none of them and knows no page they did not register.
class ShellPageRegistry {
public:
    using Factory = std::function<std::unique_ptr<QWidget>(const ShellPageCallbacks& callbacks)>;

    // False, and the first registration kept, for a key already registered: a programming fault,
    // logged.
    bool registerPage(const QString& pageKey, ShellPageInfo info, Factory factory);
    void unregisterPage(const QString& pageKey)
    {
        m_catalog.remove(pageKey);
        m_factories.remove(pageKey);
    }
    // The rules of every registered page, for the shell's page rule and the access gate.
    const ShellPageCatalog& catalog() const { return m_catalog; }
    bool contains(const QString& pageKey) const { return m_factories.contains(pageKey); }
    // A new page, or none when no feature registered the key.
    std::unique_ptr<QWidget> create(const QString& pageKey, const ShellPageCallbacks& callbacks) const
    {
        const auto it = m_factories.constFind(pageKey);
        return it == m_factories.cend() ? nullptr : (*it)(callbacks);
    }

private:
    ShellPageCatalog m_catalog;
    QHash<QString, Factory> m_factories;
};

} // namespace zantiro
