#pragma once

#include "features/purchase/supplier_payment/public/supplier_payment.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace zantiro {

// Amounts by receipt-order id, in the order they were first recorded.
class AmountsByOrder {
public:
    bool isEmpty() const { return m_items.isEmpty(); }
    bool contains(qint64 id) const;
    double value(qint64 id) const; // 0 when absent
    // Replaces the amount in place, or appends it.
    void set(qint64 id, double amount);
    void remove(qint64 id);
    double sum() const;
    const QList<std::pair<qint64, double>>& items() const { return m_items; }

private:
    QList<std::pair<qint64, double>> m_items;
};

// What the supplier-payment editor holds while the operator works: the supplier, the lines with
// their keys, each line's share of the open receipt orders, and the allocations of a loaded payment
// that belong to no line. Every amount is kept to 3 decimals. No widgets: the page draws it.
class SupplierPaymentEditorState {
public:
    enum class RowStatus { solde, partiel, nonAffecte };
    struct Row {
        double current = 0; // this line's amount on the order
        double available = 0; // what the other lines and the history leave
        double cap = 0; // the most this line may take
        RowStatus status = RowStatus::nonAffecte;
    };

    SupplierPaymentEditorState(bool readOnly, std::optional<qint64> targetedReceiptOrderId);

    bool readOnly() const { return m_readOnly; }
    std::optional<qint64> targetedReceiptOrderId() const { return m_targeted; }

    std::optional<qint64> supplierId() const { return m_supplierId; }
    QString supplierName() const { return m_supplierName; }
    // A supplier without a name reads "Fournisseur #" and its id.
    void setSupplier(std::optional<qint64> id, const std::optional<QString>& name);
    // The operator chose another supplier: lines and every allocation go.
    void chooseSupplier(std::optional<qint64> id, const std::optional<QString>& name);

    const QList<SupplierPaymentLineRequestModel>& lines() const { return m_lines; }
    const AmountsByOrder& historical() const { return m_historical; }
    // The line's allocations; empty for a key without any.
    AmountsByOrder allocationsOf(const QString& lineKey) const;
    bool hasAllocationEntry(const QString& lineKey) const;

    bool autoAllocateEnabled() const { return m_autoAllocate; }
    void setAutoAllocateEnabled(bool enabled) { m_autoAllocate = enabled; }
    std::optional<double> retainedAmount() const { return m_retained; }

    QString newLineKey();

    // An existing payment: lines keyed "id-" and their id (else a new "ln-" key), allocations tied to
    // their line, to the only line when they name none, else kept as history.
    void loadFrom(const SupplierPayment& payment);
    // A body as it was sent, shown again: its lines with their keys, their allocations, and those
    // tied to no line as history. New keys follow the body's.
    void loadRequest(const SupplierPaymentRequestModel& request, const std::optional<QString>& supplierName);
    // Opened to pay one receipt order: one cash line of the amount due, allocated to that order.
    void prefill(qint64 supplierId, const std::optional<QString>& supplierName,
        std::optional<qint64> receiptOrderId, double initialAmount);

    // The amount the line dialog proposes: the retained one, else what is left to allocate.
    std::optional<double> proposedAmount() const;
    // Appends a line from the dialog; after a replacement it takes the retained amount on the
    // targeted order. Returns its key.
    QString addLine(SupplierPaymentLineRequestModel line);
    // Whether removing that line replaces the only line of a targeted payment.
    bool isReplacement(int index) const;
    // Removes the line, its allocations with it; a replacement keeps its amount for the next line.
    void removeLine(int index);

    static double remainingSafe(const OpenReceiptOrder& order);
    double remainingForBeExcludingLine(const OpenReceiptOrder& order, const QString& lineKey) const;
    Row row(const QString& lineKey, const OpenReceiptOrder& order) const;
    // A typed amount on one pair: 0 or less removes it, above the row's cap stores the cap. The
    // amount stored (0 when removed).
    double setManual(const QString& lineKey, const OpenReceiptOrder& order, double value);
    // Every line spread greedily over the orders in list order, after the history's share.
    // False when it did nothing (read-only, no line, no order).
    bool autoAllocate(const QList<OpenReceiptOrder>& orders);

    double paymentAmount() const;
    double allocatedAmount() const;
    double remainingToAllocate() const;
    bool hasAllocationOverflow() const;
    bool allocationComplete() const;
    bool canSave() const;
    bool hasUnsavedInput(const QString& note, bool saving) const;
    double lineAllocated(const QString& lineKey) const;
    double lineRemaining(const SupplierPaymentLineRequestModel& line) const;

    // The creation body: the lines as they are, their allocations, then the history's (no line key).
    // Throws std::runtime_error("Fournisseur obligatoire.") without a supplier.
    SupplierPaymentRequestModel buildRequest(const QString& note) const;

private:
    AmountsByOrder* entryOf(const QString& lineKey);
    void setEntry(const QString& lineKey, AmountsByOrder amounts);

    bool m_readOnly;
    std::optional<qint64> m_targeted;
    std::optional<qint64> m_supplierId;
    QString m_supplierName;
    QList<SupplierPaymentLineRequestModel> m_lines;
    QList<std::pair<QString, AmountsByOrder>> m_allocByLine;
    AmountsByOrder m_historical;
    int m_lineCounter = 0;
    bool m_autoAllocate = true;
    std::optional<double> m_retained;
};

} // namespace zantiro
