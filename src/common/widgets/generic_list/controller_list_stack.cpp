/*
 * Keeps one spinner and one failure view for the stack's whole life, and swaps at most one list in
 * beside them.
 */
#include "common/widgets/generic_list/controller_list_stack.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/snackbar_util.h"

namespace zantiro {

ControllerListStack::ControllerListStack(const QString& prefix, std::function<void()> retry, QWidget* parent)
    : QStackedWidget(parent)
{
    auto* progress = new CircularProgressIndicator;
    progress->setObjectName(prefix + QStringLiteral("_page_progress"));
    m_loading = centred(progress);
    m_loading->setParent(this);
    m_error = new AppErrorState(
        QString(), QStringLiteral("Vérifiez la connexion puis réessayez."), std::move(retry), this);
    m_error->setObjectName(prefix + QStringLiteral("_page_error"));
    // The first widget added becomes current, so the spinner shows at the start.
    addWidget(m_loading);
    addWidget(m_error);
}

void ControllerListStack::showFailure(const std::exception_ptr& error)
{
    m_error->setTitle(QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(error));
    setCurrentWidget(m_error);
}

void ControllerListStack::showLoading() { setCurrentWidget(m_loading); }

void ControllerListStack::setList(QWidget* list)
{
    // removeWidget leaves the old list alive, hence deleteLater; `list` must be another widget, or
    // it would be deleted too.
    if (m_list) {
        removeWidget(m_list);
        m_list->deleteLater();
    }
    m_list = list;
    // On null the current page stands: follow() has already switched to the spinner or the
    // failure.
    if (list) {
        addWidget(list);
        setCurrentWidget(list);
    }
}

} // namespace zantiro
