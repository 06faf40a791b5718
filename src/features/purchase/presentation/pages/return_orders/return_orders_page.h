#pragma once

#include "core/state/provider_base.h"
#include "features/purchase/public/return_order.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class AppEmptyState;
class AppErrorState;
class AppLoadingState;
class ProviderContainer;
class ReturnOrdersController;

namespace ReturnOrderRowText {
// "Brouillon" for a return without number.
QString title(const ReturnOrder& order);
// The supplier ("-" without one), the day ("-" without a date) and the status as received.
QString subtitle(const ReturnOrder& order);
// Three decimals and " TND".
QString amount(const ReturnOrder& order);
} // namespace ReturnOrderRowText

// "Achats → Retours fournisseurs": the supplier returns ten at a time from the controller that
// outlives this page, searched by number or supplier; a row opens its return, "Nouveau retour"
// starts a free one or one from a validated receipt order.
class ReturnOrdersPage : public QWidget {
    Q_OBJECT

public:
    explicit ReturnOrdersPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~ReturnOrdersPage() override;

    QLineEdit* searchField() const { return m_search; }
    QToolButton* searchButton() const { return m_searchButton; }
    QToolButton* refreshButton() const { return m_refresh; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QPushButton* newReturnButton() const { return m_newReturn; }
    // The rows shown, in order.
    QList<QWidget*> rows() const;

    void openReturn(qint64 id);
    void openNewReturnMenu();

private:
    void render();
    void renderList();
    void applyUser();
    void runSearch();
    void reload();

    ProviderContainer& m_container;
    QPointer<ReturnOrdersController> m_controller;
    QStackedWidget* m_body = nullptr;
    AppLoadingState* m_loading = nullptr;
    AppErrorState* m_error = nullptr;
    QWidget* m_data = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_searchButton = nullptr;
    QToolButton* m_refresh = nullptr;
    QStackedWidget* m_listArea = nullptr;
    AppEmptyState* m_empty = nullptr;
    QWidget* m_rowsBox = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QWidget* m_pager = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_newReturn = nullptr;
    ProviderSubscription m_userSubscription;
};

} // namespace zantiro
