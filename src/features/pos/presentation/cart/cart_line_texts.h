#pragma once

#include "features/pos/public/pos_line.h"

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One cart line as the cart views write it; the rows only lay these out.
struct PosCartLineTexts {
    QString name; // "Article 42" when the line has none
    QString unitPriceText; // "108.000", or "120.000→108.000" for a discount shown
    QString quantityText; // with the sector's quantity decimals
    QString totalText; // the line total
    std::optional<QString> grossTotalText; // before the discount, when the discount is shown
    std::optional<double> remainingQuantity; // return mode, for a line of a returned sale
    std::optional<double> discountPercent; // when discounts are shown (jewelry)
    bool isReturnLine = false;

    friend bool operator==(const PosCartLineTexts&, const PosCartLineTexts&) = default;

    // "240.000→216.000" with a gross total, else the line total.
    QString shownTotalText() const;
};

namespace cart_texts {

// The unit price less the line's discount, the discount held to 0..100, to 3 decimals.
double effectiveUnitPrice(const PosLine& line);

PosCartLineTexts lineTexts(const PosLine& line, int qtyDecimals, bool showsDiscounts, bool isReturnMode);

// "n article", with an "s" from 2 on ("0 article").
QString articleCount(int count);
// "Panier", or "Panier (n article…)".
QString cartTitle(int count);

// Expanded row, a line of a returned sale: "RET : 3.000 / 5.000" and "Reste : 1.000".
QString returnedOfSold(const QString& quantityText, double soldQuantity);
QString remainingLine(double remaining);
// Medium row, second line: "2.000 × 12.500", and "Vendu 5.000 · reste 0.000" apart.
QString quantityTimesPrice(const PosCartLineTexts& texts);
QString soldAndRemaining(double soldQuantity, std::optional<double> remaining);
// "Remise 10.00 %".
QString discountText(double percent);
// Compact row: "2.000 × 12.500 · Remise 10.00 % · reste 3.000".
QString compactDetail(const PosCartLineTexts& texts, bool isReturnMode, bool hasSoldQuantity);

// What the total line shows: the total, or in return mode with only return lines, its
// absolute value (the sum handed back shows positive).
double displayTotal(const QList<PosLine>& lines, double total, bool isReturnMode);
// "TOTAL", or in return mode "À rendre au client" ("À RENDRE" in the compact footer).
QString totalLabel(bool isReturnMode, bool compact);
// "Traitement…", "Enregistrement…" (a cart write waits), "VALIDER LE RETOUR (F4)" or "PAYER (F4)".
QString payText(bool isSubmitting, bool isReturnMode, bool isSavingCart = false);
// The return banner: "MODE RETOUR sur ticket T-1", or the hint without a code.
QString returnBanner(const std::optional<QString>& originalSaleCode);
// The summary bar for screen readers.
QString summaryAccessibleName(int count, const QString& totalText);

} // namespace cart_texts

} // namespace zantiro
