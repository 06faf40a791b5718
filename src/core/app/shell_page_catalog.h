#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace zantiro {

// What the shell knows of a page before it builds it: the rules that gate it and its title.
struct ShellPageInfo {
    // The French title, shown while the page has no widget of its own.
    QString title {};
    // The permission code the page needs beside its menu entry; empty when the entry is enough.
    QString permission {};
    // Opens without a menu entry or right (a page other pages link to); its permission then only
    // prunes the menu.
    bool alwaysOpens = false;
};

// The shell's pages by menu key, as the features registered them; no key here, no page.
class ShellPageCatalog {
public:
    void add(const QString& pageKey, ShellPageInfo info) { m_pages.insert(pageKey, std::move(info)); }
    void remove(const QString& pageKey) { m_pages.remove(pageKey); }
    // The page's rules, or none when no feature registered the key (compared exactly).
    const ShellPageInfo* find(const QString& pageKey) const
    {
        const auto it = m_pages.constFind(pageKey);
        return it == m_pages.cend() ? nullptr : &*it;
    }
    QStringList keys() const { return m_pages.keys(); }

private:
    QHash<QString, ShellPageInfo> m_pages;
};

} // namespace zantiro
