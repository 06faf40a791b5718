#pragma once

#include "features/purchase/domain/ocr/ocr_invoice.h"
#include "features/purchase/domain/ocr/ocr_review.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::OcrReviewRules {

// How serious a doubt of the server is: red, with an error icon, or orange, with a warning.
enum class Severity { serious, warning };

QColor colorOf(Severity severity);

// One concern of a line: a single text, or a title over its details (the price gap).
struct Concern {
    Severity severity = Severity::warning;
    QString text; // the title, for a block
    QStringList details; // empty: a one-line concern

    bool blocking() const { return severity == Severity::serious; }
    bool isBlock() const { return !details.isEmpty(); }
};

// The first texts of an editable line.
struct LineTexts {
    QString quantity;
    QString unitCost;
    QString vat;
    QString fodec;
    QString discount;
};

// An invoice line as the review starts it: the invoice's quantity (1 when absent), price and
// discount, the VAT rate the review detected; FODEC 0.
LineTexts textsFromOcr(const OcrLine& line, const OcrLineReview& review);
// A line the user adds, or the only line of an invoice read without lines.
LineTexts emptyTexts();
// A number read from the invoice as its field shows it: an integer without decimals, a decimal
// written so ("2.0") or with a fraction in its shortest form.
QString numberText(double value, bool writtenDecimal = false);

// The concern of a line's price review, which has a reason.
Concern concernForPrice(const FieldReview<double>& review);
// The concern of a line's VAT review, which has a reason.
Concern concernForVat(const FieldReview<double>& review);
// Price first, then VAT; none for the empty review.
QList<Concern> lineConcerns(const OcrLineReview& review);
bool anyBlocking(const QList<Concern>& concerns);
// "+15,0" for 11.5 against 10, "-10,0" for 9 against 10; 0 when the existing price is 0.
QString gapText(double detected, double existing);

enum class ReviewKind { price, vat, totalHt, totalTtc };
// The hint under an invoice total; none when the review has no reason.
std::optional<Concern> reviewHint(const FieldReview<double>& review, ReviewKind kind);
// The hint under a line's article, from the reason of its product review.
std::optional<Concern> productHint(const OcrLineReview& review);

// The frame of a line card: its colour and width.
struct Frame {
    QColor color;
    double width = 1;
};
enum class FrameKind { noArticle, serious, concern, fine };
FrameKind frameKindOf(bool hasArticle, const OcrLineReview& review);
Frame frameOf(FrameKind kind);

} // namespace zantiro::OcrReviewRules
