/*
 * Formats rates for display, scaling the fraction to a percentage before limiting decimals, so
 * 0.015 keeps its half percent.
 */
#include "features/purchase/withholding/domain/withholding_tax_type.h"

#include "common/money/fixed_decimals.h"

namespace zantiro {

QString WithholdingTaxType::rateLabel() const { return fixedDecimals(rate * 100, 2) + QStringLiteral("%"); }

QString WithholdingTaxType::displayLabel() const
{
    return label + QStringLiteral(" (") + rateLabel() + QStringLiteral(")");
}

} // namespace zantiro
