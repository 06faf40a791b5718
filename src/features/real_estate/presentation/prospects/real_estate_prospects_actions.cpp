// The pipeline's operations on one prospect (its next status, archive, delete, its history) and
// the pages it opens (a sheet, the form), the list read again once they close.
#include "features/real_estate/presentation/prospects/real_estate_prospects_page.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"
#include "core/network/api_error.h"
#include "core/network/delete_once.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/presentation/prospects/prospect_pipeline_dialogs.h"
#include "features/real_estate/presentation/prospects/prospect_read_backs.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QWidget>

#include <stdexcept>

namespace zantiro {

// Two ways to show a prospect, decided by the body's width at the moment of the click. From
// kPanelFrom up, the id goes into m_selected and the layout is refreshed on this same page; below
// it, the detail route is pushed and the list is read again on return. A prospect without an id is
// ignored, since both ways need one.
void RealEstateProspectsPage::selectProspect(const RealEstateProspect& prospect)
{
    if (!prospect.id)
        return;
    if (m_body->width() >= kPanelFrom) {
        m_selected = prospect.id;
        updateLayout();
        return;
    }
    pushThenReload(QString::fromLatin1(kRealEstateProspectDetailRoute),
        { { QStringLiteral("prospectId"), *prospect.id } });
}

void RealEstateProspectsPage::openCreate()
{
    pushThenReload(QString::fromLatin1(kRealEstateProspectFormRoute), {});
}

// The whole prospect travels as page JSON under "prospect", not just its id as for the detail
// route, so the form receives the values this list held when it was opened.
void RealEstateProspectsPage::openEdit(const RealEstateProspect& prospect)
{
    pushThenReload(QString::fromLatin1(kRealEstateProspectFormRoute),
        { { QStringLiteral("prospect"), RealEstateProspectModel::toPageJson(prospect) } });
}

// Shared by the detail sheet and the form. The hook is set after the push because only then does
// the navigator tell whether another page is now in front.
void RealEstateProspectsPage::pushThenReload(const QString& route, const QVariantMap& params)
{
    NavService* nav = m_container.read(navServiceProvider);
    nav->pushRoute(route, params);
    Navigator* navigator = nav->navigator();
    QWidget* pushed = navigator ? navigator->currentPage() : nullptr;
    // Without a different page on top, this one was never covered, so waiting for it to be shown
    // again would leave a stray reload pending. A missing navigator or current page counts the
    // same way.
    if (pushed && pushed != this)
        onceShownAgain(this, [this] { reloadSoon(); });
}

QWidget* RealEstateProspectsPage::primaryButton(QWidget* parent, const RealEstateProspect& prospect)
{
    return prospectPrimaryButton(parent, prospect, actionHooks());
}

QWidget* RealEstateProspectsPage::rowActions(QWidget* parent, const RealEstateProspect& prospect)
{
    return prospectRowActions(parent, prospect, actionHooks());
}

// Gives the row and the primary button one set of operations, so both go through the same
// confirmations and id checks. The hooks hold the page by QPointer: one called after the page is
// destroyed does nothing.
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
                    self->openEdit(prospect);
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

// Passes both the filtered rows and the full loaded list to kpiDetailRows. With no controller,
// archived prospects count as not included.
void RealEstateProspectsPage::showAllKpisDialog()
{
    const QList<RealEstateProspect> all = loaded();
    openProspectKpisDialog(this,
        prospect_pipeline::kpiDetailRows(
            applyFilters(all), all, m_controller && m_controller->includeArchived()));
}

// Rethrows the stored exception to recover its type, as an exception_ptr can't be inspected
// directly. The pointer must hold an exception: rethrowing a null one is undefined.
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

// Starts the move without waiting for it; moveProspect reports the outcome itself. Nothing happens
// without an id or a controller.
void RealEstateProspectsPage::changeStatus(const RealEstateProspect& prospect, const QString& target)
{
    if (prospect.id && m_controller)
        fireAndForget(moveProspect(*prospect.id, target));
}

// Takes its arguments by value because the coroutine outlives the call that started it. The write
// is filed by prospect and not by target: for id 42, moves to any status share
// "real-estate/prospects/42/status", which is how a second move meets the first.
QCoro::Task<> RealEstateProspectsPage::moveProspect(qint64 prospectId, QString target)
{
    // Everything needed after the wait is taken before it. The page and controller are weak
    // pointers, tested again on resuming, while the repository is shared so the read-back can
    // still run once the page has gone.
    QPointer<RealEstateProspectsPage> self = this;
    QPointer<RealEstateProspectController> controller = m_controller;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // The prospect's one status: a move asked while the last one is unknown settles that one first.
    QCoro::Task<WriteResult<RealEstateProspect>> moving
        = writeAfterEarlier<RealEstateProspect>(m_container.read(unconfirmedWritesProvider),
            QStringLiteral("real-estate/prospects/%1/status").arg(prospectId),
            [controller, repository, prospectId, target](WriteIntent intent) {
                // The intent comes from writeAfterEarlier instead of being taken here, so this
                // write starts only once the earlier one has been dealt with.
                return writeOnce(
                    intent,
                    [controller, prospectId, target](IdempotencyKey key) -> QCoro::Task<RealEstateProspect> {
                        // The controller may be destroyed before the request is sent; throwing
                        // turns that into a failed write instead of a call through a null pointer.
                        if (!controller)
                            throw std::runtime_error("Page fermée");
                        return controller->changeStatus(prospectId, target, std::move(key));
                    },
                    [repository, prospectId, target] {
                        return prospectInStatus(repository, prospectId, target);
                    });
            });
    const WriteResult<RealEstateProspect> result = co_await moving;
    // The list reloads itself after an answer only.
    if (result.status != WriteStatus::saved && result.status != WriteStatus::refused && controller)
        fireAndForget(controller->loadPage());
    // Tested after the reload, which needs only the controller. From here on the snackbars use the
    // page, which may have been destroyed during the wait.
    if (!self)
        co_return;
    // A move found by the read-back is announced like one that was answered. An unknown outcome
    // gets its own words, since the status may or may not have changed, and only what remains is
    // reported as a failure.
    if (result.isSaved() || result.found)
        SnackbarUtil::showSuccess(
            this, QStringLiteral("Prospect déplacé vers \"%1\".").arg(prospectStatusLabel(target)));
    else if (result.status == WriteStatus::unknown)
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("Le changement de statut n'est pas confirmé")));
    else
        reportFailure(result.failure);
}

void RealEstateProspectsPage::confirmArchive(const RealEstateProspect& prospect)
{
    Confirmation question;
    question.title = QStringLiteral("Archiver ce prospect ?");
    question.text
        = QStringLiteral("\"%1\" sera masqué du pipeline actif. Il restera consultable via \"Afficher les "
                         "archivés\" ; il n'existe pas de réactivation dans cette version.")
              .arg(prospect.shownName());
    question.confirmLabel = QStringLiteral("Archiver");
    question.objectName = QStringLiteral("prospect_archive_dialog");
    askConfirmation(this, question, [this, prospect] { archiveProspect(prospect); });
}

// Reached from the confirmation and also from the action offered after a refused deletion, which
// archives without asking again. The id and controller are therefore checked here and not in the
// callers.
void RealEstateProspectsPage::archiveProspect(const RealEstateProspect& prospect)
{
    if (prospect.id && m_controller)
        fireAndForget(archiveNow(prospect));
}

// Needs a prospect with an id, which archiveProspect has checked. Unlike a move, an archive has no
// target that could differ between attempts, so its intent is taken directly under the prospect's
// own key, such as "real-estate/prospects/42/archive" for id 42.
QCoro::Task<> RealEstateProspectsPage::archiveNow(RealEstateProspect prospect)
{
    QPointer<RealEstateProspectsPage> self = this;
    QPointer<RealEstateProspectController> controller = m_controller;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    const qint64 id = *prospect.id;
    QCoro::Task<WriteResult<RealEstateProspect>> archiving = writeOnce(
        m_container.read(unconfirmedWritesProvider)
            .take(QStringLiteral("real-estate/prospects/%1/archive").arg(id)),
        [controller, id](IdempotencyKey key) -> QCoro::Task<RealEstateProspect> {
            if (!controller)
                throw std::runtime_error("Page fermée");
            return controller->archive(id, std::move(key));
        },
        [repository, id] { return prospectArchived(repository, id); });
    const WriteResult<RealEstateProspect> result = co_await archiving;
    // A saved or refused archive is left out because the list already reloads after an answer; the
    // other outcomes need the read asked for here.
    if (result.status != WriteStatus::saved && result.status != WriteStatus::refused && controller)
        fireAndForget(controller->loadPage());
    if (!self)
        co_return;
    if (result.isSaved() || result.found)
        SnackbarUtil::showSuccess(this, QStringLiteral("Prospect archivé."));
    else if (result.status == WriteStatus::unknown)
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("L'archivage n'est pas confirmé")));
    else
        reportFailure(result.failure);
}

void RealEstateProspectsPage::confirmDelete(const RealEstateProspect& prospect)
{
    Confirmation question;
    question.title = QStringLiteral("Confirmation");
    question.text = QStringLiteral("Supprimer le prospect \"%1\" ?").arg(prospect.shownName());
    question.confirmLabel = QStringLiteral("Supprimer");
    question.objectName = QStringLiteral("prospect_delete_dialog");
    question.destructive = true;
    // The id and controller are tested when the user confirms, not when the question opens,
    // because the controller can go away in between. deleteNow relies on this check when it reads
    // the id.
    askConfirmation(this, question, [this, prospect] {
        if (prospect.id && m_controller)
            fireAndForget(deleteNow(prospect));
    });
}

// Same pattern as archiveNow, but there is no record to return: the read-back asks for the
// prospect by id and isGone judges the outcome from that read.
QCoro::Task<> RealEstateProspectsPage::deleteNow(RealEstateProspect prospect)
{
    QPointer<RealEstateProspectsPage> self = this;
    QPointer<RealEstateProspectController> controller = m_controller;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    const qint64 id = *prospect.id;
    QCoro::Task<WriteResult<void>> deleting = deleteOnce(
        m_container.read(unconfirmedWritesProvider)
            .take(QStringLiteral("real-estate/prospects/%1/delete").arg(id)),
        [controller, id](IdempotencyKey key) -> QCoro::Task<> {
            if (!controller)
                throw std::runtime_error("Page fermée");
            return controller->deleteItem(id, std::move(key));
        },
        [repository, id] { return isGone(repository->getProspectById(id)); });
    const WriteResult<void> result = co_await deleting;
    if (result.status == WriteStatus::found && controller)
        fireAndForget(controller->loadPage());
    if (!self)
        co_return;
    if (result.isSaved()) {
        SnackbarUtil::showSuccess(this, QStringLiteral("Prospect supprimé."));
        co_return;
    }
    // Handled before the rethrow below, so an unconfirmed deletion is worded as such and not as a
    // refusal.
    if (result.status == WriteStatus::unknown) {
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("La suppression n'est pas confirmée")));
        co_return;
    }
    // Refused by its code whatever the status, so a 409 never reads as a conflict to refresh.
    try {
        std::rethrow_exception(result.failure);
    } catch (const ApiError& api) {
        // This one code gets the failure's words together with an action that archives the
        // prospect instead; other API errors get the usual message. The test is on the code, so
        // the HTTP status plays no part.
        if (api.code() == u"APP_3436") {
            // The action can be clicked long after this coroutine has ended, so it keeps its own
            // copy of the prospect and a weak pointer to the page.
            SnackbarUtil::showErrorWithAction(this, failureWords(api), [self, prospect] {
                if (self)
                    self->archiveProspect(prospect);
            });
            co_return;
        }
        SnackbarUtil::showApiError(this, api);
    } catch (const std::exception& other) {
        SnackbarUtil::showException(this, other);
    }
}

} // namespace zantiro
