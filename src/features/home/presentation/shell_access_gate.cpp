/*
 * Answers whether a page may be opened or a right is held, and shows a refusal as a message. The
 * app context is read again at each call and nothing is kept, so an answer holds for that moment
 * only.
 */
#include "features/home/presentation/shell_access_gate.h"

#include "common/widgets/snackbar_util.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "features/app_context/public/providers.h"
#include "features/home/domain/page_rules.h"

namespace zantiro {

namespace {

AppContext loadedContext(ProviderContainer& container)
{
    // An error outweighs a value: a state that holds both counts as empty, as does one with no
    // value yet.
    const AsyncValue<AppContext> state = container.read(appContextProvider);
    return state.hasError() || !state.value() ? AppContext::empty() : *state.value();
}

} // namespace

ShellAccessGate::ShellAccessGate(ProviderContainer& container, NavService& navigation)
    : m_container(container)
    , m_navigation(navigation)
{
}

bool ShellAccessGate::canOpenPage(const QString& pageKey) const
{
    // Only a registered page of the shell is opened by its key; an unknown key opens nothing here.
    return PageRules::canShowPage(m_navigation.shellPages().catalog(), pageKey, loadedContext(m_container));
}

bool ShellAccessGate::hasPermission(const QString& code) const
{
    return loadedContext(m_container).hasPermission(code);
}

void ShellAccessGate::tellRefusal(AccessRefusal refusal) const
{
    // The message goes over the navigator's current page, else over the navigation's context
    // widget; with neither, the refusal is not shown.
    Navigator* navigator = m_navigation.navigator();
    QWidget* shown
        = navigator && navigator->currentPage() ? navigator->currentPage() : m_navigation.context();
    if (shown)
        SnackbarUtil::showInfo(shown, accessRefusalWords(refusal));
}

} // namespace zantiro
