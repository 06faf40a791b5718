#include "core/ui/widget_relogin_prompt.h"

#include "core/navigation/nav_service.h"
#include "core/network/completion.h"
#include "core/ui/logout_navigation.h"
#include "core/ui/relogin_dialog.h"
#include "core/ui/unsaved_forms.h"

#include <memory>

namespace zantiro {

bool WidgetReloginPrompt::hasContext() const { return m_navigation.context() != nullptr; }

QCoro::Task<bool> WidgetReloginPrompt::show(bool tenantMismatch)
{
    QWidget* parent = m_navigation.context();
    if (!parent)
        co_return false;
    auto* dialog = new ReloginDialog(tenantMismatch, parent);
    m_dialog = dialog;

    const auto done = std::make_shared<Completion>();
    const auto confirmed = std::make_shared<bool>(false);
    QObject::connect(dialog, &ReloginDialog::confirmed, dialog, [done, confirmed] {
        *confirmed = true;
        done->complete();
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [done] { done->complete(); });
    // The main window may go first, taking the dialog with it.
    QObject::connect(dialog, &QObject::destroyed, [done] { done->complete(); });
    dialog->open();
    co_await done->wait();
    co_return *confirmed;
}

void WidgetReloginPrompt::close()
{
    if (!m_dialog)
        return;
    m_dialog->closeDialog();
    m_dialog->deleteLater();
    m_dialog = nullptr;
}

void WidgetReloginPrompt::goToLogin(const LogoutResult& result)
{
    // The pages go, and the forms open over them with what was typed: the sign-in page says so.
    showSignInAfterLogout(m_navigation, result, true, notSavedWords(formsWithTyping(m_navigation.context())));
}

} // namespace zantiro
