#pragma once

#include <QString>

// The arithmetic and readings of the purchase editors' line entry. Rates are percentages as typed
// (19 for 19 %).
namespace zantiro::QuickAddMath {

constexpr int kMinPieces = 1;
constexpr int kMaxPieces = 999999;

struct Totals {
    double unitTtc = 0;
    double ht = 0;
    double ttc = 0;
};

// HT = unit × (1 − discount) × quantity, FODEC on HT, VAT on HT plus FODEC, each step rounded to
// three decimals; the unit price with taxes is TTC / quantity (0 for no quantity).
Totals totals(double quantity, double unitHt, double tvaPercent, double fodecPercent, double discountPercent);

// The whole part of the pieces field, at most 999999; 0 when it does not read.
int readPieces(const QString& text);
// Pieces as a line takes them: at least 1, at most 999999.
int boundedPieces(int pieces);

// The pick sheet's test of a code-like text: six characters or more, only letters A to Z, digits,
// "-", "_" and blanks (no digit needed).
bool pickLooksLikeCode(const QString& text);

} // namespace zantiro::QuickAddMath
