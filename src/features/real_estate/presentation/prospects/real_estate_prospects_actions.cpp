// The pipeline's operations on one prospect (its next status, archive, delete, its history) and
// the pages it opens (a sheet, the form), the list read again once they close.
#include "features/real_estate/presentation/prospects/real_estate_prospects_page.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/presentation/prospects/prospect_pipeline_dialogs.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QWidget>

namespace zantiro {

void RealEstateProspectsPage::selectProspect(const RealEstateProspect& prospect)
{
    if (!prospect.id)
        return;
    if (m_body->width() >= kPanelFrom) {
        m_selected = prospect.id;
        updateLayout();
        return;
    }
    QPointer<RealEstateProspectsPage> self = this;
    NavService* nav = m_container.read(navServiceProvider);
    nav->pushRoute(QString::fromLatin1(kRealEstateProspectDetailRoute),
        { { QStringLiteral("prospectId"), *prospect.id } });
    Navigator* navigator = nav->navigator();
    QWidget* pushed = navigator ? navigator->currentPage() : nullptr;
    if (!pushed || pushed == this)
        return;
    fireAndForget(
        [](Navigator* navigator, QWidget* pushed, QPointer<RealEstateProspectsPage> self) -> QCoro::Task<> {
            QCoro::Task<> closing = untilPopped(navigator, pushed);
            co_await closing;
            if (self)
                self->reloadSoon();
        }(navigator, pushed, self));
}

QCoro::Task<> RealEstateProspectsPage::openCreate()
{
    QPointer<RealEstateProspectsPage> self = this;
    NavService* nav = m_container.read(navServiceProvider);
    nav->pushRoute(QString::fromLatin1(kRealEstateProspectFormRoute));
    Navigator* navigator = nav->navigator();
    QWidget* pushed = navigator ? navigator->currentPage() : nullptr;
    if (!pushed || pushed == this)
        co_return;
    QCoro::Task<> closing = untilPopped(navigator, pushed);
    co_await closing;
    if (self)
        self->reloadSoon();
}

QCoro::Task<> RealEstateProspectsPage::openEdit(RealEstateProspect prospect)
{
    QPointer<RealEstateProspectsPage> self = this;
    NavService* nav = m_container.read(navServiceProvider);
    nav->pushRoute(QString::fromLatin1(kRealEstateProspectFormRoute),
        { { QStringLiteral("prospect"), RealEstateProspectModel::toPageJson(prospect) } });
    Navigator* navigator = nav->navigator();
    QWidget* pushed = navigator ? navigator->currentPage() : nullptr;
    if (!pushed || pushed == this)
        co_return;
    QCoro::Task<> closing = untilPopped(navigator, pushed);
    co_await closing;
    if (self)
        self->reloadSoon();
}

QWidget* RealEstateProspectsPage::primaryButton(QWidget* parent, const RealEstateProspect& prospect)
{
    return prospectPrimaryButton(parent, prospect, actionHooks());
}

QWidget* RealEstateProspectsPage::rowActions(QWidget* parent, const RealEstateProspect& prospect)
{
    return prospectRowActions(parent, prospect, actionHooks());
}

ProspectActionHooks RealEstateProspectsPage::actionHooks()
{
    QPointer<RealEstateProspectsPage> self = this;
    return { .move =
                 [self](const RealEstateProspect& prospect, const QString& target) {
                     if (self)
                         self->changeStatus(prospect, target);
                 },
        .history =
            [self](const RealEstateProspect& prospect) {
                if (self)
                    self->showHistoryDialog(prospect);
            },
        .edit =
            [self](const RealEstateProspect& prospect) {
                if (self)
                    fireAndForget(self->openEdit(prospect));
            },
        .archive =
            [self](const RealEstateProspect& prospect) {
                if (self)
                    self->confirmArchive(prospect);
            },
        .remove =
            [self](const RealEstateProspect& prospect) {
                if (self)
                    self->confirmDelete(prospect);
            } };
}

void RealEstateProspectsPage::showHistoryDialog(const RealEstateProspect& prospect)
{
    openProspectHistoryDialog(this, m_container.read(realEstateRepositoryProvider), prospect);
}

void RealEstateProspectsPage::showAllKpisDialog()
{
    const QList<RealEstateProspect> all = loaded();
    openProspectKpisDialog(this,
        prospect_pipeline::kpiDetailRows(
            applyFilters(all), all, m_controller && m_controller->includeArchived()));
}

void RealEstateProspectsPage::reportFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& api) {
        SnackbarUtil::showApiError(this, api);
    } catch (const std::exception& other) {
        SnackbarUtil::showException(this, other);
    }
}

void RealEstateProspectsPage::changeStatus(const RealEstateProspect& prospect, const QString& target)
{
    if (!prospect.id || !m_controller)
        return;
    startTask(
        this, m_controller->changeStatus(*prospect.id, target),
        [this, target](const RealEstateProspect&) {
            SnackbarUtil::showSuccess(
                this, QStringLiteral("Prospect déplacé vers \"%1\".").arg(prospectStatusLabel(target)));
        },
        [this](const std::exception_ptr& error) { reportFailure(error); });
}

void RealEstateProspectsPage::confirmArchive(const RealEstateProspect& prospect)
{
    Confirmation question;
    question.title = QStringLiteral("Archiver ce prospect ?");
    question.text
        = QStringLiteral("\"%1\" sera masqué du pipeline actif. Il restera consultable via \"Afficher les "
                         "archivés\" ; il n'existe pas de réactivation dans cette version.")
              .arg(prospect.fullName);
    question.confirmLabel = QStringLiteral("Archiver");
    question.objectName = QStringLiteral("prospect_archive_dialog");
    askConfirmation(this, question, [this, prospect] { archiveProspect(prospect); });
}

void RealEstateProspectsPage::archiveProspect(const RealEstateProspect& prospect)
{
    if (!prospect.id || !m_controller)
        return;
    startTask(
        this, m_controller->archive(*prospect.id),
        [this](const RealEstateProspect&) {
            SnackbarUtil::showSuccess(this, QStringLiteral("Prospect archivé."));
        },
        [this](const std::exception_ptr& error) { reportFailure(error); });
}

void RealEstateProspectsPage::confirmDelete(const RealEstateProspect& prospect)
{
    Confirmation question;
    question.title = QStringLiteral("Confirmation");
    question.text = QStringLiteral("Supprimer le prospect \"%1\" ?").arg(prospect.fullName);
    question.confirmLabel = QStringLiteral("Supprimer");
    question.objectName = QStringLiteral("prospect_delete_dialog");
    question.destructive = true;
    askConfirmation(this, question, [this, prospect] {
        if (!prospect.id || !m_controller)
            return;
        startTask(
            this, m_controller->deleteItem(*prospect.id),
            [this] { SnackbarUtil::showSuccess(this, QStringLiteral("Prospect supprimé.")); },
            [this, prospect](const std::exception_ptr& error) {
                // Refused by its code whatever the status, so a 409 never reads as a conflict to refresh.
                try {
                    std::rethrow_exception(error);
                } catch (const ApiError& api) {
                    if (api.code() == u"APP_3436") {
                        QPointer<RealEstateProspectsPage> self = this;
                        SnackbarUtil::showErrorWithAction(this, api.toUserMessage(), [self, prospect] {
                            if (self)
                                self->archiveProspect(prospect);
                        });
                        return;
                    }
                    SnackbarUtil::showApiError(this, api);
                } catch (const std::exception& other) {
                    SnackbarUtil::showException(this, other);
                }
            });
    });
}

} // namespace zantiro
