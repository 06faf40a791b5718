#include "features/real_estate/presentation/public/deliver_unit_flow.h"

#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "core/network/api_error.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QPointer>

#include <memory>

namespace zantiro {

QCoro::Task<bool> deliverUnitFlow(QWidget* context, ProviderContainer& container,
    std::function<void()> onDelivered, qint64 unitId, QString unitLabel)
{
    QPointer<QWidget> caller = context;
    const std::shared_ptr<RealEstateRepository> repository = container.read(realEstateRepositoryProvider);
    const QDate today = container.read(clockProvider)->now().date();
    const auto fail = [&caller, &onDelivered](const std::exception_ptr& error) {
        if (!caller)
            return;
        try {
            std::rethrow_exception(error);
        } catch (const ApiError& apiError) {
            if (SnackbarUtil::isConflict(apiError))
                SnackbarUtil::showConflict(caller, SnackbarUtil::extractMessage(apiError), onDelivered);
            else
                SnackbarUtil::showApiError(caller, apiError);
        } catch (...) {
            SnackbarUtil::showException(caller, std::current_exception());
        }
    };

    // The day may not come before the sale.
    std::optional<RealEstateUnit> unit;
    try {
        QCoro::Task<RealEstateUnit> reading = repository->getUnitById(unitId);
        unit = co_await reading;
    } catch (...) {
        fail(std::current_exception());
        co_return false;
    }
    if (!caller)
        co_return false;
    const QDate first = unit->saleDate ? unit->saleDate->date() : QDate(2000, 1, 1);
    QCoro::Task<std::optional<QDate>> picking = pickDay(caller,
        { .initial = today, .first = first, .last = std::max(first, today),
            .helpText = QStringLiteral("Date de remise des clés") });
    Q_UNUSED(unitLabel)
    const std::optional<QDate> day = co_await picking;
    if (!caller || !day)
        co_return false;

    QPointer<RealEstateUnitController> units = container.notifier(realEstateUnitControllerProvider);
    try {
        QCoro::Task<RealEstateUnit> delivering = units->deliver(unitId, QDateTime(*day, QTime(0, 0)));
        co_await delivering;
    } catch (...) {
        fail(std::current_exception());
        co_return false;
    }
    if (caller)
        SnackbarUtil::showSuccess(caller, QStringLiteral("Unité livrée avec succès."));
    if (onDelivered)
        onDelivered();
    co_return true;
}

} // namespace zantiro
