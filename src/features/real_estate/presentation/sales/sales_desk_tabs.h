#pragma once

#include "core/state/async_value.h"
#include "core/state/provider_base.h"
#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/domain/real_estate_unit.h"
#include "features/real_estate/presentation/sales/sales_list_tab.h"

#include <QCoroTask>
#include <QFrame>
#include <QScrollArea>
#include <QSet>

#include <functional>
#include <memory>

class QLabel;
class QHBoxLayout;
class QTimer;
class QVBoxLayout;

namespace zantiro {

class ProviderContainer;
class RealEstateReservationController;

// The project's units: reserve, deliver, edit, delete.
class SalesUnitsTab final : public SalesListTab {
    Q_OBJECT

public:
    // onChanged reloads the sheet's overview after a delivery.
    SalesUnitsTab(ProviderContainer& container, qint64 projectId, std::function<void()> onChanged,
        QWidget* parent = nullptr);

    QCoro::Task<> reserve(RealEstateUnit unit);
    QCoro::Task<> deliver(RealEstateUnit unit);
    QCoro::Task<> openUnit(RealEstateUnit unit);
    void confirmDelete(const RealEstateUnit& unit);

private:
    void showState();
    QCoro::Task<> deleteNow(qint64 unitId);

    ProviderContainer& m_container;
    qint64 m_projectId;
    std::function<void()> m_onChanged;
    ProviderSubscription m_subscription;
};

// The project's sale contracts, and "Nouveau contrat".
class SalesContractsTab final : public SalesListTab {
    Q_OBJECT

public:
    SalesContractsTab(
        ProviderContainer& container, qint64 projectId, QString projectName, QWidget* parent = nullptr);

    void openAddContract();
    void openContract(const RealEstateClientContract& contract);

private:
    void showState();

    ProviderContainer& m_container;
    qint64 m_projectId;
    QString m_projectName;
    ProviderSubscription m_subscription;
};

// The reservations still open: confirm or cancel, then the units again.
class SalesReservationsTab final : public SalesListTab {
    Q_OBJECT

public:
    SalesReservationsTab(ProviderContainer& container, qint64 projectId, QWidget* parent = nullptr);

    QCoro::Task<> confirm(qint64 reservationId);
    void cancel(qint64 reservationId);

private:
    void showState();
    QCoro::Task<> cancelNow(qint64 reservationId);
    // Confirms or cancels through the controller under the press's key (kept while its outcome is
    // unknown), reads a lost answer back, loads the units again, then says how it went.
    QCoro::Task<> settle(qint64 reservationId,
        QCoro::Task<RealEstateReservation> (RealEstateReservationController::*change)(qint64, IdempotencyKey),
        QString target, QString success);

    ProviderContainer& m_container;
    qint64 m_projectId;
    ProviderSubscription m_subscription;
    // The reservations whose confirmation or cancellation is on its way: a second press waits for
    // its answer instead of sending a second write.
    QSet<qint64> m_moving;
};

// Every instalment of the project's contracts by due date; the sheet holds the load.
class SalesPaymentsTab final : public SalesListTab {
    Q_OBJECT

public:
    explicit SalesPaymentsTab(QWidget* parent = nullptr);

    void showSchedule(const AsyncValue<QList<RealEstatePaymentSchedule>>& schedule);

signals:
    // The refresh button or F5.
    void refreshRequested();
};

} // namespace zantiro
