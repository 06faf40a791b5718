#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace zantiro {

struct AmountRule;

namespace payroll_ui {

// Pay amounts: three decimals, never negative.
const AmountRule& payRule();
// Empty is no amount; anything else must read, so a typo is never sent as 0 nor wipes a salary.
std::optional<QString> payProblem(const QString& text);
// The amount typed: none for an empty text, or for one that does not read (validate first).
std::optional<double> payOf(const QString& text);
// Amounts and dates read left to right in a right-to-left window too.
QString leftToRight(const QString& text);

} // namespace payroll_ui

} // namespace zantiro
