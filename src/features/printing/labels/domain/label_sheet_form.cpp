/*
 * Reads the typed texts of the label form into a layout ready to send, putting a default or an
 * absent value where a text does not read.
 */
#include "features/printing/labels/domain/label_sheet_form.h"

#include "common/money/parse_amount.h"

namespace zantiro {

std::optional<int> readLabelInteger(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    // A failed toInt also answers 0, so the flag is what tells a typed "0" from "abc".
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A margin typed "6,5" is meant as 6.5 mm, never as the default.
std::optional<double> readLabelDecimal(const QString& text) { return parseAmountOrNull(text); }

LabelSpecDto LabelSheetForm::toSpec() const
{
    LabelSpecDto spec;
    spec.size = size;
    spec.marginMm = readLabelDecimal(margin).value_or(LabelSpecDto::kDefaultMarginMm);
    spec.gutterMm = readLabelDecimal(gutter).value_or(LabelSpecDto::kDefaultGutterMm);
    spec.showCodeText = showCodeText;
    spec.showBarcode = showBarcode;
    spec.priceTtc = priceTtc;
    const QString symbol = currency.trimmed();
    spec.currencySymbol = symbol.isEmpty() ? LabelSpecDto::kDefaultCurrency : symbol;
    // No fallback here: an unread text stays absent, and the request then omits the key.
    spec.columns = readLabelInteger(columns);
    spec.rows = readLabelInteger(rows);
    spec.showCutGuides = showCutGuides;
    spec.drawBorder = drawBorder;
    // "2" gives 2 decimals, while a blank or "2.5" gives the default 3.
    spec.priceDecimals = readLabelInteger(decimals).value_or(LabelSpecDto::kDefaultPriceDecimals);
    return spec;
}

} // namespace zantiro
