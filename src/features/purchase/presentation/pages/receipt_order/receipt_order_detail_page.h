#pragma once

#include "core/network/write_intent.h"
#include "core/state/provider_base.h"
#include "features/purchase/domain/receipt_order/receipt_order_editor_state.h"
#include "features/purchase/public/achat.h"
#include "features/purchase/public/order.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class AchatController;
class Clock;
class AttachmentsSection;
class HeaderCard;
class HistoricalRegularizationCard;
class ProviderContainer;
class PurchaseQuickAddPanel;
class ReceiptOrderDetailScaffold;
class ReceiptOrderDocuments;
class ReceiptOrderLineReadonlyRow;
class ReceiptOrderLinesView;
class ReceiptOrderTitleChips;
class ReceiptOrderSaveChain;
class ScheduledCall;
class Scheduler;
struct HeaderCardValues;
struct QuickAddRequest;
struct ReceiptFigures;

struct ReceiptOrderDetailPageParams {
    std::optional<qint64> id; // none: a new receipt order
    // Called after each successful save, validation, correction, payment or regularisation.
    std::function<void()> onSaved {};
    // Opens a validated receipt order to correct it.
    bool correctionFromValidated = false;
    // The purchase order a new receipt order is filled from, as just read from the server.
    std::optional<Order> fromOrder {};
    // After a validation, back to the navigator's first page instead of closing only itself.
    bool popToFirstAfterValidation = false;
};

// The receipt-order editor: header, keyboard line entry, lines and totals on the purchase
// editors' frame. A draft is saved silently 1500 ms after the last change, by hand (Ctrl+S) or
// before a validation (Ctrl+Enter); all of these go through one chain, so a new document is
// created once. Validated and cancelled documents are read-only; a correction sends a new BE.
class ReceiptOrderDetailPage final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kAutosaveMs = 1500;
    static constexpr int kScrollMs = 250;
    static constexpr int kPrefetchPageSize = 50;

    ReceiptOrderDetailPage(
        ProviderContainer& container, ReceiptOrderDetailPageParams params, QWidget* parent = nullptr);
    ~ReceiptOrderDetailPage() override;

    const ReceiptOrderDetailPageParams& params() const { return m_params; }
    QString title() const;

    bool isLoading() const { return m_loading; }
    bool isReadonly() const;
    bool isSaving() const { return m_saving; }
    bool isServerMode() const;
    std::optional<qint64> currentId() const;
    const std::optional<Achat>& receiptOrder() const { return m_state.receiptOrder(); }
    const QList<ReceiptOrderLine>& lines() const { return m_state.lines(); }
    const QList<PurchasePaymentModel>& legacyPayments() const { return m_state.legacyPayments(); }
    bool applyStamp() const { return m_state.applyStamp(); }
    double stampAmount() const { return m_state.stampAmount(); }
    bool withholdingEnabled() const { return m_state.withholdingEnabled(); }
    bool fournisseurLocked() const { return m_state.fournisseurLocked(); }
    bool depotLocked() const { return m_state.depotLocked(); }
    const std::optional<QString>& selectedLineKey() const { return m_state.selectedLineKey(); }
    const std::optional<QString>& lastTouchedLineKey() const { return m_state.lastTouchedLineKey(); }
    const std::optional<QDateTime>& draftSavedAt() const { return m_draftSavedAt; }
    int scrollRequests() const { return m_scrollRequestSeq; }
    int scrollsDone() const { return m_scrollsDone; }
    const std::shared_ptr<HeaderCardValues>& values() const { return m_state.values(); }
    ReceiptFigures figures() const;
    // The server said the order already holds a historical payment, to regularise.
    bool historicalRegularizationEligible() const;
    // The document a save would send now, with that id.
    Achat documentToSend(std::optional<qint64> id) const;

    ReceiptOrderDetailScaffold* scaffold() const { return m_scaffold; }
    HeaderCard* header() const { return m_header; }
    PurchaseQuickAddPanel* quickAddPanel() const { return m_panel; }
    QList<ReceiptOrderLineReadonlyRow*> rows() const;
    QList<QLabel*> chips() const;
    QToolButton* returnButton() const;
    AttachmentsSection* attachments() const;
    QWidget* scanButton() const;

    void addOrReplaceLine(const QuickAddRequest& request);
    void removeLine(int index);
    void selectLine(int index);
    void clearLineSelection();
    void addLine();
    void scheduleAutosave();
    void saveDraft();
    void validate();
    void openSupplierPayment();
    void openReturnFromReceipt();
    void scanWithPhone();

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    // A line was scrolled into view (after the latest request's frame).
    void scrolledToLine(const QString& key);

private:
    void openAsNew();
    void prefetchSingleSupplier();
    void prefetchSingleWarehouse();
    void load();
    QCoro::Task<> loadReceiptOrder();
    // Validates the saved draft once, whatever the network loses: the document validated, as the
    // server holds it, or the failure thrown. A refusal as done whose re-read shows the document
    // validated by this page's earlier attempt counts as done.
    QCoro::Task<Achat> postOnce(qint64 id);
    QCoro::Task<bool> correctOnce();
    void showLoaded(const Achat& order);
    void followFiscalSettings();
    void refresh();
    void refreshHeaderBlock();
    void refreshRows();
    void refreshTotals();
    void refreshChips();
    bool validateFormForSave();
    QCoro::Task<bool> saveDraftSilent();
    void cancelAutosave();
    void autosaveNow();
    QCoro::Task<> validateNow();
    // A draft's save refused as done while the validation is unknown: read validated, the page
    // shows the BE as stored and names what was typed since; else the refusal is said.
    QCoro::Task<> settleValidation(std::exception_ptr refusal);
    QCoro::Task<bool> validateInPlace();
    void pushPayment();
    void endPayment();
    QCoro::Task<> reloadAndNotify();
    QCoro::Task<> scanNow();
    void scrollToLine(const QString& key);
    // Takes this page off the stack; only while it is the one shown.
    // The BE's validation is in the user's unconfirmed writes, its outcome unknown.
    bool validationUnknown() const;
    void closePage(bool toFirst);

    ProviderContainer& m_container;
    ReceiptOrderDetailPageParams m_params;
    QPointer<AchatController> m_controller;
    Scheduler& m_scheduler;
    const Clock& m_clock;
    std::unique_ptr<ReceiptOrderSaveChain> m_chain;
    // The BE the correction goes to: the one opened, or the one an earlier correction made.
    std::optional<qint64> m_correctedId;
    ReceiptOrderEditorState m_state;
    bool m_loading = true;
    bool m_loadFailed = false;
    bool m_stampDefaultsApplied = false;
    bool m_stampDefaultsPending = false;
    bool m_saving = false;
    // Said once that a change typed while the validation is unknown is kept unsent.
    bool m_editHeldSaid = false;
    bool m_openingPayment = false;
    bool m_closing = false;
    int m_scrollRequestSeq = 0;
    int m_scrollsDone = 0;
    std::shared_ptr<ScheduledCall> m_autosaveTimer;
    std::optional<QDateTime> m_draftSavedAt;
    ProviderSubscription m_fiscalSubscription;
    ProviderSubscription m_userSubscription;
    bool m_isRoot = false;
    bool m_canPay = false; // "SUPPLIER_PAYMENT_CREATE"

    ReceiptOrderDetailScaffold* m_scaffold = nullptr;
    HeaderCard* m_header = nullptr;
    PurchaseQuickAddPanel* m_panel = nullptr;
    QWidget* m_headerBlock = nullptr;
    ReceiptOrderDocuments* m_documents = nullptr; // what follows the header card
    QPointer<HistoricalRegularizationCard> m_regularization;
    ReceiptOrderLinesView* m_rowsView = nullptr;
    ReceiptOrderTitleChips* m_titleChips = nullptr;
};

} // namespace zantiro
