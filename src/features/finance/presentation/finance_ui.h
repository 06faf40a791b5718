#pragma once

#include <QString>

#include <optional>

class QColor;
class QLabel;
class QWidget;

namespace zantiro {

struct AmountRule;
class CustomFormTextFieldForm;
class ProviderContainer;

namespace finance_ui {

// Amounts typed in the finance dialogs: three decimals, never negative, read by the app's one
// amount rule (a comma or a point; "250,75" is 250.75).
const AmountRule& amountRule();
// "Montant invalide…" for an empty or unreadable text, none for an amount: nothing is sent then.
std::optional<QString> amountProblem(const QString& text);
// The amount typed; none where amountProblem speaks.
std::optional<double> amountOf(const QString& text);
// A labelled amount field of that rule.
CustomFormTextFieldForm* amountField(const QString& label, const QString& name, QWidget* parent);
// A typed note: trimmed, none when empty.
std::optional<QString> noteOf(const QString& text);

// The centred sentence of a view the user may not see, or of a failed slice.
QLabel* centredSentence(const QString& name, QWidget* parent);

// Whether the signed-in user holds that right; nobody signed in holds none.
bool userHas(ProviderContainer& container, const QString& permission);
// The right to see the finance dashboard.
inline constexpr const char* kFinanceView = "FINANCE_VIEW";

} // namespace finance_ui

} // namespace zantiro
