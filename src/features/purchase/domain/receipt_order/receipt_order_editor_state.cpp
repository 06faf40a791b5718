/*
 * Holds the working copy of a receipt order during editing, and derives from it what may be done,
 * what is shown and what a save sends. A take method first fills the header values, lines and
 * choices, from a loaded order, a purchase order or a single supplier or warehouse. Line edits
 * then change the list and follow lines by key rather than by index. The document as last saved is
 * kept apart from the typed values: the read-only, payment and return rules follow the saved one,
 * while the payload and the form check are built from what is typed.
 */
#include "features/purchase/domain/receipt_order/receipt_order_editor_state.h"

#include "features/company/public/company_fiscal_settings.h"

#include <utility>

namespace zantiro {

ReceiptOrderEditorState::ReceiptOrderEditorState(bool isEdit, bool correction, std::optional<Order> fromOrder)
    : m_isEdit(isEdit)
    , m_correction(correction)
    , m_fromOrder(std::move(fromOrder))
    , m_values(std::make_shared<HeaderCardValues>())
{
}

// Replaces the lines, stamp, withholding choice, date and number, but leaves the supplier, the
// warehouse and their locks as they were when the order names none. The header values are changed
// in place because m_values is shared with whoever took it from values().
void ReceiptOrderEditorState::takeLoaded(const Achat& order)
{
    m_receiptOrder = order;
    m_applyStamp = order.applyStamp.value_or(false);
    // The document's own stamp goes back with its saves, as the invoice review does.
    m_stampAmount = order.stampAmount.value_or(0);
    m_withholdingEnabled = order.withholdingTaxTypeId.has_value();
    if (order.withholdingTaxTypeId) {
        // The tax type is rebuilt from the few fields the order carries, its id doubling as its
        // code: id 4 gives code "4".
        WithholdingTaxType type;
        type.id = *order.withholdingTaxTypeId;
        type.code = QString::number(*order.withholdingTaxTypeId);
        type.label = order.withholdingTaxLabel.value_or(QString());
        type.rate = order.withholdingTaxRate.value_or(0);
        type.active = true;
        m_values->withholdingTaxType = type;
    } else {
        m_values->withholdingTaxType.reset();
    }
    m_values->date = order.orderDate.left(10);
    m_values->number = order.numberBE.value_or(QString());
    m_lines = order.orderDetails;
    // Both keys pointed into the list that has just been replaced.
    m_selectedLineKey.reset();
    m_lastTouchedLineKey.reset();
    m_legacyPayments = order.payments.value_or(QList<PurchasePaymentModel>());
    if (order.supplier) {
        Fournisseur named;
        named.id = order.supplier->id;
        named.raisonSociale = order.supplier->raisonSociale;
        m_values->fournisseur = named;
        m_fournisseurLocked = true;
    }
    if (order.warehouse) {
        Depot named;
        named.id = order.warehouse->id;
        named.name = order.warehouse->name;
        m_values->depot = named;
        m_depotLocked = true;
    }
}

// Does nothing without a purchase order. An order that has no supplier clears the one in the
// header and leaves the field unlocked.
void ReceiptOrderEditorState::takeFromOrder()
{
    if (!m_fromOrder)
        return;
    m_values->fournisseur = m_fromOrder->supplier;
    m_fournisseurLocked = m_fromOrder->supplier.has_value();
    m_lines = receiptLinesFromOrder(*m_fromOrder);
}

void ReceiptOrderEditorState::takeSingleSupplier(const Fournisseur& supplier)
{
    m_values->fournisseur = supplier;
    m_fournisseurLocked = true;
}

void ReceiptOrderEditorState::takeSingleWarehouse(const Depot& depot)
{
    m_values->depot = depot;
    m_depotLocked = true;
}

bool ReceiptOrderEditorState::isReadonly() const
{
    // A correction stays editable although its order is validated, and a document not saved yet
    // has no status that could lock it.
    if (m_correction || !m_receiptOrder)
        return false;
    return m_receiptOrder->isValidated() || m_receiptOrder->isCanceled();
}

bool ReceiptOrderEditorState::isServerMode() const
{
    // A document validated in this page is the server's from then on: its payments and what is
    // left to pay are the server's, as for a document opened by its id.
    return m_receiptOrder && !m_correction && (m_isEdit || isReadonly());
}

bool ReceiptOrderEditorState::maySaveDraft() const
{
    // Asks only that a supplier and a depot are chosen; whether they have usable ids is left to
    // formFailure.
    return !isReadonly() && !m_correction && m_values->fournisseur && m_values->depot && !m_lines.isEmpty();
}

std::optional<QString> ReceiptOrderEditorState::formFailure() const
{
    const bool supplier = m_values->fournisseur && m_values->fournisseur->id;
    const bool warehouse = m_values->depot && m_values->depot->id > 0;
    return receiptFormFailure(supplier, warehouse, m_lines, m_fromOrder.has_value());
}

// Builds a new payload on each call and leaves the state untouched. A missing supplier or depot
// goes out as id 0, which formFailure is there to catch beforehand.
Achat ReceiptOrderEditorState::documentToSend(std::optional<qint64> id) const
{
    Achat achat;
    achat.id = id;
    achat.numberBE = m_values->number.trimmed();
    achat.orderDate = receiptDocumentDate(m_values->date);
    achat.supplierId = m_values->fournisseur ? m_values->fournisseur->id.value_or(0) : 0;
    achat.warehouseId = m_values->depot ? m_values->depot->id : 0;
    achat.orderDetails = mergedReceiptLines(m_lines);
    // The purchase order being received comes first; without one, the link already on the held
    // document is sent back, as the payload would otherwise drop it.
    if (m_fromOrder && m_fromOrder->id)
        achat.orderId = m_fromOrder->id;
    else if (m_receiptOrder)
        achat.orderId = m_receiptOrder->orderId;
    achat.applyStamp = m_applyStamp;
    if (m_applyStamp)
        achat.stampAmount = m_stampAmount;
    if (m_withholdingEnabled && m_values->withholdingTaxType)
        achat.withholdingTaxTypeId = m_values->withholdingTaxType->id;
    // The payload goes out as a draft with a zero total, whatever status and total the held
    // document has.
    achat.status = QStringLiteral("DRAFT");
    achat.totalAmount = 0;
    achat.needsReview = false;
    return achat;
}

ReceiptFigures ReceiptOrderEditorState::figures(const CompanyFiscalSettings* settings) const
{
    ReceiptFigureInputs in;
    // The figures come either from the held document or from the typed lines, not from both. The
    // typed lines are merged as in documentToSend, so the figures count the same lines that a save
    // sends.
    if (isServerMode())
        in.serverDocument = &*m_receiptOrder;
    else
        in.payloadLines = mergedReceiptLines(m_lines);
    if (settings) {
        in.stampAvailable = settings->purchaseStampEnabled || settings->stampEnabled;
        in.settingsStampAmount = settings->purchaseStamp().amount;
    }
    in.applyStamp = m_applyStamp;
    if (m_withholdingEnabled && m_values->withholdingTaxType)
        in.withholdingRate = m_values->withholdingTaxType->rate;
    in.legacyPayments = m_legacyPayments;
    return receiptFigures(in);
}

bool ReceiptOrderEditorState::paymentOffered(bool hasId, bool mayPay, bool opening) const
{
    // Before the first save there is no document, so neither the cancelled nor the paid test can
    // block, and hasId decides.
    const bool canceled = m_receiptOrder && m_receiptOrder->isCanceled();
    const bool blocked = m_correction || canceled;
    const bool paid = m_receiptOrder && receiptOrderFullyPaid(*m_receiptOrder);
    return !blocked && !paid && !opening && hasId && mayPay;
}

bool ReceiptOrderEditorState::returnOffered() const
{
    return !m_correction && m_receiptOrder && m_receiptOrder->isValidated();
}

QString ReceiptOrderEditorState::addOrReplaceLine(const TypedReceiptLine& typed)
{
    const int at = addOrReplaceReceiptLine(m_lines, typed);
    const QString key = receiptLineKey(m_lines.at(at));
    m_selectedLineKey.reset();
    m_lastTouchedLineKey = key;
    return key;
}

std::optional<QString> ReceiptOrderEditorState::removeLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return std::nullopt;
    // The key has to be read before the removal, while the index still designates this line.
    const QString key = receiptLineKey(m_lines.at(index));
    m_lines.removeAt(index);
    if (m_selectedLineKey == key)
        m_selectedLineKey.reset();
    if (m_lastTouchedLineKey == key)
        m_lastTouchedLineKey.reset();
    return key;
}

void ReceiptOrderEditorState::addEmptyLine()
{
    ReceiptOrderLine line;
    line.quantity = 1;
    line.numberPiece = 1;
    m_lines.append(line);
}

std::optional<ReceiptOrderLine> ReceiptOrderEditorState::selectLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return std::nullopt;
    const ReceiptOrderLine line = m_lines.at(index);
    m_selectedLineKey = receiptLineKey(line);
    return line;
}

bool ReceiptOrderEditorState::clearLineSelection()
{
    if (!m_selectedLineKey)
        return false;
    m_selectedLineKey.reset();
    return true;
}

void ReceiptOrderEditorState::takeStampDefaults(const CompanyFiscalSettings& settings)
{
    // Either flag turns the stamp on: with the purchase flag off and the general one on, the
    // result is still true.
    m_applyStamp = settings.purchaseStampEnabled ? true : settings.stampEnabled;
    m_stampAmount = settings.purchaseStamp().amount;
}

void ReceiptOrderEditorState::setWithholdingEnabled(bool enabled)
{
    m_withholdingEnabled = enabled;
    // Switching off forgets the chosen type, so switching on again sends no withholding until a
    // type is picked.
    if (!enabled)
        m_values->withholdingTaxType.reset();
}

} // namespace zantiro
