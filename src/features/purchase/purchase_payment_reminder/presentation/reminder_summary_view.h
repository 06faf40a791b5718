#pragma once

#include "core/state/async_value.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder.h"

#include <QList>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLabel;
class QProgressBar;

namespace zantiro {

class KpiCard;

// The five summary cards of the schedule, all of one width, a given number a row; a thin bar
// while they load and a pale red box when they could not be read.
class ReminderSummaryView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGap = 12;

    explicit ReminderSummaryView(QWidget* parent = nullptr);

    void showSummary(const AsyncValue<PurchasePaymentReminderSummary>& summary);
    void setColumns(int columns);

    const QList<KpiCard*>& cards() const { return m_cards; }
    QLabel* errorBox() const { return m_error; }
    QProgressBar* progressBar() const { return m_progress; }

private:
    void placeCards();

    QProgressBar* m_progress = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QList<KpiCard*> m_cards;
    std::optional<PurchasePaymentReminderSummary> m_shown;
    int m_columns = 1;
};

} // namespace zantiro
