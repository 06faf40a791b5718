#pragma once

#include "features/selling/public/sale.h"

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

struct CompanyFiscalSettings;

// A line the quick-add panel proposes; rates are percentages.
struct SellingQuickAddArgs {
    qint64 productId = 0;
    QString label;
    double quantity = 1; // 0.001 to 999999
    double unitPriceHt = 0;
    double tvaRate = 0;
    double fodecRate = 0;
    double discountRate = 0;
};

// What a line costs as typed, in decimals to the millime: the unit price with taxes after the
// discount (each step rounded), and the line's totals before and after taxes as the server counts
// them (Saleligne::computeTotalsFallback).
struct LinePricing {
    double unitTtc = 0;
    double totalHt = 0;
    double totalTtc = 0;
};
LinePricing linePricing(
    double quantity, double unitPriceHt, double tvaRate, double fodecRate, double discountRate);
LinePricing linePricing(const Saleligne& line);

// The product key of a line: its product id as text, "0" without one.
QString naturalKey(const Saleligne& line);
// One line per product key: the last line of a key, at the place of its first.
QList<Saleligne> normalizeLinesReplace(const QList<Saleligne>& lines);
// The sum of the lines' own totals including taxes.
double linesTotalTtc(const QList<Saleligne>& normalized);

// A whole number without decimals, otherwise two decimals without trailing zeros (1.256 gives 1.26).
QString fmtQty(double quantity);

// The line a proposal makes: no ids, totals counted; a correction keeps quantities positive.
Saleligne lineFromProposal(const SellingQuickAddArgs& args, bool correction);
// Adds the line, or replaces the first one of its product in place; gives its position.
int addOrReplaceLine(QList<Saleligne>& lines, Saleligne line, bool correction);

struct DocumentTotals {
    double total = 0;
    double stamp = 0;
};

// What the bottom bar shows. An invoice the server has counted shows the server's total and stamp
// until a line changes; then the lines total plus the stamp it was saved with. An invoice never
// counted adds the company's stamp when the settings are known and enable it. Other documents
// carry no stamp.
DocumentTotals documentTotals(double linesTotal, bool invoice, const Sale* saved, bool linesChangedSinceSave,
    const CompanyFiscalSettings* settings);

} // namespace zantiro
