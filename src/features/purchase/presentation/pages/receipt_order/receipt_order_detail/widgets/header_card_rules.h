#pragma once

#include "features/purchase/public/fournisseur.h"
#include "features/purchase/withholding/domain/withholding_tax_type.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What the purchase editors' header card shows and derives, apart from its widgets.
namespace zantiro::HeaderCardRules {

// The code (empty when absent), " - ", the company name.
QString supplierLabel(const Fournisseur& supplier);

// The supplier's default withholding type as a type of its own, active; none when the supplier
// carries no default.
std::optional<WithholdingTaxType> defaultWithholdingOf(const Fournisseur& supplier);

// The types whose label or code (ignoring case) or whose rate written as a plain decimal number
// ("0.015") holds the query, trimmed; every type for a blank query.
QList<WithholdingTaxType> matchingTypes(const QList<WithholdingTaxType>& types, const QString& query);

// The date field's text: yyyy-MM-dd, zero-padded.
QString dateText(const QDate& date);
// The day the date field's text names; none when it names none.
std::optional<QDate> dateOf(const QString& text);

} // namespace zantiro::HeaderCardRules
