#include "core/theme/theme_style.h"

#include "core/theme/svg_icon_engine.h"

#include "core/theme/app_theme.h"
#include "core/util/reading_order.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cmath>

namespace zantiro {

namespace {

// Below this ratio a glyph does not read on its background.
constexpr double kLeastIconContrast = 2.0;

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

} // namespace

ThemeStyle::ThemeStyle(QStyle* base)
    : QProxyStyle(base)
{
}

void ThemeStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    markRefusal(widget);
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QDialog*>(widget))
        widget->installEventFilter(this);
}

void ThemeStyle::unpolish(QWidget* widget)
{
    widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool ThemeStyle::eventFilter(QObject* watched, QEvent* event)
{
    // Just before it paints: the style sheet has set the palette of its fill by then, and an icon
    // set since the last paint is seen too.
    if (event->type() != QEvent::Paint)
        return false;
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        fitIconToFill(button);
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

void ThemeStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == CE_ItemViewItem) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
            const QString text = keepReadingOrder(item->text, item->direction);
            if (text != item->text) {
                QStyleOptionViewItem kept(*item);
                kept.text = text;
                QProxyStyle::drawControl(element, &kept, painter, widget);
                return;
            }
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

double ThemeStyle::contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace zantiro
