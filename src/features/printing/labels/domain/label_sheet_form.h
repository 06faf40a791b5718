#pragma once

#include "features/printing/labels/domain/label_dtos.h"

#include <QString>

#include <optional>

namespace zantiro {

// The layout as the label page's fields hold it: texts typed freely, read only when a sheet is
// asked for, each falling back on its default when it does not read.
struct LabelSheetForm {
    LabelSize size = LabelSize::mm60x30;
    QString margin = QStringLiteral("6");
    QString gutter = QStringLiteral("4");
    QString columns = QStringLiteral("3");
    QString rows = QStringLiteral("7");
    bool drawBorder = true;
    bool showCutGuides = true;
    QString currency = LabelSpecDto::kDefaultCurrency;
    QString decimals = QStringLiteral("3");
    bool priceTtc = true;
    bool showCodeText = true;
    bool showBarcode = false;

    // Margin and gutter read as any typed amount ("6,5" is 6.5), their default when blank or no
    // number; columns and rows absent when they are no whole number; a blank currency is "DT".
    LabelSpecDto toSpec() const;
};

// A whole decimal number, blanks around it allowed ("3.5" and "3 " differ: the first does not read).
std::optional<int> readLabelInteger(const QString& text);
// A decimal number read as the app reads amounts: comma or point, Arabic-Indic digits, always finite.
std::optional<double> readLabelDecimal(const QString& text);

} // namespace zantiro
