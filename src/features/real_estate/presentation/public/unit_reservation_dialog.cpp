#include "features/real_estate/presentation/public/unit_reservation_dialog.h"

#include "common/money/money3.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/util/json_holds.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_sale_models.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/sales/reservation_form_dialog.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QPointer>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace zantiro {

namespace {

// The stored reservation holds what was sent and nothing more, both written by the request's
// writer; its day is the server's when none was sent.
bool holdsSentReservation(const RealEstateReservation& stored, const RealEstateReservation& sent)
{
    return jsonSame(RealEstateReservationModel::toJson(stored), RealEstateReservationModel::toJson(sent),
        { QStringLiteral("id"), QStringLiteral("reservationDate") });
}

// The newest active reservation of the project holding what was sent.
QCoro::Task<std::optional<RealEstateReservation>> findSentReservation(
    std::shared_ptr<RealEstateRepository> repository, qint64 projectId, RealEstateReservation sent)
{
    QCoro::Task<QList<RealEstateReservation>> reading = repository->getReservationsByProject(projectId);
    const QList<RealEstateReservation> stored = co_await reading;
    std::optional<RealEstateReservation> newest;
    for (const RealEstateReservation& r : stored)
        if (r.status == u"ACTIVE" && holdsSentReservation(r, sent)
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
    // The unit's reservation, for the session: the dialog opened again over an unconfirmed one
    // shows it as it was sent, and sends it under its key.
    UnconfirmedWrites writes = container.read(unconfirmedWritesProvider);
    const QString slot = QStringLiteral("reservation/%1").arg(unit.id.value_or(0));
    const std::optional<ReservationFormDialog::Typed> unconfirmed
        = writes.first<ReservationFormDialog::Typed>(slot);
    auto* dialog = new ReservationFormDialog(container, std::move(unit), std::move(initialProspect), context);
    if (unconfirmed) {
        dialog->restore(*unconfirmed);
        SnackbarUtil::showInfo(dialog,
            QStringLiteral("La réservation envoyée n'est pas confirmée : la voici telle qu'elle est partie. "
                           "Réservez, elle ne sera pas faite deux fois."));
    }
    // The answer is kept as it comes, and the dialog held as a plain object: the wait may end
    // while the page, and the dialog with it, is being destroyed.
    const auto answer = std::make_shared<std::optional<ReservationFormDialog::Typed>>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [answer, dialog] {
        if (dialog->reservation())
            *answer = dialog->typed();
    });
    const QPointer<QObject> held = dialog;
    QCoro::Task<bool> showing = awaitDialog(dialog);
    const bool finished = co_await showing;
    if (held)
        held->deleteLater();
    std::optional<ReservationFormDialog::Typed> typed;
    if (finished)
        typed = std::move(*answer);
    if (!typed)
        co_return std::nullopt;

    QPointer<RealEstateReservationController> reservations
        = container.notifier(realEstateReservationControllerProvider);
    const std::shared_ptr<RealEstateRepository> repository = container.read(realEstateRepositoryProvider);
    const RealEstateReservation sent = typed->sent;
    // One press of "Réserver": its key goes with the request, and a lost answer is settled by
    // reading the project's reservations back. A reservation changed since an unconfirmed one
    // settles that one first: a unit is reserved once.
    const std::optional<ReservationFormDialog::Typed> earlier
        = writes.first<ReservationFormDialog::Typed>(slot);
    const WriteIntent intent = writes.take(slot);
    writes.keep(slot, *typed);
    QCoro::Task<WriteResult<RealEstateReservation>> writing = writeOnce(
        intent,
        [reservations, sent](IdempotencyKey key) -> QCoro::Task<RealEstateReservation> {
            if (!reservations)
                throw std::runtime_error("Page fermée");
            return reservations->create(sent, std::move(key));
        },
        [repository, sent, projectId] { return findSentReservation(repository, projectId, sent); });
    const WriteResult<RealEstateReservation> result = co_await writing;
    if (result.isSaved() || result.earlierIsSaved()) {
        if (result.status != WriteStatus::saved && reservations)
            fireAndForget(reservations->loadPage());
        if (caller) {
            if (result.isSaved())
                SnackbarUtil::showSuccess(caller, QStringLiteral("Unité réservée avec acompte."));
            else
                // The reservation first sent holds the unit; what was changed since was not sent.
                SnackbarUtil::showInfo(caller,
                    QStringLiteral("L'unité est réservée avec l'acompte envoyé la première fois (%1) ; les "
                                   "modifications faites depuis n'ont pas été envoyées.")
                        .arg(moneyTnd(result.record ? result.record->depositAmount
                                : earlier           ? earlier->sent.depositAmount
                                                    : sent.depositAmount)));
        }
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
