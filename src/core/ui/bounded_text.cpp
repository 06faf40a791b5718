/*
 * Cuts long texts to a prefix before any font measuring, and shows them in a label that elides
 * them to its current width. The label keeps the bounded text apart from the shown one, so each
 * resize or font change elides afresh from the former.
 */
#include "core/ui/bounded_text.h"

#include <QEvent>
#include <QFontMetrics>

namespace zantiro {

QString boundedText(const QString& text)
{
    if (text.size() <= kShownTextPrefix)
        return text;
    // A text of 600 characters gives 513: the first 512 and the ellipsis.
    return text.left(kShownTextPrefix) + QChar(0x2026);
}

QString elideBounded(const QFontMetrics& metrics, const QString& text, int width)
{
    return metrics.elidedText(boundedText(text), Qt::ElideRight, width);
}

ElidedTextLabel::ElidedTextLabel(QWidget* parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(0);
    alignToLayout();
}

void ElidedTextLabel::alignToLayout()
{
    // Qt would align a French text by its own characters, on the left of a right-to-left window.
    setAlignment((isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute);
}

void ElidedTextLabel::setFullText(const QString& text)
{
    // fullText() therefore returns the bounded form, not everything the caller passed.
    m_fullText = boundedText(text);
    refresh();
}

void ElidedTextLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refresh();
}

void ElidedTextLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        alignToLayout();
    else if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        refresh();
}

void ElidedTextLabel::refresh()
{
    // The width is kept from going below 0 when the margins are wider than the label.
    const QString shown
        = fontMetrics().elidedText(m_fullText, Qt::ElideRight, qMax(0, contentsRect().width()));
    if (shown != text())
        setText(shown);
}

} // namespace zantiro
