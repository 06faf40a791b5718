#pragma once

#include "core/state/provider_base.h"
#include "features/app_context/public/current_user.h"
#include "features/purchase/supplier_payment/domain/supplier_payment_list_rules.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class FlowLayout;
class ProviderContainer;
class SupplierPaymentFilterCard;
class SupplierPaymentListController;

// "Règlements fournisseurs": the company's supplier payments twenty at a time, newest first, from
// the list holder that outlives the page. The status, the days and the hiding of the cancelled
// reload at once; the search, a removed chip and the filter sheet only filter the rows loaded,
// and reach the server at the next load. Each row opens its payment, and offers what its status
// and the user's rights allow: edit, validate, cancel.
class SupplierPaymentPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTableWidth = 850;

    explicit SupplierPaymentPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~SupplierPaymentPage() override;

    const SupplierPaymentCriteria& criteria() const { return m_criteria; }
    int pageIndex() const { return m_pageIndex; }
    bool canCreate() const;
    bool canCancel() const;
    // The rows shown after the client's filtering, in the server's order.
    const QList<SupplierPayment>& shownPayments() const { return m_shown; }
    bool showsTable() const;

    SupplierPaymentFilterCard* filterCard() const { return m_card; }
    QPushButton* newButton() const { return m_new; }
    QToolButton* reloadButton() const { return m_reload; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QWidget* pager() const { return m_pager; }
    // The text in place of the rows ("Aucun …", "Erreur : …"); empty while rows or a load show.
    QString messageText() const;

    void reload();
    void reloadFromFirstPage();
    void goToPage(int index);
    // Narrow layouts: the sheet over the page; a result re-filters the rows, asking nothing.
    void openFilters();
    void openDetail(std::optional<qint64> paymentId, bool readonly = false);
    void validatePayment(const SupplierPayment& payment);
    void cancelPayment(const SupplierPayment& payment);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    void buildPager(QVBoxLayout* column);
    void setCriteria(SupplierPaymentCriteria criteria, bool load);
    void render();
    void renderRows();
    void renderPager();
    QWidget* actionsFor(const SupplierPayment& payment, QWidget* parent);
    void runAction(const SupplierPayment& payment, SupplierPaymentListRules::RowAction action);
    // Validates or cancels the payment once, whatever the network loses; the rows follow.
    QCoro::Task<> write(qint64 id, bool validating);
    QDate today() const;

    ProviderContainer& m_container;
    QPointer<SupplierPaymentListController> m_controller;
    CurrentUser m_user;
    SupplierPaymentCriteria m_criteria;
    int m_pageIndex = 0;
    QList<SupplierPayment> m_shown;
    bool m_tableShown = false;

    QPushButton* m_new = nullptr;
    QToolButton* m_reload = nullptr;
    SupplierPaymentFilterCard* m_card = nullptr;
    QWidget* m_chips = nullptr;
    FlowLayout* m_chipsFlow = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_loading = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_rowsHolder = nullptr;
    QWidget* m_rows = nullptr;
    QWidget* m_pager = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QLabel* m_pageLabel = nullptr;
    ProviderSubscription m_stateSubscription;
    ProviderSubscription m_userSubscription;
};

} // namespace zantiro
