/*
 * Shows a text on a limited number of lines, wrapping it itself and eliding the last one.
 * linesFor() lays the text out for a width and keeps recent results, which heightForWidth() and
 * refresh() share, so the height asked for and the text drawn come from the same lines. A change
 * of text or font must empty those results before the geometry is updated and the text refreshed.
 */
#include "core/ui/elided_lines_label.h"

#include "core/ui/bounded_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>

namespace zantiro {

// A limit below 1 becomes 1: with 0, the last-line test in linesFor() would never match and the
// text would wrap without a limit.
ElidedLinesLabel::ElidedLinesLabel(int maxLines, QWidget* parent)
    : QLabel(parent)
    , m_maxLines(std::max(1, maxLines))
{
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedLinesLabel::setFullText(const QString& text)
{
    const QString bounded = boundedText(text);
    if (bounded == m_fullText && !text.isEmpty())
        return;
    m_fullText = bounded;
    forgetLayouts();
    updateGeometry();
    refresh();
}

bool ElidedLinesLabel::isElided() const
{
    return text().endsWith(QChar(0x2026)) && !m_fullText.endsWith(QChar(0x2026));
}

void ElidedLinesLabel::forgetLayouts() const
{
    for (LaidOut& laidOut : m_laidOut)
        laidOut = {};
}

QStringList ElidedLinesLabel::linesFor(int width) const
{
    for (const LaidOut& laidOut : m_laidOut)
        if (laidOut.width == width)
            return laidOut.lines;
    // Slots are reused in turn, so a miss overwrites the one filled longest ago.
    LaidOut& kept = m_laidOut[m_nextLaidOut];
    m_nextLaidOut = (m_nextLaidOut + 1) % kLaidOutKept;
    // Stored before the early return, so an empty result is remembered for this width too.
    kept = { width, {} };
    QStringList lines;
    if (m_fullText.isEmpty() || width <= 0)
        return lines;
    const QFontMetrics metrics(font());
    QTextLayout layout(m_fullText, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With a limit of 2 this holds once one line is stored: the second is then made from all
        // the remaining text, and simplified() turns its line breaks into spaces to keep it on one
        // line.
        if (lines.size() == m_maxLines - 1) {
            // The last line holds the rest, cut with an ellipsis when it does not fit.
            const QString rest = m_fullText.mid(line.textStart()).simplified();
            lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(m_fullText.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    kept.lines = lines;
    return lines;
}

int ElidedLinesLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // An empty text still takes the height of one line.
    const int lines = std::max<int>(1, int(linesFor(width - margins.left() - margins.right()).size()));
    return lines * QFontMetrics(font()).lineSpacing() + margins.top() + margins.bottom();
}

QSize ElidedLinesLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Only the first 80 characters are measured and the width is capped at 320; longer texts grow
    // in height instead.
    const int oneLine = metrics.horizontalAdvance(m_fullText.left(80)) + 2;
    const int width = std::min(oneLine, 320);
    return { width, heightForWidth(width > 0 ? width : this->width()) };
}

QSize ElidedLinesLabel::minimumSizeHint() const { return { 0, QFontMetrics(font()).lineSpacing() }; }

void ElidedLinesLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refresh();
}

void ElidedLinesLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        forgetLayouts();
        updateGeometry();
        refresh();
    }
}

void ElidedLinesLabel::refresh()
{
    // contentsRect() leaves out the margins heightForWidth() subtracts, so a layout made for the
    // height can be reused here.
    const QString shown = linesFor(contentsRect().width()).join(QLatin1Char('\n'));
    if (shown != text())
        setText(shown);
}

} // namespace zantiro
