#include "features/real_estate/presentation/public/unit_reservation_dialog.h"

#include "common/widgets/failure_words.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/api_error.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/sales/reservation_form_dialog.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QPointer>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace zantiro {

namespace {

// The newest active reservation of the project holding what was sent: the unit, the deposit (to
// the millime) and the buyer.
QCoro::Task<std::optional<RealEstateReservation>> findSentReservation(
    std::shared_ptr<RealEstateRepository> repository, qint64 projectId, RealEstateReservation sent)
{
    QCoro::Task<QList<RealEstateReservation>> reading = repository->getReservationsByProject(projectId);
    const QList<RealEstateReservation> stored = co_await reading;
    std::optional<RealEstateReservation> newest;
    for (const RealEstateReservation& r : stored)
        if (r.unitId == sent.unitId && r.status == u"ACTIVE"
            && std::llround(r.depositAmount * 1000) == std::llround(sent.depositAmount * 1000)
            && r.prospectId == sent.prospectId && r.clientId == sent.clientId
            && (!newest || r.id.value_or(0) > newest->id.value_or(0)))
            newest = r;
    co_return newest;
}

} // namespace

QCoro::Task<std::optional<RealEstateReservation>> openUnitReservationDialog(QWidget* context,
    ProviderContainer& container, RealEstateUnit unit, std::optional<RealEstateProspect> initialProspect,
    std::function<void()> onConflictRefresh)
{
    QPointer<QWidget> caller = context;
    const qint64 projectId = unit.projectId;
    auto* dialog = new ReservationFormDialog(container, std::move(unit), std::move(initialProspect), context);
    // The answer is kept as it comes, and the dialog held as a plain object: the wait may end
    // while the page, and the dialog with it, is being destroyed.
    const auto answer = std::make_shared<std::optional<RealEstateReservation>>();
    QObject::connect(
        dialog, &QDialog::accepted, dialog, [answer, dialog] { *answer = dialog->reservation(); });
    const QPointer<QObject> held = dialog;
    QCoro::Task<bool> showing = awaitDialog(dialog);
    const bool finished = co_await showing;
    if (held)
        held->deleteLater();
    std::optional<RealEstateReservation> reservation;
    if (finished)
        reservation = std::move(*answer);
    if (!reservation)
        co_return std::nullopt;

    QPointer<RealEstateReservationController> reservations
        = container.notifier(realEstateReservationControllerProvider);
    const std::shared_ptr<RealEstateRepository> repository = container.read(realEstateRepositoryProvider);
    const RealEstateReservation sent = std::move(*reservation);
    // One press of "Réserver": its key goes with the request, and a lost answer is settled by
    // reading the project's reservations back.
    QCoro::Task<WriteResult<RealEstateReservation>> writing = writeOnce(
        WriteIntent(),
        [reservations, sent](IdempotencyKey key) -> QCoro::Task<RealEstateReservation> {
            if (!reservations)
                throw std::runtime_error("Page fermée");
            return reservations->create(sent, std::move(key));
        },
        [repository, sent, projectId] { return findSentReservation(repository, projectId, sent); });
    const WriteResult<RealEstateReservation> result = co_await writing;
    if (result.isSaved()) {
        if (result.status == WriteStatus::found && reservations)
            fireAndForget(reservations->loadPage());
        if (caller)
            SnackbarUtil::showSuccess(caller, QStringLiteral("Unité réservée avec acompte."));
        co_return result.record;
    }
    if (!caller)
        co_return std::nullopt;
    if (result.status == WriteStatus::unknown) {
        SnackbarUtil::showError(
            caller, writeFailureWords(result, QStringLiteral("La réservation n'est pas confirmée")));
        co_return std::nullopt;
    }
    const std::exception_ptr failure = result.failure;
    if (!caller)
        co_return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        if (onConflictRefresh && SnackbarUtil::isConflict(error))
            SnackbarUtil::showConflict(caller,
                QStringLiteral(
                    "Cette unité vient d'être réservée par un autre utilisateur. Actualisez les résultats."),
                std::move(onConflictRefresh));
        else
            SnackbarUtil::showApiError(caller, error);
    } catch (...) {
        SnackbarUtil::showException(caller, std::current_exception());
    }
    co_return std::nullopt;
}

} // namespace zantiro
