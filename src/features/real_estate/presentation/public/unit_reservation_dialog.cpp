#include "features/real_estate/presentation/public/unit_reservation_dialog.h"

#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/sales/reservation_form_dialog.h"

#include <QPointer>

#include <memory>

namespace zantiro {

QCoro::Task<std::optional<RealEstateReservation>> openUnitReservationDialog(QWidget* context,
    ProviderContainer& container, RealEstateUnit unit, std::optional<RealEstateProspect> initialProspect,
    std::function<void()> onConflictRefresh)
{
    QPointer<QWidget> caller = context;
    auto* dialog = new ReservationFormDialog(container, std::move(unit), std::move(initialProspect), context);
    QPointer<ReservationFormDialog> guard = dialog;
    QCoro::Task<bool> showing = awaitDialog(dialog);
    const bool finished = co_await showing;
    std::optional<RealEstateReservation> reservation;
    if (finished && guard && guard->result() == QDialog::Accepted)
        reservation = guard->reservation();
    if (guard)
        guard->deleteLater();
    if (!reservation)
        co_return std::nullopt;

    QPointer<RealEstateReservationController> reservations
        = container.notifier(realEstateReservationControllerProvider);
    std::exception_ptr failure;
    std::optional<RealEstateReservation> created;
    try {
        QCoro::Task<RealEstateReservation> creating = reservations->create(std::move(*reservation));
        created = co_await creating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (caller)
            SnackbarUtil::showSuccess(caller, QStringLiteral("Unité réservée avec acompte."));
        co_return created;
    }
    if (!caller)
        co_return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        if (onConflictRefresh && SnackbarUtil::isConflict(error))
            SnackbarUtil::showConflict(caller,
                QStringLiteral("Cette unité vient d'être réservée par un autre utilisateur. Actualisez les résultats."),
                std::move(onConflictRefresh));
        else
            SnackbarUtil::showApiError(caller, error);
    } catch (...) {
        SnackbarUtil::showException(caller, std::current_exception());
    }
    co_return std::nullopt;
}

} // namespace zantiro
