#pragma once

#include "core/state/async_value.h"
#include "core/state/provider_base.h"
#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/domain/real_estate_unit.h"

#include <QCoroTask>
#include <QFrame>
#include <QScrollArea>

#include <functional>

class QLabel;
class QHBoxLayout;
class QTimer;
class QVBoxLayout;

namespace zantiro {

class ProviderContainer;
class RealEstateReservationController;

// A row card: title, subtitle and what trails it. A click is a tap; holding the button down (or the
// context menu, or Delete) is a long press; Enter taps from the keyboard.
class SalesTile final : public QFrame {
    Q_OBJECT

public:
    SalesTile(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    void addTrailing(QWidget* widget);
    void setTappable(bool tappable);

signals:
    void tapped();
    void longPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
    QHBoxLayout* m_trailing;
    QTimer* m_hold;
    bool m_held = false;
    bool m_tappable = false;
};

// A scrolling column of rows, or the centred progress, error or empty text instead.
class SalesListTab : public QScrollArea {
    Q_OBJECT

public:
    explicit SalesListTab(QWidget* parent = nullptr);

    // The rows shown, in order.
    QList<SalesTile*> tiles() const;
    // The error or empty text shown; empty while rows or the progress show.
    QString messageText() const;
    bool isLoadingShown() const;

protected:
    void showLoading();
    void showMessage(const QString& text, bool grey, QWidget* above = nullptr);
    void showRows(const QList<SalesTile*>& rows, QWidget* above = nullptr);
    // A fresh content widget with the column every state draws in.
    QVBoxLayout* freshColumn(QWidget* above);

private:
    int m_keptScroll = 0;
};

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

    QCoro::Task<> openAddContract();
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
    // Confirms or cancels through the controller, loads the units again, then says how it went.
    QCoro::Task<> settle(qint64 reservationId,
        QCoro::Task<RealEstateReservation> (RealEstateReservationController::*change)(qint64),
        QString success);

    ProviderContainer& m_container;
    qint64 m_projectId;
    ProviderSubscription m_subscription;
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
