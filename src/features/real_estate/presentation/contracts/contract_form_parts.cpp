/*
 * Builds the small widgets and texts that the contract form is assembled from. The widget builders
 * mostly return objects without a parent, which pass to Qt's ownership once the caller puts them
 * in a layout or another widget. A card comes from sectionCard, and cardColumn then gives back its
 * column so that content can be added under the heading. The code lists of the header serve as the
 * lookup tables for the payment mode functions.
 */
#include "features/real_estate/presentation/contracts/contract_form_parts.h"

#include "common/widgets/amount_input.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/domain/real_estate_unit.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"
#include "features/real_estate/presentation/widgets/overview_tiles.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace zantiro::contract_form {

// The match is exact and case-sensitive: "CASH" is a mode, "cash" and an empty text are not.
bool isPaymentMode(const QString& code)
{
    for (const Code& mode : kPaymentModes)
        if (code == QLatin1String(mode.code))
            return true;
    return false;
}

QString modeLabel(const QString& code)
{
    // Labels are read as UTF-8 because they carry accents, so "CHECK" gives "Chèque"; the codes
    // are plain ASCII and compare as Latin-1.
    for (const Code& mode : kPaymentModes)
        if (code == QLatin1String(mode.code))
            return QString::fromUtf8(mode.label);
    return code;
}

const QStringList& tabLabels()
{
    // The doubled ampersand shows as a single one where a tab's text is drawn; alone it would mark
    // a keyboard shortcut.
    static const QStringList labels { QStringLiteral("Informations générales"), QStringLiteral("Unités"),
        QStringLiteral("Échéancier && Paiements"), QStringLiteral("Documents"), QStringLiteral("Notes") };
    return labels;
}

QScrollArea* scrolled(QWidget* content, const QString& name)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(name);
    // Lets the content follow the width of the viewport instead of staying at its own size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QLabel* mutedLabel(const QString& text, QWidget* parent, bool italic)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    setRole(label, Role::muted);
    if (italic) {
        QFont font = label->font();
        font.setItalic(true);
        label->setFont(font);
    }
    keepAlignedToLayout(label, Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QFrame* sectionCard(const QString& name, const QString& icon, const QString& title, QWidget* trailing)
{
    QFrame* card = overviewCard(name);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto* heading = new QHBoxLayout;
    auto* glyph = new QLabel(card);
    glyph->setPixmap(kit::icon(icon, AppTheme::colors().primary).pixmap(20, 20));
    heading->addWidget(glyph);
    QLabel* titleLabel = overviewTitle(title, card);
    titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    keepAlignedToLayout(titleLabel, Qt::AlignLeft | Qt::AlignVCenter);
    // The stretch gives the title all the spare width, which pushes the trailing control to the
    // far end.
    heading->addWidget(titleLabel, 1);
    if (trailing)
        heading->addWidget(trailing);
    column->addLayout(heading);
    return card;
}

// The cast is unchecked: it holds only for a card whose layout is a QVBoxLayout, as sectionCard
// installs.
QVBoxLayout* cardColumn(QFrame* card) { return static_cast<QVBoxLayout*>(card->layout()); }

QWidget* labelledWithNote(const QString& label, QWidget* field, QLabel* note)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* name = new QLabel(label, box);
    name->setBuddy(field);
    keepAlignedToLayout(name, Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(name);
    column->addWidget(field);
    if (note)
        column->addWidget(note);
    return box;
}

QLineEdit* amountField(const QString& name, const QString& text, AmountRule rule)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    AmountInput::attach(edit, rule);
    return edit;
}

QLineEdit* wholeField(const QString& name, const QString& text)
{
    auto* edit
        = amountField(name, text, { .decimals = 0, .allowNegative = true, .kind = AmountKind::quantity });
    // Must come after amountField, which sets the hint for formatted numbers. It only steers
    // on-screen keyboards; a minus sign stays allowed by the rule above, so a negative count can
    // reach the schedule's own checks.
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    return edit;
}

QComboBox* codeComboBox(const QString& name, std::initializer_list<Code> codes, const QString& current)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    for (const Code& code : codes)
        box->addItem(QString::fromUtf8(code.label), QString::fromLatin1(code.code));
    // findData gives -1 for a code not in the list, and max turns that into 0, so the first entry
    // is selected rather than none.
    box->setCurrentIndex(std::max(0, box->findData(current)));
    return box;
}

// Rounds to the whole metre, halves away from zero, without digit grouping: 84.5 gives "85 m²" and
// 1234.4 gives "1234 m²".
QString surfaceText(double surface) { return QString::number(std::llround(surface)) + QStringLiteral(" m²"); }

void showNote(QLabel* label, const QString& error, const QString& hint)
{
    label->setText(error.isEmpty() ? hint : error);
    // Set on each call because the same label serves for errors and hints in turn; otherwise a
    // hint could keep the look of the error before it.
    setRole(label, error.isEmpty() ? Role::caption : Role::errorLine);
    label->setVisible(!label->text().isEmpty());
}

QString initialPrice(const RealEstateUnit& unit)
{
    // A unit without a sale price starts with an empty field, not with a typed zero.
    return unit.salePrice ? fieldAmount(*unit.salePrice) : QString();
}

} // namespace zantiro::contract_form
