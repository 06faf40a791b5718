#include "core/theme/theme_style.h"

#include "core/theme/svg_icon_engine.h"

#include "core/theme/app_theme.h"
#include "core/theme/drop_down_popup.h"
#include "core/theme/theme_roles.h"
#include "core/util/reading_order.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionMenuItem>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cmath>

namespace zantiro {

namespace {

// Below this ratio a glyph does not read on its background.
constexpr double kLeastIconContrast = 2.0;
// A focus mark's least contrast with what it is drawn on.
constexpr double kLeastMarkContrast = 3.0;

double channel(double value)
{
    value /= 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color)
{
    const double alpha = color.alphaF();
    const auto over = [alpha](int value) { return value * alpha + 255.0 * (1 - alpha); };
    return 0.2126 * channel(over(color.red())) + 0.7152 * channel(over(color.green()))
        + 0.0722 * channel(over(color.blue()));
}

// A theme icon that would melt into the button's fill takes the button's text colour. Only a
// push button that is not flat is drawn with the fill of its palette; a tool button's palette
// says nothing of what is under it.
void fitIconToFill(QPushButton* button)
{
    if (button->isFlat())
        return;
    const QIcon icon = button->icon();
    if (icon.isNull())
        return;
    const std::optional<QColor> ink = tintOfSvgIcon(icon);
    if (!ink)
        return;
    const QPalette& palette = button->palette();
    const QColor fill = palette.color(QPalette::Button);
    const QColor text = palette.color(QPalette::ButtonText);
    if (fill.alpha() < 128 || *ink == text)
        return;
    const double inkContrast = ThemeStyle::contrast(*ink, fill);
    if (inkContrast >= kLeastIconContrast || ThemeStyle::contrast(text, fill) <= inkContrast)
        return;
    button->setIcon(retintedSvgIcon(icon, text));
}

// A theme icon drawn on a fill it would melt into (the blue of a highlighted entry) in the text
// colour of that fill; any other icon as it is.
QIcon iconOnFill(const QIcon& icon, const QColor& fill, const QColor& text)
{
    if (icon.isNull())
        return icon;
    const std::optional<QColor> ink = tintOfSvgIcon(icon);
    if (!ink || *ink == text || ThemeStyle::contrast(*ink, fill) >= kLeastIconContrast
        || ThemeStyle::contrast(text, fill) <= ThemeStyle::contrast(*ink, fill))
        return icon;
    return retintedSvgIcon(icon, text);
}

// The action a menu draws in that rectangle.
const QAction* menuActionAt(const QWidget* widget, const QRect& rect)
{
    const auto* menu = qobject_cast<const QMenu*>(widget);
    return menu ? menu->actionAt(rect.center()) : nullptr;
}

// A menu entry with a tone takes its colour: its text and icon at rest, its highlight under the
// pointer (so a destructive entry stays red while chosen). Then an icon on the highlight that
// would not show is drawn in the highlighted text's colour.
bool fitMenuItem(QStyleOptionMenuItem& item, const QWidget* widget)
{
    bool changed = false;
    const bool enabled = item.state & QStyle::State_Enabled;
    const bool selected = enabled && (item.state & QStyle::State_Selected);
    const QAction* action = menuActionAt(widget, item.rect);
    const Tone tone = action ? toneOf(action) : Tone::neutral;
    if (tone != Tone::neutral && enabled) {
        const QColor ink = AppTheme::toneColor(tone);
        for (const QPalette::ColorRole role : { QPalette::Text, QPalette::WindowText, QPalette::ButtonText })
            item.palette.setColor(role, ink);
        item.palette.setColor(QPalette::Highlight, ink);
        if (!selected && !item.icon.isNull() && tintOfSvgIcon(item.icon))
            item.icon = retintedSvgIcon(item.icon, ink);
        changed = true;
    }
    if (selected) {
        const QIcon fitted = iconOnFill(item.icon, item.palette.color(QPalette::Highlight),
            item.palette.color(QPalette::HighlightedText));
        if (fitted.cacheKey() != item.icon.cacheKey()) {
            item.icon = fitted;
            changed = true;
        }
    }
    return changed;
}

// A dialog window of its own, which paints no card of its own: it gets an edge, so it stands out
// from the window under it even where no window manager draws a frame.
bool isFramedDialog(const QObject* object)
{
    const auto* dialog = qobject_cast<const QDialog*>(object);
    return dialog && dialog->isWindow() && !dialog->testAttribute(Qt::WA_TranslucentBackground)
        && !dialog->windowFlags().testFlag(Qt::FramelessWindowHint);
}

void paintDialogEdge(QWidget* dialog)
{
    QPainter painter(dialog);
    painter.setPen(QPen(AppTheme::colors().overlayPanelEdge, AppTheme::sizes().hairline));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(dialog->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// The answer that turns a question down is a text button, so the one that goes on stands out.
// (Run before the style sheet reads the button's properties.)
void markRefusal(QWidget* widget)
{
    auto* button = qobject_cast<QPushButton*>(widget);
    auto* box = button ? qobject_cast<QDialogButtonBox*>(button->parentWidget()) : nullptr;
    if (box && box->buttonRole(button) == QDialogButtonBox::RejectRole
        && !button->property("variant").isValid())
        button->setProperty("variant", QStringLiteral("text"));
}

// Qt places the text of a label or a field by the text's own direction, so a French word or a
// number in a right-to-left page stands at the left, away from where the page reads from. A text
// asked at the start (AlignLeft, which Qt means as leading) is drawn at the start of the widget's
// direction; what a page placed itself (right, centred, absolute) stays as it is.
template <class TextWidget> void alignToReadingStart(TextWidget* widget)
{
    static const char* const kAsked = "readingStartAsked";
    static const char* const kGiven = "readingStartGiven";
    const Qt::Alignment current = widget->alignment();
    Qt::Alignment asked = current;
    const QVariant given = widget->property(kGiven);
    if (given.isValid() && current == Qt::Alignment(given.toInt()))
        asked = Qt::Alignment(widget->property(kAsked).toInt());
    Qt::Alignment wanted = asked;
    const Qt::Alignment horizontal = asked & Qt::AlignHorizontal_Mask;
    if (widget->layoutDirection() == Qt::RightToLeft && (horizontal == Qt::AlignLeft || horizontal == 0))
        wanted = (asked & Qt::AlignVertical_Mask) | Qt::AlignRight | Qt::AlignAbsolute;
    if (wanted == current)
        return;
    widget->setProperty(kAsked, int(asked));
    widget->setProperty(kGiven, int(wanted));
    widget->setAlignment(wanted);
}

} // namespace

ThemeStyle::ThemeStyle(QStyle* base)
    : QProxyStyle(base)
{
}

void ThemeStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    markRefusal(widget);
    fitDropDownPopup(widget);
    // The wheel would otherwise give the drop-down the focus on its way past, then change it.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->focusPolicy() == Qt::WheelFocus)
        combo->setFocusPolicy(Qt::StrongFocus);
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QDialog*>(widget) || qobject_cast<QLabel*>(widget)
        || qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget))
        widget->installEventFilter(this);
}

void ThemeStyle::unpolish(QWidget* widget)
{
    widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool ThemeStyle::eventFilter(QObject* watched, QEvent* event)
{
    // The style sheet picks a drop-down's paddings by its direction when it polishes it.
    if (event->type() == QEvent::LayoutDirectionChange) {
        if (auto* combo = qobject_cast<QComboBox*>(watched)) {
            QMetaObject::invokeMethod(
                combo,
                [combo] {
                    combo->style()->unpolish(combo);
                    combo->style()->polish(combo);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    // Just before it paints: the style sheet has set the palette of its fill by then, and an icon
    // set since the last paint is seen too.
    if (event->type() != QEvent::Paint)
        return false;
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        fitIconToFill(button);
        return false;
    }
    if (auto* label = qobject_cast<QLabel*>(watched)) {
        alignToReadingStart(label);
        return false;
    }
    if (auto* field = qobject_cast<QLineEdit*>(watched)) {
        alignToReadingStart(field);
        return false;
    }
    if (isFramedDialog(watched)) {
        // The dialog paints first, then its edge goes over it.
        watched->event(event);
        paintDialogEdge(static_cast<QWidget*>(watched));
        return true;
    }
    return false;
}

void ThemeStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
    bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    QProxyStyle::drawItemText(
        painter, rect, flags, palette, enabled, keepReadingOrder(text, painter->layoutDirection()), textRole);
}

void ThemeStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // Fusion's dotted box hardly shows on a filled button: an edge as wide as a focused field's,
    // in the primary colour where it stands out from the button's fill, in ink where it would melt
    // into it (the brand's fill, a lighter one of the till's own); whatever state the button is in
    // (hovered, pressed, default).
    if (const auto* button = qobject_cast<const QPushButton*>(widget);
        button && element == PE_FrameFocusRect) {
        // The fill the style sheet gave it: polished into the widget's palette at rest, into the
        // option's for the state drawn (a segment taken, a till's own button).
        const QColor primary = AppTheme::colors().primary;
        const auto melts = [&primary](const QColor& fill) {
            return fill.alpha() >= 128 && contrast(fill, primary) < kLeastMarkContrast;
        };
        const bool takenSegment
            = button->isCheckable() && button->isChecked() && roleOf(button) != Role::chip;
        const bool filled = takenSegment || melts(widget->palette().color(QPalette::Button))
            || melts(option->palette.color(QPalette::Button));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const int width = AppTheme::sizes().focusRingWidth;
        painter->setPen(QPen(filled ? AppTheme::colors().ink : primary, width));
        painter->setBrush(Qt::NoBrush);
        const qreal inset = width / 2.0;
        const qreal radius = std::max(0, AppTheme::sizes().buttonRadius - width / 2);
        painter->drawRoundedRect(
            QRectF(widget->rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ThemeStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == CE_ItemViewItem) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
            QStyleOptionViewItem kept(*item);
            kept.text = keepReadingOrder(item->text, item->direction);
            if (item->state & State_Selected)
                kept.icon = iconOnFill(item->icon, item->palette.color(QPalette::Highlight),
                    item->palette.color(QPalette::HighlightedText));
            if (kept.text != item->text || kept.icon.cacheKey() != item->icon.cacheKey()) {
                QProxyStyle::drawControl(element, &kept, painter, widget);
                return;
            }
        }
    }
    if (element == CE_MenuItem) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QStyleOptionMenuItem fitted(*item);
            if (fitMenuItem(fitted, widget)) {
                QProxyStyle::drawControl(element, &fitted, painter, widget);
                return;
            }
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int ThemeStyle::styleHint(
    StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const
{
    // The question's answers as the pages give them: "Annuler" then the action at the end, the
    // box's layout mirroring them in a right-to-left window.
    if (hint == SH_DialogButtonLayout)
        return QDialogButtonBox::GnomeLayout;
    // A plain list under the box, not a menu laid over it and cut short with scroll arrows while no
    // choice is made; asked as the box opens, so the role may come at any time.
    if (hint == SH_ComboBox_Popup && widget && roleOf(widget) == Role::plainChoices)
        return 0;
    // Turned down, the wheel passes on to the page, which scrolls.
    if (hint == SH_ComboBox_AllowWheelScrolling && widget && !widget->hasFocus())
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

double ThemeStyle::contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace zantiro
