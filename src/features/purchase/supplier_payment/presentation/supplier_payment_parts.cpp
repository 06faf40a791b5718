/*
 * Formats amounts and builds the small labels, cards and icon rows that share one look. Amounts
 * run through a chain: amount3 rounds and formats, dinars adds the currency, and lineHeading and
 * infoChip build on those, so a change to amount3 reaches them too. The widget factories parent
 * each result to the widget passed in, and textsUnder goes the other way, reading texts back out
 * of a widget tree.
 */
#include "features/purchase/supplier_payment/presentation/supplier_payment_parts.h"

#include "common/money/fixed_decimals.h"
#include "common/money/receipt_math.h"
#include "core/theme/app_theme.h"
#include "features/purchase/supplier_payment/domain/supplier_payment_editor_state.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace zantiro::payment_parts {

namespace {

QLabel* rowIcon(AppIcon glyph, const QColor& color, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(AppIcons::icon(glyph, color).pixmap(QSize(18, 18)));
    icon->setFixedSize(20, 20);
    return icon;
}

} // namespace

// Rounds before formatting, so ReceiptMath decides the last digit kept; 12 gives "12.000".
QString amount3(double value) { return fixedDecimals(ReceiptMath::r3(value), 3); }

QString dinars(double value) { return amount3(value) + QStringLiteral(" DT"); }

QString typeLabel(const std::optional<QString>& code)
{
    // An absent code becomes an empty string, and the upper-casing lets a code match in either
    // case.
    return SupplierPaymentCodes::paymentTypeLabel(code.value_or(QString()).toUpper());
}

QString lineHeading(const QString& type, double amount)
{
    return QStringLiteral("Ligne ") + type + QStringLiteral(" — ") + dinars(amount);
}

Tone toneFor(bool danger, bool warning, bool success)
{
    // The order settles overlaps: danger with warning gives danger, warning with success gives
    // warning.
    return danger ? Tone::danger : (warning ? Tone::warning : (success ? Tone::success : Tone::neutral));
}

QLabel* infoChip(const QString& label, double value, Tone tone, QWidget* parent, const QString& unit)
{
    auto* chip = new QLabel(label + QStringLiteral(": ") + amount3(value) + QLatin1Char(' ') + unit, parent);
    chip->setObjectName(QStringLiteral("supplier_payment_info_chip"));
    setRole(chip, Role::chip);
    setTone(chip, tone);
    return chip;
}

QLabel* miniChip(const QString& text, QWidget* parent)
{
    auto* chip = new QLabel(text, parent);
    chip->setObjectName(QStringLiteral("supplier_payment_mini_chip"));
    setRole(chip, Role::chip);
    return chip;
}

QFrame* card(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    setRole(frame, Role::card);
    return frame;
}

QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QWidget* iconRow(AppIcon glyph, const QColor& color, const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Held at the top, so the icon stays beside the first line when the text wraps.
    layout->addWidget(rowIcon(glyph, color, row), 0, Qt::AlignTop);
    layout->addWidget(wrapped(text, row), 1);
    return row;
}

QString textsUnder(const QWidget* widget)
{
    QStringList texts;
    // The search goes down through nested children too. isHidden reads the widget's own state, so
    // texts can be collected before the window is on screen. A tool button without text is skipped
    // and adds no blank line.
    for (const QObject* child : widget->findChildren<QObject*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(child); label && !label->isHidden())
            texts << label->text();
        else if (const auto* box = qobject_cast<const QCheckBox*>(child); box && !box->isHidden())
            texts << box->text();
        else if (const auto* button = qobject_cast<const QToolButton*>(child);
                 button && !button->text().isEmpty())
            texts << button->text();
    }
    return texts.join(QLatin1Char('\n'));
}

} // namespace zantiro::payment_parts
