#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "core/state/provider_container.h"
#include "features/debts/public/debt.h"

#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
class QLabel;
class QStackedLayout;
QT_END_NAMESPACE

namespace zantiro {

class DebtController;

// The customers' debts one by one under the status and customer filters, each payable. While the
// list's controller loads the page is a progress circle; after a failure, its text and "Réessayer".
class DebtPage : public QWidget {
    Q_OBJECT

public:
    explicit DebtPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~DebtPage() override;

    // Null until the controller first has its page.
    GenericListPage<Debt>* list() const { return m_list; }

    // The cells of a row: customer, sale, the three amounts, the status and the due date.
    static QList<GenericListCell> rowCells(const Debt& debt);

private:
    void showState();
    void refresh();
    void pay(const Debt& debt);
    void bumpReloadTrigger();
    GenericListPage<Debt>::Params params();

    ProviderContainer& m_container;
    DebtController* m_controller;
    QStackedLayout* m_stack;
    QWidget* m_loading;
    QWidget* m_failure;
    QLabel* m_failureText;
    QWidget* m_content;
    GenericListPage<Debt>* m_list = nullptr;
    std::unique_ptr<ProviderSubscription> m_stateSubscription;
    std::unique_ptr<ProviderSubscription> m_reloadSubscription;
};

} // namespace zantiro
