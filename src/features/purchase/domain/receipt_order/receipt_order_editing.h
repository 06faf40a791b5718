#pragma once

#include "features/purchase/public/achat.h"
#include "features/purchase/public/order.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace zantiro {

// The line rules of the receipt-order editor, without widgets: a line's natural key, the merge of
// lines sharing it, the checks before a save and the figures the totals bar shows.

// Product id (or the product's own id, else 0), batch trimmed and lower-cased, expiry date and
// purchase-order line, joined by "::".
QString receiptLineKey(const ReceiptOrderLine& line);
// The product a line names: its productId, else its product's id, else 0.
qint64 receiptLineProductId(const ReceiptOrderLine& line);

// Lines sharing a key collapse into one, at the first one's place with the last one's values;
// lineIndex then runs 1..n. What the editor sends and totals.
QList<ReceiptOrderLine> mergedReceiptLines(const QList<ReceiptOrderLine>& lines);

// The order's lines still to receive: remaining quantity, the unit price as gross price and unit
// cost, the discount percentage as a fraction, linked to the order line.
QList<ReceiptOrderLine> receiptLinesFromOrder(const Order& order);

// A line as typed in the line entry; rates are percentages.
struct TypedReceiptLine {
    Article article;
    double quantity = 0;
    int pieces = 1;
    double price = 0;
    double tvaPercent = 0;
    double fodecPercent = 0;
    double discountPercent = 0;
};
// Replaces the first line of that product without batch, expiry date or order link, else appends
// one; gives its position.
int addOrReplaceReceiptLine(QList<ReceiptOrderLine>& lines, const TypedReceiptLine& typed);

// The first failing rule's message, in the order the editor checks them; none when a save may go.
std::optional<QString> receiptFormFailure(
    bool hasSupplier, bool hasWarehouse, const QList<ReceiptOrderLine>& lines, bool fromOrder);

// A date text that does not read as yyyy-MM-dd.
class UnreadableDateError : public std::runtime_error {
public:
    explicit UnreadableDateError(const QString& text);
};
// "2025-03-14" as "2025-03-14T00:00:00.000" (local, no zone); throws UnreadableDateError.
QString receiptDocumentDate(const QString& text);

// What the editor shows in its totals bar.
struct ReceiptFigures {
    double totalHt = 0;
    double totalTpf = 0;
    double totalTva = 0;
    double totalTtc = 0;
    bool stampApplied = false;
    double stampAmount = 0;
    double total = 0;
    double withholdingRate = 0;
    double withholdingAmount = 0;
    double netToPay = 0;
    double paidAmount = 0;
    double remainingAmount = 0;
};

struct ReceiptFigureInputs {
    // Server mode: the document's own figures for totals, stamp, paid and remaining.
    const Achat* serverDocument = nullptr;
    QList<ReceiptOrderLine> payloadLines; // merged, outside server mode
    bool stampAvailable = false;
    double settingsStampAmount = 0;
    bool applyStamp = false;
    std::optional<double> withholdingRate; // a fraction; none when off
    QList<PurchasePaymentModel> legacyPayments;
};
ReceiptFigures receiptFigures(const ReceiptFigureInputs& inputs);

// Something is owed (the net to pay, else the total) and no more than 0.001 remains.
bool receiptOrderFullyPaid(const Achat& order);

} // namespace zantiro
