#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace zantiro::ledger {

// The ledger's tones: danger red, warning orange, success green, neutral slate.
enum class Tone { neutral, success, warning, danger };
QColor toneColor(Tone tone);
QString toneName(Tone tone); // "neutral", "success", "warning", "danger"

// Three decimals, a point, no grouping, then " DT": "1234.500 DT".
QString money(double amount);
// "-" for none or empty; dd/MM/yyyy for an ISO-8601 text; else its first 10 characters.
QString formatDate(const std::optional<QString>& text);
// "BE", "Paiement", "Règlement", "Avance" by the upper-cased type; another as sent; "-" for none.
QString typeLabel(const std::optional<QString>& type);
// Green for VALIDATED or PAID, red for CANCELED (upper-cased), orange for anything else.
Tone statusTone(const std::optional<QString>& status);
// The totals' tones: "Reste" and "Solde net" danger above 0, "Avance" warning above 0.
Tone dueTone(double amount);
Tone advanceTone(double amount);
// A running balance: red above 0, green at 0 or below.
Tone balanceTone(double balance);

} // namespace zantiro::ledger
