#pragma once

#include "features/purchase/domain/receipt_order/purchase_header_values.h"
#include "features/purchase/domain/receipt_order/receipt_order_editing.h"
#include "features/purchase/public/achat.h"
#include "features/purchase/public/order.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

struct CompanyFiscalSettings;

// What the receipt-order editor holds of its document, without widgets: the header, the lines,
// the stamp and withholding choices, the order as the server last gave it, and the rules read
// from them (read-only, what a save sends, the figures shown, whether a payment is offered).
class ReceiptOrderEditorState {
public:
    // `isEdit`: opened with an id. `correction`: a validated order opened to be corrected.
    ReceiptOrderEditorState(bool isEdit, bool correction, std::optional<Order> fromOrder);

    const std::shared_ptr<HeaderCardValues>& values() const { return m_values; }
    bool isEdit() const { return m_isEdit; }
    bool isCorrection() const { return m_correction; }
    const std::optional<Order>& fromOrder() const { return m_fromOrder; }

    const std::optional<Achat>& receiptOrder() const { return m_receiptOrder; }
    // A save's answer: the document as the server holds it now; the screen keeps what is typed.
    void setReceiptOrder(const Achat& saved) { m_receiptOrder = saved; }
    // The order as read: everything shown is taken from it.
    void takeLoaded(const Achat& order);
    // A new document from the purchase order: its supplier and the lines still to receive.
    void takeFromOrder();
    void takeSingleSupplier(const Fournisseur& supplier);
    void takeSingleWarehouse(const Depot& depot);

    bool isReadonly() const;
    // The order's own figures are shown: an order opened by its id or validated here, not being
    // corrected.
    bool isServerMode() const;
    bool maySaveDraft() const;
    // The first rule a save breaks, in the editor's words.
    std::optional<QString> formFailure() const;
    // The document a save sends now, with that id.
    Achat documentToSend(std::optional<qint64> id) const;
    ReceiptFigures figures(const CompanyFiscalSettings* settings) const;
    // A payment is offered for a saved order neither cancelled, corrected nor paid, to a user
    // with the supplier payments' right, while none is being opened.
    bool paymentOffered(bool hasId, bool mayPay, bool opening) const;
    // A return is offered from a validated order.
    bool returnOffered() const;

    const QList<ReceiptOrderLine>& lines() const { return m_lines; }
    const QList<PurchasePaymentModel>& legacyPayments() const { return m_legacyPayments; }
    // Gives the line's key.
    QString addOrReplaceLine(const TypedReceiptLine& typed);
    // Gives the removed line's key, none for an index out of range.
    std::optional<QString> removeLine(int index);
    // An empty line of one unit and one piece.
    void addEmptyLine();
    const std::optional<QString>& selectedLineKey() const { return m_selectedLineKey; }
    const std::optional<QString>& lastTouchedLineKey() const { return m_lastTouchedLineKey; }
    // The line picked for the line entry; none for an index out of range.
    std::optional<ReceiptOrderLine> selectLine(int index);
    // Whether a line was picked.
    bool clearLineSelection();

    bool applyStamp() const { return m_applyStamp; }
    void setApplyStamp(bool applied) { m_applyStamp = applied; }
    double stampAmount() const { return m_stampAmount; }
    // A new document takes the company's stamp once.
    void takeStampDefaults(const CompanyFiscalSettings& settings);
    bool withholdingEnabled() const { return m_withholdingEnabled; }
    void setWithholdingEnabled(bool enabled);
    bool fournisseurLocked() const { return m_fournisseurLocked; }
    bool depotLocked() const { return m_depotLocked; }

private:
    bool m_isEdit;
    bool m_correction;
    std::optional<Order> m_fromOrder;
    std::shared_ptr<HeaderCardValues> m_values;
    std::optional<Achat> m_receiptOrder;
    QList<ReceiptOrderLine> m_lines;
    QList<PurchasePaymentModel> m_legacyPayments;
    bool m_withholdingEnabled = false;
    bool m_applyStamp = false;
    double m_stampAmount = 0;
    bool m_fournisseurLocked = false;
    bool m_depotLocked = false;
    std::optional<QString> m_selectedLineKey;
    std::optional<QString> m_lastTouchedLineKey;
};

} // namespace zantiro
