#pragma once

#include "common/paging/paginated_response.h"
#include "core/async/widget_task.h"
#include "core/layout/app_layout_mode.h"
#include "features/debts/public/debt.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <exception>
#include <memory>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
QT_END_NAMESPACE

namespace zantiro {

class LayoutModeArea;
class DebtPagingFooter;
class DebtSumPills;
class ProviderContainer;
class ScheduledCall;
class Scheduler;

// One customer's open and partly paid debts, a page at a time from the server, with their sums, a
// search by sale code over the page received and a sort by sale date; pays one debt, shows its
// payments, or collects one amount the server spreads over all of the customer's debts.
class DebtClientDetailPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFirstPageSize = 20;

    DebtClientDetailPage(ProviderContainer& container, qint64 customerId, const QString& customerName,
        QWidget* parent = nullptr);
    ~DebtClientDetailPage() override;

    const QList<Debt>& shownDebts() const { return m_debts; }
    int pageIndex() const { return m_page; }
    bool isLoading() const { return m_loading; }
    bool newestFirst() const { return m_newestFirst; }

    // Sale dates, the order asked; undated debts go first oldest first and last newest first.
    static void sortBySaleDate(QList<Debt>& debts, bool newestFirst);

private:
    void load();
    void loaded(const PaginatedResponse<Debt>& page);
    void failedToLoad(const std::exception_ptr& error);
    void redraw();
    QWidget* buildList(AppLayoutMode mode);
    QWidget* buildTable();
    QWidget* buildCard(const Debt& debt, AppLayoutMode mode);
    void pay(const Debt& debt);
    void showHistory(const Debt& debt);
    void collect();
    void toggleSort();
    void searchChanged();

    ProviderContainer& m_container;
    Scheduler& m_scheduler;
    qint64 m_customerId;
    QString m_customerName;

    int m_page = 0;
    int m_pageSize = kFirstPageSize;
    bool m_newestFirst = true;
    bool m_loading = true;
    std::exception_ptr m_error;
    QList<Debt> m_debts;
    int m_totalPages = 1;
    qint64 m_totalElements = 0;
    double m_sumTotal = 0;
    double m_sumPaid = 0;
    double m_sumRemaining = 0;

    LatestAnswer m_loads;
    LatestAnswer m_summary;
    std::shared_ptr<ScheduledCall> m_searchTimer;

    QToolButton* m_walletAction;
    QLineEdit* m_search;
    QLabel* m_count;
    QToolButton* m_sort;
    DebtSumPills* m_pills;
    QPushButton* m_collect;
    QProgressBar* m_progress;
    LayoutModeArea* m_list;
    DebtPagingFooter* m_footer;
};

} // namespace zantiro
