/*
 * Holds the calculations and rules behind the supplier return editor: line amounts and totals,
 * reading of typed numbers, the controls offered, and the request built from a receipt order.
 * Texts pass through an amount rule and fall back to a fixed number when unreadable, so callers
 * get a usable value. The functions keep no state, and the control rules are worked out again from
 * the rights and state passed in.
 */
#include "features/purchase/domain/return_order/return_order_editing.h"

#include "common/money/fixed_decimals.h"
#include "common/money/receipt_math.h"

#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace zantiro {

namespace ReturnLineMath {

namespace {

// Rates in percent; the line in decimals to the millime, as the server counts it.
LineBreakdown counted(const ReturnOrderLine& line)
{
    // The breakdown takes fractions while the line holds percentages: 19 becomes 0.19.
    const auto fraction = [](double percent) { return Decimal::percent(percent).toDouble(); };
    return ReceiptMath::breakdown(ReceiptMathLine { line.quantity, 0, line.unitCostHt,
        fraction(line.discountRate), fraction(line.tvaRate), fraction(line.fodecRate) });
}

} // namespace

double amountHt(const ReturnOrderLine& line) { return counted(line).ht; }

double amountTtc(const ReturnOrderLine& line) { return counted(line).ttc; }

} // namespace ReturnLineMath

ReturnTotals ReturnTotals::of(const QList<ReturnOrderLine>& lines)
{
    ReturnTotals totals;
    for (const ReturnOrderLine& line : lines) {
        // The running totals go through moneySum rather than a plain double addition. An empty
        // list gives zero for both.
        totals.ht = moneySum(totals.ht, ReturnLineMath::amountHt(line));
        totals.ttc = moneySum(totals.ttc, ReturnLineMath::amountTtc(line));
    }
    return totals;
}

namespace ReturnLineInput {

AmountRule quantityRule() { return AmountRule { .decimals = 0, .kind = AmountKind::quantity }; }

AmountRule priceRule() { return AmountRule { .decimals = 3, .kind = AmountKind::amount }; }

AmountRule rateRule() { return AmountRule { .decimals = 3, .kind = AmountKind::rate }; }

double quantity(const QString& text) { return readAmount(text, quantityRule()).value.value_or(1); }

double price(const QString& text) { return readAmount(text, priceRule()).value.value_or(0); }

double rate(const QString& text) { return readAmount(text, rateRule()).value.value_or(0); }

QString heldNumber(double value)
{
    QString text = fixedDecimals(value, 3);
    // Three decimals are always written, so the point stops the loop before it reaches the zeros
    // of the whole part: 100 goes from "100.000" to "100." and then to "100".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative value that rounds to zero would otherwise show a minus sign.
    return text == u"-0" ? QStringLiteral("0") : text;
}

} // namespace ReturnLineInput

bool ReturnEditorState::isReadonly() const
{
    const QString code = status.toUpper();
    return code == u"VALIDATED" || code == u"CANCELED";
}

ReturnEditorActions returnEditorActions(const ReturnEditorRights& rights, const ReturnEditorState& state)
{
    ReturnEditorActions actions;
    actions.editable = !state.isReadonly();
    actions.addLine = rights.mayCreate && actions.editable;
    actions.save = rights.mayCreate && actions.editable;
    // Validating a new return creates it first: that takes the right to create too.
    actions.validate = rights.mayValidate && actions.editable && (state.saved || rights.mayCreate);
    // Rights are not looked at here, so this can be true for a user who may not save; it has
    // meaning only together with save or validate.
    actions.saveEnabled = (state.linked || state.partiesChosen) && !state.busy;
    actions.cancelReturn = rights.mayCancel && state.status.toUpper() == u"VALIDATED";
    actions.cancelEnabled = actions.cancelReturn && !state.busy;
    actions.showParties = !state.linked;
    actions.supplierEditable = actions.showParties && actions.editable;
    // Stricter than the supplier: once the return is saved, the warehouse stays fixed even while
    // the rest can be edited.
    actions.warehouseEditable = actions.supplierEditable && !state.saved;
    return actions;
}

namespace ReturnFromReceipt {

AmountRule quantityRule() { return AmountRule { .decimals = 0, .kind = AmountKind::quantity }; }

double quantityToReturn(const QString& text, double returnableQty)
{
    const double typed = readAmount(text, quantityRule()).value.value_or(0);
    // A typed 5 with 3.7 returnable gives 3. The lower bound of 0 matters for a negative
    // returnable quantity, since std::clamp is undefined when its upper limit is below its lower
    // one.
    const double most = std::max(0.0, std::floor(returnableQty));
    return std::clamp(typed, 0.0, most);
}

QJsonArray requestLines(const QList<ReturnableLine>& lines)
{
    QJsonArray out;
    for (const ReturnableLine& line : lines) {
        // Skips lines with no quantity as well as those at zero, which also makes the dereference
        // of quantityToReturn below valid.
        if (line.quantityToReturn.value_or(0) <= 0)
            continue;
        QJsonObject request { { QStringLiteral("receiptOrderLineId"), line.receiptOrderLineId },
            { QStringLiteral("quantity"), *line.quantityToReturn } };
        if (line.lotNumber)
            request.insert(QStringLiteral("lotNumber"), *line.lotNumber);
        if (line.expiryDate)
            request.insert(QStringLiteral("expiryDate"), line.expiryDate->toString(Qt::ISODateWithMs));
        out.append(request);
    }
    return out;
}

double totalToReturn(const QList<ReturnableLine>& lines)
{
    double total = 0;
    for (const ReturnableLine& line : lines)
        total += line.quantityToReturn.value_or(0);
    return total;
}

} // namespace ReturnFromReceipt

} // namespace zantiro
