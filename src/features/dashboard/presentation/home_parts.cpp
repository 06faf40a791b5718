/*
 * Makes the labels, icons, bars and rows from which the home page is put together. The free
 * functions return widgets already styled and owned by the given parent. TwoLineLabel keeps the
 * whole text apart from the text it shows and cuts it again at each resize, so widening it brings
 * words back. TappableTile reacts only if it was given a function.
 */
#include "features/dashboard/presentation/home_parts.h"

#include "common/widgets/kit/color_bar.h"
#include "core/theme/material_icons.h"

#include <QDate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextLayout>

namespace zantiro::home_parts {

namespace {

// Pads with a zero on the left: 7 gives "07" and 12 stays "12".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

QLabel* textLabel(const QString& text, const QString& objectName, int pixelSize, int weight, QWidget* parent,
    Role role, const QColor& ink)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // Names and messages come from data, so anything in them that looks like markup is shown as
    // typed.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    setRole(label, role);
    // An invalid colour, the default, leaves the label in the colour of its role.
    if (ink.isValid())
        setInk(label, ink);
    return label;
}

QLabel* iconLabel(const QString& name, const QColor& color, int side, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(MaterialIcons::icon(name, color).pixmap(side, side));
    icon->setFixedSize(side, side);
    return icon;
}

QFrame* colourBar(const QColor& color, QWidget* parent)
{
    auto* bar = new ColorBar(color, 2, parent);
    bar->setObjectName(QStringLiteral("cockpitBar"));
    bar->setProperty("barColor", color);
    bar->setFixedWidth(4);
    bar->setMinimumHeight(32);
    return bar;
}

// A null date gives "00/00/0", since its day, month and year are all 0; callers test for a date
// first.
QString dayText(const QDate& day)
{
    return twoDigits(day.day()) + QLatin1Char('/') + twoDigits(day.month()) + QLatin1Char('/')
        + QString::number(day.year());
}

TwoLineLabel::TwoLineLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
    , m_full(text)
{
    setTextFormat(Qt::PlainText);
    setToolTip(text);
    // The label takes the width its row has left instead of asking for the width of its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(text);
    setWordWrap(true);
}

// Setting the shortened text does not change the height asked for at this width, because
// heightForWidth counts the lines of the full text.
void TwoLineLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    setText(shortened(width()));
}

QSize TwoLineLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return { QLabel::sizeHint().width(), 2 * metrics.lineSpacing() };
}

QSize TwoLineLabel::minimumSizeHint() const { return { 0, fontMetrics().lineSpacing() }; }

int TwoLineLabel::heightForWidth(int width) const
{
    const QFontMetrics metrics(font());
    return (lineCount(width) > 1 ? 2 : 1) * metrics.lineSpacing();
}

// Counts the wrapped lines of the full text and stops at 3, as the caller only needs to know
// whether there is more than one.
int TwoLineLabel::lineCount(int width) const
{
    QTextLayout layout(m_full, font());
    layout.beginLayout();
    int lines = 0;
    while (lines < 3) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1, width));
        ++lines;
    }
    layout.endLayout();
    return lines;
}

QString TwoLineLabel::shortened(int width) const
{
    if (width <= 0)
        return m_full;
    QTextLayout layout(m_full, font());
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (!first.isValid()) {
        layout.endLayout();
        return m_full;
    }
    // The width must be set before the next line is created, since it fixes where that line
    // starts.
    first.setLineWidth(width);
    QTextLine second = layout.createLine();
    const bool more = second.isValid();
    if (more)
        second.setLineWidth(width);
    layout.endLayout();
    if (!more)
        return m_full;
    // If the first line takes 30 characters of 70, the other 40 are elided to two pixels under the
    // width. Should they fit, elidedText returns them unchanged and the full text is shown.
    const int firstEnd = first.textStart() + first.textLength();
    const QString rest = m_full.mid(firstEnd);
    return m_full.left(firstEnd) + fontMetrics().elidedText(rest, Qt::ElideRight, width - 2);
}

TappableTile::TappableTile(std::function<void()> onTap, QWidget* parent)
    : QFrame(parent)
    , m_onTap(std::move(onTap))
{
    if (m_onTap) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
}

void TappableTile::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the tile does nothing, so a press can be called off by dragging away.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
    else
        QFrame::mouseReleaseEvent(event);
}

void TappableTile::keyPressEvent(QKeyEvent* event)
{
    if (m_onTap
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space))
        m_onTap();
    else
        QFrame::keyPressEvent(event);
}

} // namespace zantiro::home_parts
