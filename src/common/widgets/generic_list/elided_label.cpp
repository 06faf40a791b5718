#include "common/widgets/generic_list/elided_label.h"

#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "core/util/reading_order.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace zantiro {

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

bool ElidedLabel::isElided() const
{
    return fontMetrics().elidedText(m_text, Qt::ElideRight, width()) != m_text;
}

// The text's real advance rounded up: eliding measures in fractions of a pixel, so a width rounded
// down would cut the last letters of a text that fits.
QSize ElidedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 1, fontMetrics().height());
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        m_shownWidth = -1;
}

QSize ElidedLabel::minimumSizeHint() const { return QSize(0, fontMetrics().height()); }

void ElidedLabel::paintEvent(QPaintEvent*)
{
    if (m_shownWidth != width()) {
        m_shown
            = keepReadingOrder(fontMetrics().elidedText(m_text, Qt::ElideRight, width()), layoutDirection());
        m_shownWidth = width();
    }
    QPainter painter(this);
    painter.setPen(m_color);
    const Qt::Alignment side
        = m_alignment.testFlag(Qt::AlignHCenter) ? Qt::AlignHCenter : alignedToLayout(this, m_alignment);
    painter.drawText(rect(), int(side | Qt::AlignVCenter), m_shown);
}

} // namespace zantiro
