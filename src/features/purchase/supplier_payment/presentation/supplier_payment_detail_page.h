#pragma once

#include "core/state/provider_base.h"
#include "features/purchase/supplier_payment/domain/supplier_payment_editor_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace zantiro {

class FlowLayout;
class PageAppBar;
class ProviderContainer;
class SupplierBalanceCard;
class SupplierPaymentAllocationView;
class SupplierPaymentLinesView;
class SupplierPaymentRepository;
class SupplierPaymentSaves;
struct SupplierPaymentSave;
class SupplierPaymentSummaryCard;
struct Fournisseur;
template <class T> class SearchablePicker;

struct SupplierPaymentDetailPageParams {
    std::optional<qint64> paymentId; // none: a new payment
    bool readOnly = false;
    qint64 supplierId = 0;
    std::optional<QString> supplierName; // none: "Fournisseur #" and the id stand for it
    std::optional<qint64> receiptOrderId;
    double prefillAmount = 0; // what the receipt order still owes
    // The payment targets that one receipt order: one cash line of the amount, allocated to it.
    bool targetsReceiptOrder = false;
    std::optional<QString> receiptOrderNumber;
    // How the page closed: true once a payment was saved (draft or validated), false otherwise.
    std::function<void(bool saved)> onClosed;
};

// The editor of one supplier payment: the supplier, the payment lines and their allocation to the
// supplier's open receipt orders, saved as a draft or validated at once. Read-only from "Voir";
// opened for one receipt order, it starts with a cash line of what that order owes.
class SupplierPaymentDetailPage : public QWidget {
    Q_OBJECT

public:
    SupplierPaymentDetailPage(
        ProviderContainer& container, SupplierPaymentDetailPageParams params, QWidget* parent = nullptr);
    ~SupplierPaymentDetailPage() override;

    const SupplierPaymentDetailPageParams& params() const { return m_params; }
    static QString titleFor(const SupplierPaymentDetailPageParams& params);
    QString title() const;
    QString supplierLabel() const { return m_state.supplierName(); }
    const SupplierPaymentEditorState& state() const { return m_state; }
    bool isTargeted() const;
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }

    // Leaves the page with that outcome, asking nothing.
    void finish(bool saved);
    // A back navigation: true when the page may go at once; otherwise it asks first.
    bool requestLeave();

    void openPaymentLineDialog();
    void deletePaymentLine(int index);
    void chooseSupplier(const Fournisseur& supplier);
    void setAutoAllocate(bool enabled);
    void saveDraft();
    void saveAndValidate();

    QLineEdit* noteField() const { return m_note; }
    SearchablePicker<Fournisseur>* supplierPicker() const { return m_supplier; }
    QPushButton* addLineButton() const { return m_addLine; }
    QPushButton* draftButton() const { return m_draft; }
    QPushButton* validateButton() const { return m_validate; }
    QCheckBox* autoAllocateBox() const;
    SupplierBalanceCard* balanceCard() const { return m_balance; }
    // The amount input of one line on one receipt order, while it is shown.
    QLineEdit* allocationInput(const QString& lineKey, qint64 receiptOrderId) const;
    QStringList summaryTexts() const; // the title, then the chips
    QStringList footerTexts() const;
    QStringList lineTexts() const; // one text per line tile, its chips joined by " | "
    QString allocationAreaText() const; // every text the allocation area shows, line by line
    QString targetCardText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildFooter();
    void refresh();
    void refreshTargetCard();
    void refreshSummary();
    void refreshLines();
    void refreshFooter();
    void refreshAllocation();
    void runAutoAllocate();
    void showBalanceFor(std::optional<qint64> supplierId);
    void loadOpenReceiptOrders();
    void loadDetail();
    void prefillFromReceiptOrder();
    // Over a write still unconfirmed, the form shows the body that write sent.
    void resumeUnconfirmed();
    void askAdvance(std::function<void()> onYes);
    QCoro::Task<> runSave(bool validate);
    // The steps of a save; each false when it stopped the save (said in a message).
    QCoro::Task<bool> settleValidation(std::shared_ptr<SupplierPaymentRepository> repository,
        const SupplierPaymentRequestModel& request, bool* finished);
    QCoro::Task<bool> cancelReplaced(std::shared_ptr<SupplierPaymentRepository> repository);
    QCoro::Task<bool> createDraft(
        std::shared_ptr<SupplierPaymentRepository> repository, const SupplierPaymentRequestModel& request);
    void stopSaving(const QString& words);
    QList<OpenReceiptOrder> openOrders() const;
    std::optional<OpenReceiptOrder> targetedOrder() const;

    ProviderContainer& m_container;
    SupplierPaymentDetailPageParams m_params;
    SupplierPaymentEditorState m_state;
    std::optional<SupplierPayment> m_payment;
    bool m_loading = false;
    bool m_saving = false;
    bool m_reported = false;
    bool m_guarded = false;
    // What this editor's save has done, shared with an editor opened again on the same payment
    // while a write of it is unconfirmed.
    std::shared_ptr<SupplierPaymentSaves> m_saves;
    QString m_subject;
    std::shared_ptr<SupplierPaymentSave> m_save;

    PageAppBar* m_appBar = nullptr;
    QWidget* m_targetCard = nullptr;
    QLabel* m_targetText = nullptr;
    QScrollArea* m_scroll = nullptr;
    SearchablePicker<Fournisseur>* m_supplier = nullptr;
    QLineEdit* m_note = nullptr;
    QVBoxLayout* m_balanceSlot = nullptr;
    SupplierBalanceCard* m_balance = nullptr;
    std::optional<qint64> m_balanceFor;
    SupplierPaymentSummaryCard* m_summary = nullptr;
    QPushButton* m_addLine = nullptr;
    SupplierPaymentLinesView* m_lineTiles = nullptr;
    SupplierPaymentAllocationView* m_allocation = nullptr;
    FlowLayout* m_footerChips = nullptr;
    QPushButton* m_draft = nullptr;
    QPushButton* m_validate = nullptr;
    QWidget* m_overlay = nullptr;
    ProviderSubscription m_ordersSubscription;
};

} // namespace zantiro
