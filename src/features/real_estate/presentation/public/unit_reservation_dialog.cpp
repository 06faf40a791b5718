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
