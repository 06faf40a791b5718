#include "core/ui/focus_ring.h"

#include "core/theme/app_theme.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace zantiro {

namespace {

constexpr char kOwnMark[] = "ownFocusMark";
// The widest edge an area draws of its own (AccentEdge's).
constexpr int kAreaEdge = 2;

// What the theme or the widget itself already shows with the keyboard on it.
bool marksItself(const QWidget* widget)
{
    if (widget->property(kOwnMark).toBool())
        return true;
    // Fields: their edge turns primary and widens (the theme's :focus rules).
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || widget->inherits("zantiro::DayField"))
        return true;
    // A list row's edge turns primary on its tint; a card's, a panel's or a picked tile's thin edge
    // hardly changes, so they take the ring.
    const Role role = roleOf(widget);
    if (role == Role::listRow)
        return true;
    // The theme's push buttons draw its ring (ThemeStyle); a chip, and a flat one painting its own
    // face, draw none.
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        const bool ownFace = button->isFlat() && !button->property("variant").isValid();
        return !(role == Role::chip || ownFace || widget->inherits("zantiro::ChoiceChip"));
    }
    // The shell's bars give their buttons a focused edge of their own.
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (up->objectName() == QLatin1String("homeSidebarContent")
            || up->objectName() == QLatin1String("homeTopAppBar"))
            return true;
    }
    return false;
}

// Whether a ring of this colour shows on that backdrop: 3:1 apart, or as plain a change of hue.
bool standsOut(const QColor& ring, const QColor& backdrop)
{
    const auto luminance = [](const QColor& color) {
        const auto linear
            = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF())
            + 0.0722 * linear(color.blueF());
    };
    const double a = luminance(ring);
    const double b = luminance(backdrop);
    const int hue = std::max({ std::abs(ring.red() - backdrop.red()),
        std::abs(ring.green() - backdrop.green()), std::abs(ring.blue() - backdrop.blue()) });
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 3.0 || hue >= 128;
}

// What the ring is drawn against: the widget's fill just inside its edge as the window shows it
// (past a thin border and a ring of its own), the bar's colour behind a bare button.
QColor backdropOf(const QWidget* widget)
{
    QWidget* window = widget->window();
    const int top = std::min(3, widget->height() / 2);
    const QRect edge(
        widget->mapTo(window, QPoint(0, top)), QSize(widget->width(), std::min(widget->height() - top, 3)));
    const QImage strip = window->grab(edge).toImage().convertToFormat(QImage::Format_RGB32);
    qint64 red = 0, green = 0, blue = 0, count = 0;
    for (int y = 0; y < strip.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
        for (int x = 0; x < strip.width(); ++x, ++count) {
            red += qRed(line[x]);
            green += qGreen(line[x]);
            blue += qBlue(line[x]);
        }
    }
    return count == 0 ? AppTheme::colors().surface
                      : QColor(int(red / count), int(green / count), int(blue / count));
}

// The primary ring, white on the primary (a page's bar, a highlighted row), ink where neither shows.
QColor ringColor(const QWidget* widget)
{
    const AppColors& c = AppTheme::colors();
    const QColor backdrop = backdropOf(widget);
    if (standsOut(c.primary, backdrop))
        return c.primary;
    return standsOut(c.onPrimary, backdrop) ? c.onPrimary : c.ink;
}

// The ring laid over the widget holding the keyboard: above it among its siblings, clipped where
// it is, blind to the mouse.
class FocusMark final : public QWidget {
public:
    explicit FocusMark(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("focusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void cover(QWidget* target)
    {
        m_color = ringColor(target);
        follow(target);
        show();
        raise();
        update();
    }

    // Along the widget's own edge: a card's inside its margin, each area's corners as round as its.
    void follow(const QWidget* target)
    {
        const AppSizes& s = AppTheme::sizes();
        QRect place = target->geometry();
        qreal radius = std::min<qreal>(s.buttonRadius / 2.0, place.height() / 2.0);
        switch (roleOf(target)) {
        // Inside the area's edge, which may already be primary (a tile picked, an accent on it).
        case Role::card:
            place.adjust(s.cardMargin + kAreaEdge, s.cardMargin + kAreaEdge, -s.cardMargin - kAreaEdge,
                -s.cardMargin - kAreaEdge);
            radius = s.cardRadius - kAreaEdge;
            break;
        case Role::panel:
        case Role::selectedTile:
            place.adjust(kAreaEdge, kAreaEdge, -kAreaEdge, -kAreaEdge);
            radius = s.panelRadius - kAreaEdge;
            break;
        case Role::chip:
            // Inside its toned edge, which the primary would only recolour.
            place.adjust(1, 1, -1, -1);
            radius = std::min<qreal>(s.chipRadius, place.height() / 2.0);
            break;
        default:
            if (qobject_cast<const QPushButton*>(target))
                radius = place.height() / 2.0; // a chip drawn as a pill
            break;
        }
        setGeometry(place);
        m_radius = radius;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintFocusRing(painter, QRectF(rect()), m_radius, m_color);
    }

private:
    QColor m_color;
    qreal m_radius = 0;
};

class FocusMarks final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (auto* widget = qobject_cast<QWidget*>(watched))
                focusIn(widget, static_cast<QFocusEvent*>(event)->reason());
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            if (watched == m_target)
                drop();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (watched == m_target && m_mark)
                m_mark->follow(m_target);
            break;
        case QEvent::ParentChange:
            if (watched == m_target)
                drop();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void focusIn(QWidget* widget, Qt::FocusReason reason)
    {
        drop();
        QWidget* parent = widget->parentWidget();
        // A click shows no ring, nor a window coming to the front before the keyboard moved in it.
        const bool byKeys = reason != Qt::MouseFocusReason
            && (reason != Qt::ActiveWindowFocusReason
                || widget->window()->testAttribute(Qt::WA_KeyboardFocusChange));
        if (!byKeys || !parent || widget->isWindow() || marksItself(widget))
            return;
        if (!m_mark || m_mark->parentWidget() != parent) {
            delete m_mark;
            m_mark = new FocusMark(parent);
        }
        m_target = widget;
        m_mark->cover(widget);
    }

    void drop()
    {
        m_target = nullptr;
        if (m_mark)
            m_mark->hide();
    }

    QPointer<QWidget> m_target;
    QPointer<FocusMark> m_mark;
};

} // namespace

void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius)
{
    paintFocusRing(painter, rect, radius, AppTheme::colors().primary);
}

void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const int width = AppTheme::sizes().focusRingWidth;
    painter.setPen(QPen(color, width));
    const qreal inset = width / 2.0;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

void installFocusMarks(QApplication& app)
{
    static QPointer<FocusMarks> installed;
    if (installed)
        return;
    installed = new FocusMarks(&app);
    app.installEventFilter(installed);
}

void markOwnFocus(QWidget* widget) { widget->setProperty(kOwnMark, true); }

} // namespace zantiro
