/*
 * Holds one child at a fixed height and fades a shadow over its bottom edge. A scroll position,
 * from a followed scroll bar or a direct setScrolledUnder call, becomes a raised flag, and a
 * change of that flag animates the level that showElevation stores and paints. The shadow strip
 * stands outside the layout, so it is placed by hand and raised again when the child or the size
 * changes.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pinned_header.h"

#include "core/theme/app_theme.h"
#include "core/theme/motion.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>

namespace zantiro {

namespace {

constexpr std::chrono::milliseconds kElevationChange { 200 };

// The shadow along the header's bottom edge, as strong as the header is raised.
class ShadowEdge final : public QWidget {
public:
    explicit ShadowEdge(QWidget* parent)
        : QWidget(parent)
    {
        // The strip covers the child's last pixels, and clicks there must still reach the child.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setLevel(double level)
    {
        m_level = level;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_level <= 0)
            return;
        QPainter painter(this);
        // The gradient runs upward, darkest at the bottom edge and clear at the top. The level
        // scales the theme's own alpha: 0.2 at level 0.5 is drawn at 0.1.
        QLinearGradient shade(0, height(), 0, 0);
        QColor shadow = AppTheme::colors().raisedShadow;
        shadow.setAlphaF(shadow.alphaF() * m_level);
        shade.setColorAt(0, shadow);
        shadow.setAlpha(0);
        shade.setColorAt(1, shadow);
        painter.fillRect(rect(), shade);
    }

private:
    double m_level = 0;
};

} // namespace

QuickAddPinnedHeader::QuickAddPinnedHeader(QWidget* child, int height, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("quickAddPinnedHeader"));
    // The page's own background, from the palette: what scrolls under it stays hidden.
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setFixedHeight(height);
    // Made before setChild runs, which raises it without a null check.
    m_edge = new ShadowEdge(this);
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { showElevation(value.toDouble()); });
    setChild(child);
}

void QuickAddPinnedHeader::setChild(QWidget* child)
{
    // Without this return, handing in the current child would delete it and then lay out a
    // dangling pointer. A null child is accepted and leaves the header empty.
    if (child == m_child)
        return;
    delete m_child;
    m_child = child;
    if (child)
        layout()->addWidget(child);
    m_edge->raise();
}

void QuickAddPinnedHeader::setPinnedHeight(int height) { setFixedHeight(height); }

void QuickAddPinnedHeader::followScroll(QAbstractScrollArea* area)
{
    QScrollBar* bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this,
        [this, bar](int value) { setScrolledUnder(value > bar->minimum()); });
    // The signal reports changes only, so an area that is already scrolled has to be read once
    // here.
    setScrolledUnder(bar->value() > bar->minimum());
}

void QuickAddPinnedHeader::setScrolledUnder(bool under)
{
    if (under == m_raised)
        return;
    m_raised = under;
    m_animation->stop();
    const double target = under ? 1.0 : 0.0;
    m_animation->setDuration(int(transitionDuration(kElevationChange).count()));
    if (m_animation->duration() == 0) {
        showElevation(target);
        return;
    }
    // Starts from the level reached so far: turned back halfway, the shadow fades from 0.5 instead
    // of jumping to an end.
    m_animation->setStartValue(m_elevation);
    m_animation->setEndValue(target);
    m_animation->start();
}

void QuickAddPinnedHeader::showElevation(double elevation)
{
    m_elevation = elevation;
    static_cast<ShadowEdge*>(m_edge)->setLevel(elevation);
}

void QuickAddPinnedHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At a height of 92 and a depth of 4, the strip covers y 88 to 92.
    m_edge->setGeometry(0, height() - kShadowDepth, width(), kShadowDepth);
    m_edge->raise();
}

} // namespace zantiro
