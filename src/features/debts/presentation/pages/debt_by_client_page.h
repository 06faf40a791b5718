#pragma once

#include "core/layout/app_layout_mode.h"
#include "core/state/provider_container.h"
#include "features/debts/public/debt.h"

#include <QList>
#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
QT_END_NAMESPACE

namespace zantiro {

class LayoutModeArea;
class DebtPagingFooter;
class DebtSumPills;
class DebtSummaryController;
class ScheduledCall;
class Scheduler;

// Who owes: one line per customer with open or partly paid debts, the list's totals, a search by
// name or id and paging over the loaded list; a line opens the customer's debts.
class DebtByClientPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFirstPageSize = 20;

    // pushed: opened above another page, with a way back; else a page of the shell.
    DebtByClientPage(ProviderContainer& container, bool pushed, QWidget* parent = nullptr);
    ~DebtByClientPage() override;

    int pageIndex() const { return m_page; }
    int pageSize() const { return m_pageSize; }
    // The customers of the page shown.
    QList<ClientDebtSummary> shownSummaries() const;

    // 1 for an empty list, else the pages the size needs.
    static int pageCount(qsizetype count, int size);

private:
    void load();
    void redraw();
    QWidget* buildList(AppLayoutMode mode);
    QWidget* buildTable(const QList<ClientDebtSummary>& shown);
    QWidget* buildCard(const ClientDebtSummary& summary, AppLayoutMode mode);
    void open(const ClientDebtSummary& summary);
    void searchChanged();
    QList<ClientDebtSummary> summaries() const;

    ProviderContainer& m_container;
    Scheduler& m_scheduler;
    DebtSummaryController* m_controller;
    int m_page = 0;
    int m_pageSize = kFirstPageSize;
    std::shared_ptr<ScheduledCall> m_searchTimer;

    QLineEdit* m_search;
    QLabel* m_count;
    DebtSumPills* m_pills;
    LayoutModeArea* m_list;
    DebtPagingFooter* m_footer;
    std::unique_ptr<ProviderSubscription> m_subscription;
};

} // namespace zantiro
