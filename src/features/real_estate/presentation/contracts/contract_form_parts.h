#pragma once

#include "common/money/parse_amount.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace zantiro {

struct RealEstateUnit;

// The pieces the new contract's form is built of, shared by its tabs and side panel.
namespace contract_form {

struct Code {
    const char* code;
    const char* label;
};
inline constexpr Code kPaymentModes[]
    = { { "CASH", "Espèces" }, { "CHECK", "Chèque" }, { "TRAITE", "Traite" }, { "BANK_TRANSFER", "Virement" },
          { "LEASING", "Leasing immobilier" }, { "MIXED", "Mixte" } };
inline constexpr Code kFrequencies[] = { { "MONTHLY", "Mensuelle" }, { "QUARTERLY", "Trimestrielle" },
    { "SEMIANNUAL", "Semestrielle" }, { "ANNUAL", "Annuelle" } };

bool isPaymentMode(const QString& code);
// The mode's words; another code as it stands.
QString modeLabel(const QString& code);
const QStringList& tabLabels();

QScrollArea* scrolled(QWidget* content, const QString& name);
QLabel* mutedLabel(const QString& text, QWidget* parent, bool italic = false);
// A bordered card: the icon and the bold title, an optional control at the title's end, the
// child under them.
QFrame* sectionCard(
    const QString& name, const QString& icon, const QString& title, QWidget* trailing = nullptr);
QVBoxLayout* cardColumn(QFrame* card);
// A labelled field over its note line.
QWidget* labelledWithNote(const QString& label, QWidget* field, QLabel* note = nullptr);
QLineEdit* amountField(const QString& name, const QString& text, AmountRule rule = {});
QLineEdit* wholeField(const QString& name, const QString& text);
QComboBox* codeComboBox(const QString& name, std::initializer_list<Code> codes, const QString& current);
QString surfaceText(double surface);
// The error in red, else the hint in grey; hidden when both are empty.
void showNote(QLabel* label, const QString& error, const QString& hint);
// The agreed price a unit starts with: its sale price with a point and three decimals.
QString initialPrice(const RealEstateUnit& unit);

} // namespace contract_form

} // namespace zantiro
