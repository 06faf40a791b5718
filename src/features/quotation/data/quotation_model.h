#pragma once

#include "features/quotation/public/quotation.h"

#include <QJsonObject>

namespace zantiro {

// A quotation line as the server sends and takes it. Ids are JSON integers or null (anything else
// fails the reading with JsonTypeError); texts take the text form of any scalar; amounts are a
// number or a text with a decimal point, 0 otherwise. Rates read as fractions up to 1 and as
// percentages above; they are always written as fractions.
struct QuotationLineModel : QuotationLine {
    static QuotationLineModel fromJson(const QJsonObject& json);
    static QuotationLineModel fromEntity(const QuotationLine& line);
    QJsonObject toJson() const;

    // 1 or less is a fraction (1 itself is 100 %); above 1 already a percentage.
    static double toPercent(double rate);
};

// A quotation as the server sends and takes it, itself the record. Writing leaves out what the
// server owns: number, status, names, date, totals, deposit amount, flags and delivery note.
struct QuotationModel : Quotation {
    static QuotationModel fromJson(const QJsonObject& json);
    static QuotationModel fromEntity(const Quotation& quotation);
    QJsonObject toJson() const;
};

} // namespace zantiro
