/*
 * Stores a page's rules and its factory under the same key; a key already held changes neither.
 */
#include "core/navigation/shell_page_registry.h"

#include "core/util/soft_assert.h"

#include <QLoggingCategory>

namespace zantiro {

Q_DECLARE_LOGGING_CATEGORY(lcRegistries)

bool ShellPageRegistry::registerPage(const QString& pageKey, ShellPageInfo info, Factory factory)
{
    if (m_factories.contains(pageKey)) {
        softAssertFailed(
            lcRegistries(), QStringLiteral("the shell page \"%1\" is already registered").arg(pageKey));
        return false;
    }
    // Both go in together: contains() and create() look only at the factories, so a catalog entry
    // alone would describe a page nobody can build.
    m_catalog.add(pageKey, std::move(info));
    m_factories.insert(pageKey, std::move(factory));
    return true;
}

} // namespace zantiro
