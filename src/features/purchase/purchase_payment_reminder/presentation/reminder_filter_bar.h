#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;
class QToolButton;

namespace zantiro {

class PurchasePaymentReminderController;
struct PurchasePaymentReminderState;

// The schedule's filters, wrapping onto more rows when the width runs out: the payment type and
// status drop-downs, the quick filters "Échéance aujourd’hui" and "En retard" (one excludes the
// other), "Afficher les finalisés", "Réinitialiser" and the refresh button. Each control calls the
// holder; showFilters() writes the holder's filters back without calling it.
class ReminderFilterBar : public QWidget {
    Q_OBJECT

public:
    ReminderFilterBar(PurchasePaymentReminderController* controller, QWidget* parent = nullptr);

    void showFilters(const PurchasePaymentReminderState& state);

    QComboBox* paymentTypeBox() const { return m_type; }
    QComboBox* statusBox() const { return m_status; }
    QPushButton* dueTodayChip() const { return m_dueToday; }
    QPushButton* overdueChip() const { return m_overdue; }
    QPushButton* finalizedChip() const { return m_finalized; }
    QPushButton* resetChip() const { return m_reset; }
    QToolButton* refreshButton() const { return m_refresh; }

private:
    QComboBox* m_type = nullptr;
    QComboBox* m_status = nullptr;
    QPushButton* m_dueToday = nullptr;
    QPushButton* m_overdue = nullptr;
    QPushButton* m_finalized = nullptr;
    QPushButton* m_reset = nullptr;
    QToolButton* m_refresh = nullptr;
};

} // namespace zantiro
