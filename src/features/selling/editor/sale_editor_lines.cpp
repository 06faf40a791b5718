/*
 * Prices, merges and totals the lines of a sale being edited. The product key decides which lines
 * are the same: adding a line replaces the one with its key, and normalizing does the same over a
 * whole list. Line amounts are computed in decimals and handed back as doubles, and the document
 * total is the sum of the lines plus any stamp.
 */
#include "features/selling/editor/sale_editor_lines.h"

#include "common/money/fixed_decimals.h"
#include "common/money/sale_line_math.h"
#include "features/company/public/company_fiscal_settings.h"

#include <QHash>

#include <cmath>

namespace zantiro {

namespace {

// The discount amount enters only the line totals; the unit price takes the percentage discount
// alone.
LinePricing pricing(double quantity, double unitPriceHt, double tvaRate, double fodecRate,
    double discountRate, double discountAmount)
{
    const Money unitTtc = unitPriceTtc(Decimal::of(unitPriceHt), Decimal::percent(discountRate),
        Decimal::percent(fodecRate), Decimal::percent(tvaRate));
    const SaleLineTotals totals
        = saleLineTotals(Decimal::of(quantity), Decimal::of(unitPriceHt), Decimal::percent(discountRate),
            Money::of(discountAmount), Decimal::percent(tvaRate), Decimal::percent(fodecRate));
    return { unitTtc.toDouble(), totals.ht.toDouble(), totals.ttc.toDouble() };
}

} // namespace

LinePricing linePricing(
    double quantity, double unitPriceHt, double tvaRate, double fodecRate, double discountRate)
{
    return pricing(quantity, unitPriceHt, tvaRate, fodecRate, discountRate, 0);
}

LinePricing linePricing(const Saleligne& line)
{
    return pricing(line.quantity, line.unitPriceHt, line.tvaRate, line.fodecRate, line.discountRate,
        line.discountAmount);
}

// Lines without a product all share the key "0", so they replace one another like lines of one
// product.
QString naturalKey(const Saleligne& line) { return QString::number(line.productId.value_or(0)); }

QList<Saleligne> normalizeLinesReplace(const QList<Saleligne>& lines)
{
    QList<Saleligne> out;
    QHash<QString, qsizetype> positions;
    for (const Saleligne& line : lines) {
        const QString key = naturalKey(line);
        const auto seen = positions.constFind(key);
        if (seen == positions.cend()) {
            // The position of the first line is remembered and later ones overwrite it: products
            // 5, 8, 5 give two lines, the last 5 and then 8.
            positions.insert(key, out.size());
            out.append(line);
        } else {
            out[*seen] = line;
        }
    }
    return out;
}

// Adds the totals stored on the lines without counting them again, so they must be up to date.
double linesTotalTtc(const QList<Saleligne>& normalized)
{
    double total = 0;
    for (const Saleligne& line : normalized)
        total += line.totalTtc;
    return total;
}

QString fmtQty(double quantity)
{
    if (quantity == std::trunc(quantity))
        return QString::number(qint64(quantity));
    QString text = fixedDecimals(quantity, 2);
    // The point ends the loop, so zeros of the whole part survive: 10.00 becomes "10." and then
    // "10", and 1.50 becomes "1.5".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

Saleligne lineFromProposal(const SellingQuickAddArgs& args, bool correction)
{
    Saleligne line;
    line.productId = args.productId;
    line.productName = args.label;
    line.quantity = correction ? std::abs(args.quantity) : args.quantity;
    line.unitPriceHt = args.unitPriceHt;
    line.tvaRate = args.tvaRate;
    line.fodecRate = args.fodecRate;
    line.discountRate = args.discountRate;
    return line;
}

int addOrReplaceLine(QList<Saleligne>& lines, Saleligne line, bool correction)
{
    if (correction)
        line.quantity = std::abs(line.quantity);
    // Counted after the sign change, so that the totals match the quantity that is stored.
    line.computeTotalsFallback();
    const QString key = naturalKey(line);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (naturalKey(lines.at(i)) == key) {
            lines[i] = std::move(line);
            return int(i);
        }
    }
    lines.append(std::move(line));
    return int(lines.size() - 1);
}

DocumentTotals documentTotals(double linesTotal, bool invoice, const Sale* saved, bool linesChangedSinceSave,
    const CompanyFiscalSettings* settings)
{
    if (!invoice)
        return { linesTotal, 0 };
    // A saved total of 0 or less does not count as the server's, and the company settings decide
    // below.
    if (saved && saved->totalAmount > 0) {
        const double stamp = saved->stampApplied.value_or(false) ? saved->stampAmount.value_or(0) : 0;
        // With a saved total of 101 and a stamp of 1, lines changed to 120 show 121; unchanged
        // lines show the saved 101.
        if (linesChangedSinceSave)
            return { linesTotal + stamp, stamp };
        return { saved->totalAmount, stamp };
    }
    if (settings && settings->salesStampEnabled)
        return { linesTotal + settings->salesStampAmount, settings->salesStampAmount };
    return { linesTotal, 0 };
}

} // namespace zantiro
