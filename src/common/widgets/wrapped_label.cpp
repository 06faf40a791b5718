#include "common/widgets/wrapped_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace zantiro {

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
}

WrappedLabel::~WrappedLabel() = default;

QSize WrappedLabel::sizeHint() const
{
    if (!measuresItself())
        return QLabel::sizeHint();
    ensurePolished();
    return sizeFor(-1);
}

QSize WrappedLabel::minimumSizeHint() const
{
    if (!measuresItself())
        return QLabel::minimumSizeHint();
    ensurePolished();
    const QSize hint = sizeFor(-1);
    // One line high (no higher than the hint), as wide as the longest word.
    return { sizeFor(0).width(), qMin(sizeFor(QWIDGETSIZE_MAX).height(), hint.height()) };
}

int WrappedLabel::heightForWidth(int width) const
{
    if (!measuresItself())
        return QLabel::heightForWidth(width);
    return sizeFor(width).height();
}

// A font, style, margin or direction change: the shaped text may no longer hold.
void WrappedLabel::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LanguageChange:
    case QEvent::LocaleChange:
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
        break;
    default:
        m_shaped.reset();
    }
    QLabel::changeEvent(event);
}

// A plain left-to-right text in words that wrap, with nothing a label lays out otherwise.
bool WrappedLabel::measuresItself() const
{
    const QString& words = text();
    if (!wordWrap() || words.isEmpty() || buddy() || (alignment() & Qt::AlignJustify)
        || words.isRightToLeft())
        return false;
    if (textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(words)))
        return false;
    return std::none_of(words.cbegin(), words.cend(),
        [](QChar c) { return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c); });
}

// What the label would take at `width` (below zero: the width it finds comfortable).
QSize WrappedLabel::sizeFor(int width) const
{
    if (minimumWidth() > 0)
        width = qMax(width, minimumWidth());
    const QMargins margins = contentsMargins();
    const int marginsWidth = margins.left() + margins.right();
    int hextra = 2 * margin();
    int vextra = hextra;
    const QFontMetrics metrics = fontMetrics();
    int indentation = indent();
    if (indentation < 0 && frameWidth())
        indentation = metrics.horizontalAdvance(u'x') - 2 * margin();
    if (indentation > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            hextra += indentation;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            vextra += indentation;
    }
    const bool tryWidths = width < 0;
    if (tryWidths)
        width = qMin(metrics.averageCharWidth() * 80, maximumWidth());
    width -= hextra + marginsWidth;
    QSize text = textSize(width);
    if (tryWidths && text.height() < 4 * metrics.lineSpacing() && text.width() > width / 2)
        text = textSize(width / 2);
    if (tryWidths && text.height() < 2 * metrics.lineSpacing() && text.width() > width / 4)
        text = textSize(width / 4);
    const QSize contents(
        text.width() + hextra + marginsWidth, text.height() + vextra + margins.top() + margins.bottom());
    return contents.expandedTo(minimumSize());
}

// The text's bounds in lines at most `width` wide, as the font's metrics give them.
QSize WrappedLabel::textSize(int width) const
{
    if (!m_shaped || m_shapedText != text() || m_shapedFont != font()) {
        m_shapedText = text();
        m_shapedFont = font();
        m_shaped = std::make_unique<QTextLayout>(m_shapedText, m_shapedFont);
        // Kept open: opening it again would shape the text again.
        m_shaped->beginLayout();
    }
    m_shaped->clearLayout();
    const qreal leading = QFontMetricsF(font()).leading();
    qreal height = -leading;
    qreal widest = 0;
    for (QTextLine line = m_shaped->createLine(); line.isValid(); line = m_shaped->createLine()) {
        line.setLineWidth(qMax(0, width));
        // Each line starts on a whole pixel.
        height = qCeil(height + leading);
        height += line.ascent() + line.descent();
        widest = qMax(widest, line.naturalTextWidth());
    }
    return QRectF(0, 0, widest, height).toAlignedRect().size();
}

} // namespace zantiro
