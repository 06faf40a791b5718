#include "features/real_estate/presentation/prospect_sheet/prospect_sheet.h"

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
#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/data/real_estate_sale_models.h"
#include "features/real_estate/presentation/prospect_sheet/prospect_sheet_parts.h"
#include "features/real_estate/presentation/widgets/prospect_activity_widgets.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QJsonObject>
#include <QPointer>

// The sheet's actions: the pages it opens and what it reloads after them, and its writes.
namespace zantiro {

namespace {

void showFailure(QWidget* context, const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& api) {
        SnackbarUtil::showApiError(context, api);
    } catch (const std::exception& other) {
        SnackbarUtil::showException(context, other);
    } catch (...) {
        SnackbarUtil::showError(context, QStringLiteral("L'opération n'a pas abouti. Réessayez."));
    }
}

QCoro::Task<bool> straightToServer(std::shared_ptr<RealEstateRepository> repository,
    QPointer<QWidget> context, qint64 prospectId, qint64 activityId, bool complete)
{
    try {
        if (complete)
            co_await repository->completeProspectActivity(prospectId, activityId);
        else
            co_await repository->cancelProspectActivity(prospectId, activityId);
    } catch (...) {
        if (context)
            showFailure(context, std::current_exception());
        co_return false;
    }
    if (context)
        SnackbarUtil::showSuccess(
            context, complete ? QStringLiteral("Activité terminée.") : QStringLiteral("Activité annulée."));
    co_return true;
}

// The activity dialog and its save; true once it saved.
QCoro::Task<bool> activityFormSaved(QPointer<QWidget> context, ProviderContainer* container,
    qint64 prospectId, std::optional<RealEstateProspectActivity> existing)
{
    const auto saved = std::make_shared<bool>(false);
    QCoro::Task<> showing = showActivityFormDialogAndSave(
        context, *container, prospectId, [saved] { *saved = true; }, std::move(existing));
    co_await showing;
    co_return *saved;
}

ProspectActivityOperations& installedOperations()
{
    static ProspectActivityOperations operations;
    return operations;
}

} // namespace

void setProspectActivityOperations(ProspectActivityOperations operations)
{
    installedOperations() = std::move(operations);
}

void ProspectSheetView::pushThen(const char* route, QVariantMap arguments, std::function<void()> then)
{
    NavService* nav = m_container.read(navServiceProvider);
    Navigator* navigator = nav ? nav->navigator() : nullptr;
    if (!navigator)
        return;
    QWidget* before = navigator->currentPage();
    nav->pushRoute(QString::fromLatin1(route), arguments);
    QWidget* pushed = navigator->currentPage();
    if (!pushed || pushed == before)
        return;
    startTask(this, untilPopped(navigator, pushed), [then = std::move(then)] { then(); });
}

void ProspectSheetView::openForm()
{
    const RealEstateProspectDetailState* data = m_state.value();
    if (!data)
        return;
    QPointer<ProspectSheetView> self = this;
    pushThen(kRealEstateProspectFormRoute,
        { { QStringLiteral("prospect"), RealEstateProspectModel::toPageJson(data->prospect) } }, [self] {
            if (self)
                if (RealEstateProspectDetailController* c = self->controller())
                    fireAndForget(c->loadAll());
        });
}

void ProspectSheetView::openMatchingUnits()
{
    const RealEstateProspectDetailState* data = m_state.value();
    if (!data)
        return;
    QPointer<ProspectSheetView> self = this;
    pushThen(kRealEstateMatchingUnitsRoute,
        { { QStringLiteral("prospect"), RealEstateProspectModel::toPageJson(data->prospect) } }, [self] {
            if (self)
                if (RealEstateProspectDetailController* c = self->controller())
                    fireAndForget(c->refreshReservations());
        });
}

void ProspectSheetView::openContract(const RealEstateReservation& reservation)
{
    if (!reservation.projectId)
        return; // the form needs the project: such a reservation is offered no contract
    QJsonObject json = RealEstateReservationModel::toJson(reservation);
    if (reservation.id)
        json.insert(QStringLiteral("id"), *reservation.id);
    json.insert(QStringLiteral("status"), reservation.status);
    QPointer<ProspectSheetView> self = this;
    pushThen(kRealEstateContractFormRoute,
        { { QStringLiteral("projectId"), *reservation.projectId },
            { QStringLiteral("projectName"), reservation.projectName.value_or(QString()) },
            { QStringLiteral("reservation"), json } },
        [self] {
            if (self)
                if (RealEstateProspectDetailController* c = self->controller())
                    fireAndForget(c->refreshReservations());
        });
}

void ProspectSheetView::archive()
{
    const RealEstateProspectDetailState* data = m_state.value();
    if (!data || !data->prospect.active)
        return;
    Confirmation question;
    question.title = QStringLiteral("Confirmation");
    question.text
        = QStringLiteral("Archiver \"%1\" ? Ses informations resteront consultables en lecture seule.")
              .arg(data->prospect.fullName);
    question.confirmLabel = QStringLiteral("Archiver");
    question.objectName = QStringLiteral("prospect_sheet_archive_dialog");
    askConfirmation(this, question, [this] {
        auto task = [](std::shared_ptr<RealEstateRepository> repository, QPointer<ProspectSheetView> self,
                        qint64 id) -> QCoro::Task<> {
            co_await repository->archiveProspect(id);
            if (!self)
                co_return;
            if (RealEstateProspectDetailController* c = self->controller())
                co_await c->refreshProspect();
        };
        startTask(
            this, task(m_container.read(realEstateRepositoryProvider), this, m_prospectId),
            [this] { SnackbarUtil::showSuccess(this, QStringLiteral("Prospect archivé.")); },
            [this](const std::exception_ptr& error) { showFailure(this, error); });
    });
}

void ProspectSheetView::changeStatus(const QString& target)
{
    auto task = [](std::shared_ptr<RealEstateRepository> repository, QPointer<ProspectSheetView> self,
                    qint64 id, QString target) -> QCoro::Task<> {
        co_await repository->changeProspectStatus(id, target);
        if (!self)
            co_return;
        if (RealEstateProspectDetailController* c = self->controller())
            co_await c->refreshProspect();
        if (!self)
            co_return;
        if (RealEstateProspectDetailController* c = self->controller())
            co_await c->refreshStatusHistory();
    };
    startTask(
        this, task(m_container.read(realEstateRepositoryProvider), this, m_prospectId, target),
        [this, target] {
            SnackbarUtil::showSuccess(this,
                QStringLiteral("Prospect déplacé vers \"%1\".")
                    .arg(prospect_sheet::prospectStatusLook(target).label));
        },
        [this](const std::exception_ptr& error) { showFailure(this, error); });
}

void ProspectSheetView::addActivity()
{
    const qint64 id = m_prospectId;
    runActivity([ops = installedOperations(), self = QPointer<QWidget>(this), container = &m_container,
                    id]() -> QCoro::Task<bool> {
        if (!ops.showFormAndSave)
            return activityFormSaved(self, container, id, std::nullopt);
        return ops.showFormAndSave(self, id, std::nullopt);
    });
}

void ProspectSheetView::runActivity(std::function<QCoro::Task<bool>()> save)
{
    QPointer<ProspectSheetView> self = this;
    startTask(this, save(), [self](bool saved) {
        if (!saved || !self)
            return;
        RealEstateProspectDetailController* c = self->controller();
        if (!c)
            return;
        fireAndForget(c->refreshActivities());
        // Its failure is not told: the sheet keeps the prospect it had.
        fireAndForget([](QCoro::Task<> refresh) -> QCoro::Task<> {
            try {
                co_await refresh;
            } catch (...) {
            }
        }(c->refreshProspect()));
    });
}

void ProspectSheetView::editActivity(const RealEstateProspectActivity& activity)
{
    const qint64 id = m_prospectId;
    runActivity([ops = installedOperations(), self = QPointer<QWidget>(this), container = &m_container, id,
                    activity]() -> QCoro::Task<bool> {
        if (!ops.showFormAndSave)
            return activityFormSaved(self, container, id, activity);
        return ops.showFormAndSave(self, id, activity);
    });
}

void ProspectSheetView::finishActivity(const RealEstateProspectActivity& activity, bool complete)
{
    if (!activity.id)
        return;
    const qint64 id = m_prospectId;
    const qint64 activityId = *activity.id;
    QPointer<QWidget> self = this;
    auto repository = m_container.read(realEstateRepositoryProvider);
    const ProspectActivityOperations ops = installedOperations();
    if (!complete && !ops.cancelAndSave) {
        Confirmation question;
        question.title = QStringLiteral("Confirmation");
        question.text = QStringLiteral("Annuler cette activité ?");
        question.confirmLabel = QStringLiteral("Annuler l'activité");
        question.cancelLabel = QStringLiteral("Retour");
        question.objectName = QStringLiteral("prospect_activity_cancel_dialog");
        askConfirmation(this, question, [this, repository, self, id, activityId] {
            runActivity([=] { return straightToServer(repository, self, id, activityId, false); });
        });
        return;
    }
    runActivity([=]() -> QCoro::Task<bool> {
        if (complete && ops.completeAndSave)
            return ops.completeAndSave(self, id, activityId);
        if (!complete && ops.cancelAndSave)
            return ops.cancelAndSave(self, id, activityId);
        return straightToServer(repository, self, id, activityId, complete);
    });
}

} // namespace zantiro
