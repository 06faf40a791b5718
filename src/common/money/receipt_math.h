#pragma once

#include "common/money/decimal_money.h"

namespace zantiro {

// The six fields of a receipt-order line that the line arithmetic reads; rates are fractions (0.19 is 19 %).
struct ReceiptMathLine {
    double quantity = 0;
    double grossPurchasePriceHt = 0; // 0 when the line has none: the unit cost is used instead
    double unitCostHt = 0;
    double discountRate = 0;
    double tvaRate = 0;
    double fodecRate = 0;
};

// The four amounts of one line, each a decimal figure to the millime.
struct LineBreakdown {
    double ht = 0;
    double fodec = 0; // shown as TPF
    double tva = 0;
    double ttc = 0;

    friend bool operator==(const LineBreakdown&, const LineBreakdown&) = default;
};

class ReceiptMath {
public:
    ReceiptMath() = delete;

    // Three decimals, half away from zero on the exact binary value of x (0.0625 -> 0.063,
    // 1.0005 -> 1.0 because it is stored just below the tie). |x| >= 1e21, inf and NaN come back unchanged.
    static double r3(double x);

    // unitPrice x quantity x (1 - discountRate) in decimals, rounded once half away from zero to the
    // millime; the operands are read as the decimals they print as.
    static double lineHt(double discountRate, double unitPrice, double quantity);
    // (ht + fodec) x tvaRate, rounded the same way: VAT is charged on HT plus FODEC.
    static double lineTva(double ht, double fodec, double tvaRate);
    static Money lineHtOf(Decimal discountRate, Decimal unitPrice, Decimal quantity);
    static Money lineTvaOf(Money ht, Money fodec, Decimal tvaRate);

    static LineBreakdown breakdown(const ReceiptMathLine& line);

    // Any line type with the six fields under these names, so a full receipt-order line can be passed as it
    // is.
    template <typename L>
    requires requires(const L& l)
    {
        double(l.quantity) + double(l.grossPurchasePriceHt) + double(l.unitCostHt) + double(l.discountRate)
            + double(l.tvaRate) + double(l.fodecRate);
    }
    static LineBreakdown breakdown(const L& line)
    {
        return breakdown(ReceiptMathLine { double(line.quantity), double(line.grossPurchasePriceHt),
            double(line.unitCostHt), double(line.discountRate), double(line.tvaRate),
            double(line.fodecRate) });
    }
};

} // namespace zantiro
