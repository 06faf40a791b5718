#pragma once

#include "common/paging/paginated_response.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/state/async_value.h"
#include "core/state/provider_base.h"
#include "core/state/providers.h"
#include "features/real_estate/domain/real_estate_site_costs.h"

#include <QColor>
#include <QCoroTask>
#include <QFrame>
#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class ProviderContainer;

// The payments allocated to one service expense, keyed by (expense id, project id). Released as
// soon as nobody watches it, so each opening of a history asks the server again.
struct ServiceExpensePaymentsKey {
    qint64 expenseId = 0;
    qint64 projectId = 0;
    bool operator==(const ServiceExpensePaymentsKey&) const = default;
};
inline size_t qHash(const ServiceExpensePaymentsKey& key, size_t seed = 0) noexcept
{
    return ::qHashMulti(seed, key.expenseId, key.projectId);
}
extern const FutureProviderFamily<QList<ServiceExpensePaymentHistoryEntry>, ServiceExpensePaymentsKey>
    serviceExpensePaymentHistoryProvider;

// "Payé" once the validated payments reach the amount (within the tolerance), else the coverage.
QString serviceExpenseCoverageText(const RealEstateProjectServiceExpense& expense);
QColor serviceExpenseCoverageColor(const RealEstateProjectServiceExpense& expense);
QColor serviceExpenseStatusColor(const QString& status);
// One history line: date or "—", amount, type, status and the payment's code in brackets.
QString serviceExpensePaymentLine(const ServiceExpensePaymentHistoryEntry& entry);
// The sheet's second line of an allocation: date, lines, total cost and the person in charge.
QString stockAllocationSubtitle(const RealEstateStockAllocation& allocation);

// An expense's payment history, collapsed at first; watched only while open.
class ServiceExpensePaymentHistorySection : public QWidget {
    Q_OBJECT

public:
    ServiceExpensePaymentHistorySection(ProviderContainer& container, RealEstateProjectServiceExpense expense,
        bool expanded = false, QWidget* parent = nullptr);
    ~ServiceExpensePaymentHistorySection() override;

    QPushButton* toggle() const { return m_toggle; }
    bool isExpanded() const { return m_subscription != nullptr; }
    // The lines shown (or the loading, empty or error text).
    QStringList lines() const;

signals:
    void expandedChanged(bool expanded);

private:
    void setExpanded(bool expanded);
    void clearBody();

    ProviderContainer& m_container;
    RealEstateProjectServiceExpense m_expense;
    QPushButton* m_toggle = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyColumn = nullptr;
    std::unique_ptr<ProviderSubscription> m_subscription;
};

// One service expense on the sheet: status and its menu, figures, coverage, payment entry, history.
class ServiceExpenseTile : public QFrame {
    Q_OBJECT

public:
    ServiceExpenseTile(ProviderContainer& container, RealEstateProjectServiceExpense expense,
        std::function<void()> onChanged, bool historyOpen = false, QWidget* parent = nullptr);

    const RealEstateProjectServiceExpense& expense() const { return m_expense; }
    ServiceExpensePaymentHistorySection* history() const { return m_history; }
    QCoro::Task<> changeStatus(QString target);
    QCoro::Task<> openPaymentDialog();

private:
    ProviderContainer& m_container;
    RealEstateProjectServiceExpense m_expense;
    std::function<void()> m_onChanged;
    ServiceExpensePaymentHistorySection* m_history = nullptr;
    // The expense's status changes, for the session: the tiles are built anew at each reload.
    UnconfirmedWrites m_writes;
};

} // namespace zantiro
