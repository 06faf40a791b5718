/*
 * Holds the prices typed for a receipt order and works out what they change. The constructor fills
 * one text per line that has an id; setText replaces these texts, and each figure is computed
 * afresh from them, so nothing cached can go stale. Invalid texts count as no change in the totals
 * and are reported apart by hasInvalidEntry.
 */
#include "features/purchase/domain/receipt_order/price_correction_draft.h"

#include "common/money/decimal_money.h"
#include "common/money/parse_amount.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace zantiro {

namespace {

// Purchase prices may carry more decimals than an amount; the server keeps what it is sent.
const AmountRule kPriceRule { .decimals = 6 };

} // namespace

PriceCorrectionDraft::PriceCorrectionDraft(Achat order)
    : m_order(std::move(order))
{
    for (const ReceiptOrderLine& line : m_order.orderDetails)
        if (line.id) {
            m_ids.append(*line.id);
            m_texts.insert(*line.id, editable(line.unitCostHt));
        }
}

QString PriceCorrectionDraft::editable(double value)
{
    // Only a finite whole value below 1e15 is cast, well inside the range of qint64: 12.0 gives
    // "12".
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    // The 'f' format keeps exponents out of the text field.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> PriceCorrectionDraft::parsed(const QString& text)
{
    const AmountReading reading = readAmount(text, kPriceRule);
    if (reading.ok())
        return reading.value;
    // A minus is no price, but it is a number: it reads so, and counts as not above 0.
    AmountRule signedRule = kPriceRule;
    signedRule.allowNegative = true;
    return readAmount(text, signedRule).value;
}

void PriceCorrectionDraft::setText(qint64 lineId, const QString& text)
{
    // Ids not filled in by the constructor are ignored, so the texts keep the same keys as m_ids.
    if (m_texts.contains(lineId))
        m_texts.insert(lineId, text);
}

QList<PriceCorrection> PriceCorrectionDraft::effectiveChanges() const
{
    QList<PriceCorrection> changes;
    for (const ReceiptOrderLine& line : m_order.orderDetails) {
        if (!line.id)
            continue;
        const std::optional<double> price = parsed(m_texts.value(*line.id));
        // The comparison is on the number, not the text: "12.50" typed over 12.5 is no change.
        if (price && *price > 0 && *price != line.unitCostHt)
            changes.append({ *line.id, *price });
    }
    return changes;
}

bool PriceCorrectionDraft::hasInvalidEntry() const
{
    // Without any editable line this is false; canConfirm still refuses, as there are no changes
    // either.
    return std::ranges::any_of(m_ids, [this](qint64 id) {
        const std::optional<double> price = parsed(m_texts.value(id));
        return !price || *price <= 0;
    });
}

double PriceCorrectionDraft::oldTotalHt() const
{
    double total = 0;
    // newTotalHt adds up in these same steps, so with no change the difference is exactly 0.
    for (const ReceiptOrderLine& line : m_order.orderDetails)
        total = moneySum(total, moneyTimes(line.unitCostHt, line.quantity));
    return total;
}

double PriceCorrectionDraft::newTotalHt() const
{
    const QList<PriceCorrection> changes = effectiveChanges();
    double total = 0;
    for (const ReceiptOrderLine& line : m_order.orderDetails) {
        double cost = line.unitCostHt;
        for (const PriceCorrection& change : changes)
            if (line.id && change.lineId == *line.id)
                cost = change.newUnitCostHt;
        total = moneySum(total, moneyTimes(cost, line.quantity));
    }
    return total;
}

double PriceCorrectionDraft::newRemainder() const
{
    // With a total of 100 and 80 paid, a difference of 6 leaves 26; a difference of -30 would give
    // -10 and is shown as 0.
    return std::max(0.0, difference() + m_order.totalAmount - paidAmount());
}

} // namespace zantiro
