/*
 * Supplies the small widgets and text fallbacks that the units screens share: captions, status
 * chips, filter drop-downs, an empty-state panel and view tabs. The builders return plain widgets
 * and report presses through the callbacks they are given, keeping no state of their own. The text
 * helpers turn absent values into a placeholder. Two classes adjust Qt's behaviour: an event
 * filter that keeps the wheel from changing an unfocused drop-down, and a delegate that lays out
 * each cell in its text's own direction.
 */
#include "features/real_estate/presentation/units/units_view_parts.h"

#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/units/units_browse_logic.h"
#include "features/real_estate/presentation/widgets/filled_chip.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

namespace zantiro {

QColor unitsMuted() { return AppTheme::colors().slate; }

QColor unitsWithAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// A null objectName leaves the label unnamed.
QLabel* unitsCaption(const QString& text, QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(text, parent);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    setRole(label, Role::caption);
    return label;
}

// The control must not be null: it is moved under the new box, which then owns it. As the
// caption's buddy it takes the focus when the caption's shortcut, if it has one, is pressed.
QWidget* unitsLabelledControl(const QString& label, QWidget* control, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* title = unitsCaption(label, box);
    title->setBuddy(control);
    control->setParent(box);
    column->addWidget(title);
    column->addWidget(control);
    return box;
}

QLabel* unitStatusChip(const QString& status, QWidget* parent)
{
    // The status's own colour, which is no tone.
    auto* chip = new real_estate_ui::FilledChip(unitStatusText(status), unitStatusColor(status), parent);
    chip->setObjectName(QStringLiteral("unit_status_chip"));
    chip->setContentsMargins(8, 1, 8, 1);
    chip->setRadius(8);
    setTextLook(chip, 11, QFont::DemiBold, AppTheme::colors().onPrimary);
    // Maximum keeps the chip from growing past its text when a layout has room to spare.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

// Tests presence, not value: an amount of 0 is formatted as money, and only an absent one gives
// the fallback.
QString unitMoneyOr(const std::optional<double>& amount, const QString& none)
{
    return amount ? realEstateUnitMoney(*amount) : none;
}

// Floor 0 reads "0"; only a missing floor reads "-".
QString unitFloorDigits(const std::optional<qint64>& floor)
{
    return floor ? QString::number(*floor) : QStringLiteral("-");
}

// Absent and empty texts both read "-"; a text of spaces is returned as it is.
QString unitTextOr(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

// The first entry, allLabel, carries no data, so its itemData is an invalid QVariant, which
// callers can read as no filter. It stays current when current is invalid or matches no choice; if
// two choices share the value, the later one wins.
QComboBox* unitsChoiceBox(const char* objectName, const QString& allLabel,
    const QList<QPair<QString, QVariant>>& choices, const QVariant& current, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(objectName));
    combo->addItem(allLabel);
    for (const auto& [label, value] : choices) {
        combo->addItem(label, value);
        if (current.isValid() && value == current)
            combo->setCurrentIndex(combo->count() - 1);
    }
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Caps the width that AdjustToContents would otherwise let a long label claim.
    combo->setMaximumWidth(260);
    combo->setFocusPolicy(Qt::StrongFocus);
    return combo;
}

// The stretches above and below centre the content vertically. An empty action gives no button,
// and an action without a callback gives a disabled one. The box has no parent, so the caller must
// place or own it.
QWidget* unitsGuidedState(const QString& icon, const QString& message, const QString& action,
    std::function<void()> onAction, const char* objectName)
{
    auto* box = new QWidget;
    box->setObjectName(QString::fromLatin1(objectName));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 32, 16, 32);
    column->setSpacing(12);
    column->addStretch(1);
    auto* glyph = new QLabel(box);
    glyph->setPixmap(MaterialIcons::icon(icon, AppTheme::colors().slateLight).pixmap(64, 64));
    glyph->setAlignment(Qt::AlignCenter);
    column->addWidget(glyph);
    auto* text = new QLabel(message, box);
    text->setObjectName(QStringLiteral("units_state_message"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    setRole(text, Role::muted);
    column->addWidget(text);
    if (!action.isEmpty()) {
        auto* button = new QPushButton(action, box);
        button->setObjectName(QStringLiteral("units_state_action"));
        button->setProperty("variant", QStringLiteral("outlined"));
        button->setEnabled(bool(onAction));
        // Calling an empty std::function throws, so the click is connected only when there is one.
        if (onAction)
            QObject::connect(button, &QPushButton::clicked, box, [onAction] { onAction(); });
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return box;
}

// An active index outside the labels leaves no tab checked at first. chosen must not be empty,
// since each click calls it unchecked.
QWidget* buildUnitsViewTabs(const QStringList& labels, int active, std::function<void(int)> chosen)
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("units_view_tabs"));
    // The tabs over a rule across the page.
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    column->addWidget(kit::divider(bar));
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // One tab current at a time: a press on the current one leaves it so.
    auto* group = new QButtonGroup(bar);
    group->setExclusive(true);
    for (int mode = 0; mode < labels.size(); ++mode) {
        auto* tab = new QPushButton(labels.at(mode), bar);
        tab->setObjectName(QStringLiteral("units_view_tab"));
        tab->setProperty("variant", QStringLiteral("tab"));
        tab->setCheckable(true);
        tab->setChecked(mode == active);
        tab->setCursor(Qt::PointingHandCursor);
        group->addButton(tab);
        // clicked is not raised by setChecked, so the initial tab does not call chosen. A press on
        // the current tab does call it again, with the same index.
        QObject::connect(tab, &QPushButton::clicked, bar, [chosen, mode] { chosen(mode); });
        row->addWidget(tab);
    }
    row->addStretch(1);
    return bar;
}

// Hands the wheel to the nearest enclosing scroll area, so the page keeps scrolling under the
// pointer. Returning true stops the drop-down from also stepping its value, even when no scroll
// area is found. A focused drop-down gets the wheel as usual.
bool UnitsWheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel)
        if (auto* combo = qobject_cast<QComboBox*>(watched); combo && !combo->hasFocus()) {
            for (QWidget* up = combo->parentWidget(); up; up = up->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                    QCoreApplication::sendEvent(scroll->viewport(), event);
                    break;
                }
            return true;
        }
    return QObject::eventFilter(watched, event);
}

void UnitsCellDirectionDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const Qt::LayoutDirection own = option->text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    if (own == option->direction)
        return;
    // Must run before the direction changes, as it resolves the alignment under the old one. In a
    // right-to-left table, a leading-aligned "12" becomes AlignRight, and AlignAbsolute keeps it
    // from being mirrored again, so the text stays on its side of the column while it is laid out
    // and elided left to right.
    option->displayAlignment
        = QStyle::visualAlignment(option->direction, option->displayAlignment) | Qt::AlignAbsolute;
    option->direction = own;
}

} // namespace zantiro
