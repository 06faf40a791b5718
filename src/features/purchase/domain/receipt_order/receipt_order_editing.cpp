/*
 * Carries the receipt-order editor's rules from line entry to totals. Lines come from a purchase
 * order or from typed entry, and receiptLineKey decides which of them are the same line. The merge
 * collapses those, and the form check runs on the merged result, as the figures do when no server
 * document is given. The figures then either take over that document's amounts or add up the
 * lines.
 */
#include "features/purchase/domain/receipt_order/receipt_order_editing.h"

#include "common/money/decimal_money.h"
#include "common/money/receipt_math.h"

#include <QDate>
#include <QHash>

namespace zantiro {

qint64 receiptLineProductId(const ReceiptOrderLine& line)
{
    if (line.productId != 0)
        return line.productId;
    // 0 stands for no product.
    return line.product && line.product->id ? *line.product->id : 0;
}

QString receiptLineKey(const ReceiptOrderLine& line)
{
    const QString batch = line.lotNumber ? line.lotNumber->trimmed().toLower() : QString();
    const QString expiry = line.expiryDate ? line.expiryDate->toString(Qt::ISODate) : QString();
    const QString orderLine = line.orderLineId ? QString::number(*line.orderLineId) : QString();
    return QString::number(receiptLineProductId(line)) + QLatin1String("::") + batch + QLatin1String("::")
        + expiry + QLatin1String("::") + orderLine;
}

QList<ReceiptOrderLine> mergedReceiptLines(const QList<ReceiptOrderLine>& lines)
{
    QList<ReceiptOrderLine> merged;
    merged.reserve(lines.size());
    // Maps each key to its position in merged; a position stays right when the list grows.
    QHash<QString, qsizetype> placeOf;
    for (const ReceiptOrderLine& line : lines) {
        const QString key = receiptLineKey(line);
        const auto seen = placeOf.constFind(key);
        if (seen == placeOf.cend()) {
            placeOf.insert(key, merged.size());
            merged.append(line);
        } else {
            // The later line replaces the earlier one, quantities are not added: 5 then 3 gives 3.
            merged[*seen] = line;
        }
    }
    // Numbered only after the merge, because a replacing line brings its own index along.
    for (qsizetype i = 0; i < merged.size(); ++i)
        merged[i].lineIndex = int(i + 1);
    return merged;
}

QList<ReceiptOrderLine> receiptLinesFromOrder(const Order& order)
{
    QList<ReceiptOrderLine> lines;
    for (const OrderLine& from : order.orderDetails) {
        // Written as a negation so that a NaN quantity is skipped too, like 0 and negative ones.
        if (!(from.remainingQuantity > 0))
            continue;
        ReceiptOrderLine line;
        line.lineIndex = from.lineIndex;
        line.productId = from.productId;
        line.product = from.product;
        line.quantity = from.remainingQuantity;
        line.numberPiece = 1;
        line.grossPurchasePriceHt = from.unitPrice;
        line.unitCostHt = from.unitPrice;
        // The order carries a percentage, the receipt line a fraction.
        line.discountRate = from.discount / 100.0;
        // The link is part of the line key, so two order lines of the same product stay apart in
        // the merge.
        line.orderLineId = from.id;
        lines.append(line);
    }
    return lines;
}

int addOrReplaceReceiptLine(QList<ReceiptOrderLine>& lines, const TypedReceiptLine& typed)
{
    // An article without an id gives 0, which receiptFormFailure refuses on a new line.
    const qint64 productId = typed.article.id.value_or(0);
    const double discount = typed.discountPercent / 100.0;
    // Rounded to the millime as the server stores it.
    const double unitCost = moneyTimes(typed.price, Decimal::of(discount).oneMinus().toDouble());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ReceiptOrderLine& line = lines.at(i);
        // A typed line has no batch, expiry date or order link, so it may only replace a line
        // without them. A batch of blanks counts as none, as it does in the key.
        const bool plain = (!line.lotNumber || line.lotNumber->trimmed().isEmpty()) && !line.expiryDate
            && !line.orderLineId;
        if (receiptLineProductId(line) != productId || !plain)
            continue;
        // The quantity typed replaces the old one; id, index, batch and links stay.
        lines[i] = line.copyWith({ .quantity = typed.quantity,
            .numberPiece = typed.pieces,
            .grossPurchasePriceHt = typed.price,
            .unitCostHt = unitCost,
            .discountRate = discount,
            .tvaRate = typed.tvaPercent / 100.0,
            .fodecRate = typed.fodecPercent / 100.0 });
        return int(i);
    }
    ReceiptOrderLine line;
    line.productId = productId;
    line.product = typed.article;
    line.quantity = typed.quantity;
    line.numberPiece = typed.pieces;
    line.grossPurchasePriceHt = typed.price;
    line.unitCostHt = unitCost;
    line.discountRate = discount;
    line.tvaRate = typed.tvaPercent / 100.0;
    line.fodecRate = typed.fodecPercent / 100.0;
    lines.append(line);
    return int(lines.size() - 1);
}

std::optional<QString> receiptFormFailure(
    bool hasSupplier, bool hasWarehouse, const QList<ReceiptOrderLine>& lines, bool fromOrder)
{
    // The checks run in a fixed order and stop at the first failure, so the user sees one message
    // at a time.
    if (!hasSupplier || !hasWarehouse)
        return QStringLiteral("Fournisseur et dépôt sont obligatoires");
    if (lines.isEmpty())
        return QStringLiteral("Veuillez ajouter au moins un article");
    // Checked after the merge: a line without a price that a later one with the same key replaces
    // does not block the save.
    const QList<ReceiptOrderLine> merged = mergedReceiptLines(lines);
    for (const ReceiptOrderLine& line : merged)
        if (line.productId == 0)
            return QStringLiteral("Sélectionnez un article pour chaque ligne.");
    // Quantities are checked only for a receipt made from a purchase order.
    if (fromOrder) {
        for (const ReceiptOrderLine& line : merged)
            if (line.quantity <= 0)
                return QStringLiteral("La quantité reçue doit être supérieure à zéro.");
    }
    // Counted to the end instead of stopping at the first, since the message tells how many lines
    // lack a price.
    int zeroCost = 0;
    for (const ReceiptOrderLine& line : merged)
        if (line.unitCostHt <= 0)
            ++zeroCost;
    if (zeroCost > 0)
        return QStringLiteral(
            "Impossible de valider ce bon d'entrée. %1 produit(s) ont un prix d'achat à 0 DT. "
            "Renseignez leur prix avant de continuer.")
            .arg(zeroCost);
    return std::nullopt;
}

// std::runtime_error holds bytes, so the text is stored as UTF-8 and must be read back as such.
UnreadableDateError::UnreadableDateError(const QString& text)
    : std::runtime_error(QStringLiteral("Date illisible « %1 » : saisissez-la sous la forme AAAA-MM-JJ.")
                             .arg(text)
                             .toStdString())
{
}

QString receiptDocumentDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDate day = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid()) {
        // A full ISO date and time is accepted as well: "2025-03-14T10:30:00" keeps its day and
        // loses its time.
        const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
        if (moment.isValid())
            day = moment.date();
    }
    if (!day.isValid())
        throw UnreadableDateError(trimmed);
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000");
}

ReceiptFigures receiptFigures(const ReceiptFigureInputs& in)
{
    ReceiptFigures f;
    const auto r3 = [](double x) { return ReceiptMath::r3(x); };
    // A server document's amounts are taken as they are, absent ones as 0, and the lines are then
    // ignored.
    if (const Achat* doc = in.serverDocument) {
        f.totalHt = doc->totalHt.value_or(0);
        f.totalTpf = doc->totalTpf.value_or(0);
        f.totalTva = doc->totalTva.value_or(0);
        f.totalTtc = doc->totalTtc.value_or(0);
        f.stampApplied = doc->applyStamp.value_or(false);
        f.stampAmount = doc->stampAmount.value_or(0);
        f.total = doc->totalAmount;
    } else {
        for (const ReceiptOrderLine& line : in.payloadLines) {
            const LineBreakdown b = ReceiptMath::breakdown(line);
            // Rounded after each addition, not once at the end, so small binary errors do not
            // build up over many lines.
            f.totalHt = r3(f.totalHt + b.ht);
            f.totalTpf = r3(f.totalTpf + b.fodec);
            f.totalTva = r3(f.totalTva + b.tva);
            f.totalTtc = r3(f.totalTtc + b.ttc);
        }
        f.stampApplied = in.stampAvailable && in.applyStamp;
        // Without both the availability and the user's choice the stamp is 0, and the total equals
        // the sum with tax.
        f.stampAmount = f.stampApplied ? in.settingsStampAmount : 0;
        f.total = r3(f.totalTtc + f.stampAmount);
    }
    f.withholdingRate = in.withholdingRate.value_or(0);
    // Computed here in both modes, from the total with its stamp. A total of 1000 at a rate of
    // 0.01 withholds 10 and leaves 990 to pay.
    f.withholdingAmount = in.withholdingRate ? moneyTimes(f.total, f.withholdingRate) : 0;
    f.netToPay = r3(f.total - f.withholdingAmount);
    if (const Achat* doc = in.serverDocument) {
        f.paidAmount = doc->paidAmount.value_or(0);
        f.remainingAmount = doc->remainingAmount.value_or(0);
    } else {
        double paid = 0;
        for (const PurchasePaymentModel& payment : in.legacyPayments)
            paid += payment.amount;
        f.paidAmount = r3(paid);
        // Needs netToPay from above. An overpayment shows nothing remaining: 990 to pay and 1000
        // paid give 0, not -10.
        f.remainingAmount = std::max(0.0, r3(f.netToPay - f.paidAmount));
    }
    return f;
}

bool receiptOrderFullyPaid(const Achat& order)
{
    // A net to pay that is absent or 0 falls back to the document's total.
    const double net
        = order.totalNetToPay && *order.totalNetToPay > 0 ? *order.totalNetToPay : order.totalAmount;
    // Requiring a positive net keeps a document with nothing to pay from counting as paid. The
    // 0.001 margin absorbs a rounding remainder.
    return net > 0 && order.remainingAmount.value_or(0) <= 0.001;
}

} // namespace zantiro
