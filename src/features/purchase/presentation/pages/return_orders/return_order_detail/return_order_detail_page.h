#pragma once

#include "core/network/write_intent.h"
#include "core/state/provider_base.h"
#include "features/purchase/domain/return_order/return_order_editing.h"
#include "features/purchase/presentation/pages/return_orders/return_page.h"
#include "features/purchase/public/return_order.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <exception>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace zantiro {

class AppErrorState;
class BusyButton;
class ArticleController;
class PageAppBar;
class ProviderContainer;
class ReturnHeaderCard;
class ReturnLineTile;
class ReturnLinesColumnHeader;
class ReturnOrdersController;
class ReturnTotalsBar;

struct ReturnOrderDetailPageParams {
    std::optional<qint64> returnOrderId; // none: a new free return
    ReturnPageClosed onClosed;
};

// The supplier return editor: a free return written line by line (supplier, warehouse, articles),
// saved as a draft, validated, and a validated one cancelled. A return built from a receipt order
// keeps that order's supplier and warehouse, so it shows no picker. Its totals are counted here
// from the lines. Saving, validating and cancelling run one at a time: the three actions are off
// while one is on its way. The page closes with true after a validation, and once it saved
// anything the list hears true however it closes.
class ReturnOrderDetailPage final : public ReturnPage {
    Q_OBJECT

public:
    ReturnOrderDetailPage(
        ProviderContainer& container, ReturnOrderDetailPageParams params, QWidget* parent = nullptr);
    ~ReturnOrderDetailPage() override;

    // The id it was opened with.
    std::optional<qint64> returnOrderId() const { return m_openedId; }
    bool isLoading() const { return m_loading; }
    bool isBusy() const;
    const std::optional<ReturnOrder>& loadedReturn() const { return m_loaded; }
    QList<ReturnOrderLine> lines() const;
    ReturnEditorActions actions() const;

    PageAppBar* appBar() const { return m_bar; }
    ReturnHeaderCard* header() const { return m_header; }
    QList<ReturnLineTile*> rows() const { return m_rows; }
    ReturnLinesColumnHeader* columnHeader() const { return m_columnHeader; }
    QLabel* emptyLinesLabel() const { return m_noLines; }
    QPushButton* addLineButton() const { return m_addLine; }
    BusyButton* cancelReturnButton() const { return m_cancel; }
    ReturnTotalsBar* totalsBar() const { return m_totals; }
    AppErrorState* loadError() const { return m_error; }
    // The stack's page shown: loading, the form or the load failure.
    QWidget* shownView() const;

    void addLine();
    void saveDraft();
    void validateReturn();
    void cancelReturn();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Busy { none, saving, validating, cancelling };

    QWidget* buildForm();
    QWidget* buildLinesCard();
    void load();
    void showLoaded(const ReturnOrder& order);
    void showLoadFailure(const std::exception_ptr& error);
    void applyState();
    void applyWidth();
    void refreshTotals();
    ReturnLineTile* appendTile(const ReturnOrderLine& line, bool editable);
    void removeTile(ReturnLineTile* tile);
    void relayRows();
    bool checkParties();
    ReturnOrder bodyToSend() const;
    // The draft saved: created once under its intent, else replaced.
    QCoro::Task<ReturnOrder> sendSave();
    QCoro::Task<ReturnOrder> sendUpdate(qint64 id, ReturnOrder body);
    // The return validated, or cancelled, once; the record as the server holds it, else the failure.
    QCoro::Task<ReturnOrder> validateOnce(qint64 id);
    QCoro::Task<ReturnOrder> cancelOnce(qint64 id, std::optional<QString> reason);
    void takeSaved(const ReturnOrder& saved);
    void setBusy(Busy busy);
    void validateNow();
    void cancelNow(const QString& reason);
    // An unknown outcome in words ending with `unconfirmed`; anything else, `prefix` and the words.
    void showFailure(const std::exception_ptr& error, const QString& prefix,
        const QString& unconfirmed = QStringLiteral("Le bon de retour n'est pas confirmé"));

    ProviderContainer& m_container;
    QPointer<ReturnOrdersController> m_controller;
    ArticleController& m_articles;
    std::optional<qint64> m_openedId;
    std::optional<ReturnOrder> m_loaded;
    bool m_loading = false;
    Busy m_busy = Busy::none;
    bool m_compactRows = false;

    PageAppBar* m_bar = nullptr;
    BusyButton* m_cancel = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_loadingView = nullptr;
    QWidget* m_form = nullptr;
    AppErrorState* m_error = nullptr;
    ReturnHeaderCard* m_header = nullptr;
    QPushButton* m_addLine = nullptr;
    QLabel* m_noLines = nullptr;
    QScrollArea* m_table = nullptr;
    ReturnLinesColumnHeader* m_columnHeader = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    QList<ReturnLineTile*> m_rows;
    ReturnTotalsBar* m_totals = nullptr;
    ProviderSubscription m_userSubscription;
};

} // namespace zantiro
