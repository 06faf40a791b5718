#pragma once

#include "features/articles/public/article.h"

#include <QList>
#include <QString>

#include <optional>

// How the documents' keyboard line entries (sale, quotation, purchase) read what is typed and
// name the article it finds.
namespace zantiro::QuickAddRules {

constexpr double kMinQuantity = 0.001;
constexpr double kMaxQuantity = 999999;

// A box's number by the shared amount reader (parseAmount): 0 when it does not read.
double readNumber(const QString& text);
// Kept between 0.001 and 999999.
double clampQuantity(double quantity);
// As Enter in "Qté" takes it: 0 or less becomes 1, then clamped.
double normalizedQuantity(double quantity);
// Three decimals without trailing zeros nor a trailing point (2.500 gives 2.5, 3.000 gives 3).
QString quantityText(double quantity);

// At least six characters, a digit among them, and only letters A to Z, digits, "-", "_" and blanks.
bool looksLikeBarcode(const QString& text);
// Turns "reference - name", the text shown after a choice, back into a searchable term: the head
// when it is a code of six digits or more, else the tail, else the head.
QString cleanQuery(const QString& text);

// The first article whose code, then whose reference, is exactly the trimmed code.
std::optional<Article> exactMatch(const QList<Article>& articles, const QString& code);
// "reference - name", or whichever of the two is not empty.
QString articleLabel(const Article& article);
// The price before taxes: from the price with taxes when there is one, else the price before
// taxes, else 0; three decimals.
QString unitPriceHtText(const Article& article);

} // namespace zantiro::QuickAddRules
