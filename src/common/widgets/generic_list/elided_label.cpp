#include "common/widgets/generic_list/elided_label.h"

#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "core/util/reading_order.h"

#include <QCache>
#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QTextOption>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace zantiro {

namespace {

struct ShapingKey {
    QString text;
    QFont font;
    Qt::LayoutDirection direction;

    bool operator==(const ShapingKey& other) const
    {
        return direction == other.direction && text == other.text && font == other.font;
    }
};

// By the text and the font's size and weight: hashing a whole font (its families, its style
// name) cost more than finding the line, and two fonts alike in these are told apart by ==.
size_t qHash(const ShapingKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font.pixelSize(), key.font.pointSize(), key.font.weight(),
        key.font.italic(), int(key.direction));
}

// A line shaped once for a text, a font and a direction, for every label of the program: a list
// shows the same texts on many rows (a status, a line of quantities), and shaping is most of what
// drawing a row shown for the first time costs. The lines last kept stay, up to kKeptLines.
constexpr int kKeptLines = 1000;

} // namespace

QStaticText ElidedLabel::shapedLine(const QString& text, const QFont& font, Qt::LayoutDirection direction)
{
    static QCache<ShapingKey, QStaticText> kept(kKeptLines);
    ShapingKey key { text, font, direction };
    if (const QStaticText* found = kept.object(key))
        return *found;
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    auto* line = new QStaticText(keepReadingOrder(text, direction));
    line->setTextFormat(Qt::PlainText);
    line->setTextOption(option);
    line->prepare(QTransform(), font);
    const QStaticText shaped = *line;
    kept.insert(std::move(key), line);
    return shaped;
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(AppTheme::colors().textPrimary)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_shownWidth = -1;
    // Cells take the width of their column: a new text changes nothing for the layout.
    if (sizePolicy().horizontalPolicy() != QSizePolicy::Ignored)
        updateGeometry();
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment logical)
{
    m_alignment = logical & Qt::AlignHorizontal_Mask;
    update();
}

void ElidedLabel::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ElidedLabel::setTextStyle(int pixelSize, QFont::Weight weight)
{
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    setFont(f);
    m_shownWidth = -1;
    updateGeometry();
}

void ElidedLabel::setTwoLines(bool twoLines)
{
    if (twoLines == m_twoLines)
        return;
    m_twoLines = twoLines;
    m_shownWidth = -1;
    updateGeometry();
    update();
}

namespace {

// What joins the parts of a value made of two or more ("Atelier sur mesure • Entrepôt Ben Arous").
const QString kPartSeparator = QStringLiteral(" \u2022 ");

// The parts' best break: the two lines whose wider is narrowest, each a run of whole parts; empty
// when the text holds a single part.
QStringList partLines(const QString& text, const QFontMetricsF& metrics)
{
    const QStringList parts = text.split(kPartSeparator, Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return {};
    QStringList best;
    qreal narrowest = 0;
    for (qsizetype cut = 1; cut < parts.size(); ++cut) {
        const QStringList lines { parts.mid(0, cut).join(kPartSeparator),
            parts.mid(cut).join(kPartSeparator) };
        const qreal wider
            = std::max(metrics.horizontalAdvance(lines[0]), metrics.horizontalAdvance(lines[1]));
        if (best.isEmpty() || wider < narrowest) {
            best = lines;
            narrowest = wider;
        }
    }
    return best;
}

} // namespace

QStringList ElidedLabel::linesFor(int width) const
{
    const QFontMetrics metrics = fontMetrics();
    // Whether it fits as eliding measures it, in fractions of a pixel: a whole-pixel advance equal
    // to the width would keep one line that eliding then cuts.
    const QString one = metrics.elidedText(m_text, Qt::ElideRight, width);
    if (!m_twoLines || one == m_text || !m_text.contains(QLatin1Char(' ')))
        return { one };
    const auto fits = [&metrics, width](const QString& line) {
        return metrics.elidedText(line, Qt::ElideRight, width) == line;
    };
    // A value of parts breaks between them, each line whole parts, when they fit so.
    if (const QStringList parts = partLines(m_text, QFontMetricsF(font()));
        !parts.isEmpty() && fits(parts[0]) && fits(parts[1]))
        return parts;
    // As many words as fit on the first line; the rest on the second, cut if it must be.
    const QStringList words = m_text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString first = words.first();
    qsizetype next = 1;
    while (next < words.size() && fits(first + QLatin1Char(' ') + words[next]))
        first += QLatin1Char(' ') + words[next++];
    const QString rest = words.mid(next).join(QLatin1Char(' '));
    return { metrics.elidedText(first, Qt::ElideRight, width),
        metrics.elidedText(rest, Qt::ElideRight, width) };
}

bool ElidedLabel::isElided() const
{
    const QStringList lines = linesFor(width());
    if (lines.size() == 2 && lines.join(kPartSeparator) == m_text)
        return false;
    return lines.join(QLatin1Char(' ')) != m_text.simplified() && lines.join(QLatin1Char(' ')) != m_text;
}

int ElidedLabel::wholeWidth() const
{
    const QFontMetricsF metrics(font());
    if (!m_twoLines)
        return sizeHint().width();
    // A value of parts: each line whole parts.
    if (const QStringList parts = partLines(m_text, metrics); !parts.isEmpty())
        return int(std::ceil(
                   std::max(metrics.horizontalAdvance(parts[0]), metrics.horizontalAdvance(parts[1]))))
            + 1;
    // The two halves of the best break, the wider one: a title of three words keeps two lines.
    const QStringList words = m_text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qreal best = metrics.horizontalAdvance(m_text);
    for (qsizetype cut = 1; cut < words.size(); ++cut) {
        const qreal wider = std::max(metrics.horizontalAdvance(words.mid(0, cut).join(QLatin1Char(' '))),
            metrics.horizontalAdvance(words.mid(cut).join(QLatin1Char(' '))));
        best = std::min(best, wider);
    }
    return int(std::ceil(best)) + 1;
}

// The text's real advance rounded up: eliding measures in fractions of a pixel, so a width rounded
// down would cut the last letters of a text that fits.
QSize ElidedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const int lines = m_twoLines ? 2 : 1;
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 1, fontMetrics().height() * lines);
}

// A cut text shows whole on hover, as plain text; a tooltip of the caller's own wins.
bool ElidedLabel::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !toolTip().isEmpty())
        return QWidget::event(event);
    if (isElided())
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), m_text.toHtmlEscaped(), this);
    else
        QToolTip::hideText();
    return true;
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        m_shownWidth = -1;
}

QSize ElidedLabel::minimumSizeHint() const { return QSize(0, fontMetrics().height() * (m_twoLines ? 2 : 1)); }

// The text is shaped to measure it: when it fits, that shaping is the one drawn.
void ElidedLabel::shapeLine(int width)
{
    m_line = shapedLine(m_text, font(), layoutDirection());
    if (m_line.size().width() <= width)
        return;
    m_line = shapedLine(fontMetrics().elidedText(m_text, Qt::ElideRight, width), font(), layoutDirection());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_color);
    const Qt::Alignment side
        = m_alignment.testFlag(Qt::AlignHCenter) ? Qt::AlignHCenter : alignedToLayout(this, m_alignment);
    // A text that fits on one line is drawn as the one-line label draws it, shaped once.
    if (m_twoLines && m_shownWidth != width())
        m_wrapped = linesFor(width()).size() > 1;
    if (m_twoLines && m_wrapped) {
        if (m_shownWidth != width()) {
            QStringList lines = linesFor(width());
            for (QString& line : lines)
                line = keepReadingOrder(line, layoutDirection());
            m_shown = lines.join(QLatin1Char('\n'));
            m_shownWidth = width();
        }
        painter.drawText(rect(), int(side | Qt::AlignVCenter), m_shown);
        return;
    }
    if (m_shownWidth != width()) {
        shapeLine(width());
        m_shownWidth = width();
    }
    // Placed as a text drawn centred in the label's height: the line's ascent and descent, without
    // the leading the kept line counts above its text.
    const QFontMetricsF metrics(font());
    const qreal free = width() - m_line.size().width();
    const qreal x = side.testFlag(Qt::AlignHCenter) ? free / 2 : side.testFlag(Qt::AlignRight) ? free : 0;
    const qreal y
        = (height() - metrics.ascent() - metrics.descent()) / 2 - std::max<qreal>(metrics.leading(), 0);
    painter.drawStaticText(QPointF(x, y), m_line);
}

} // namespace zantiro
