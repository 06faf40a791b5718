/*
 * Arranges the wizard's widgets so that they fit the width they are given. ColumnsGrid and FlexRow
 * both ask only for the width of their widest child, then choose their arrangement in resizeEvent,
 * once the width is known, and touch the layout only when that choice changes. column and card are
 * plain builders for fixed arrangements.
 */
#include "features/real_estate/presentation/project_create/project_create_layout.h"

#include "common/widgets/kit/section_card.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>

namespace zantiro::project_create {

namespace {

// The width the widest child needs: what the stacked arrangement asks.
int widestMinimum(const QList<QWidget*>& children)
{
    int width = 0;
    // Both are needed: minimumSizeHint is what the child asks for, minimumWidth what was set on it
    // explicitly.
    for (const QWidget* child : children)
        width = std::max({ width, child->minimumSizeHint().width(), child->minimumWidth() });
    return width;
}

} // namespace

// columns is the upper limit and must be at least 1, because place divides by the count it is
// given.
ColumnsGrid::ColumnsGrid(QList<QWidget*> children, int columns, QWidget* parent)
    : QWidget(parent)
    , m_children(std::move(children))
    , m_columns(columns)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(kSpacing);
    m_grid->setVerticalSpacing(kSpacing);
    // The width is ours to judge (minimumSizeHint); the grid keeps only its height.
    m_grid->setSizeConstraint(QLayout::SetNoConstraint);
    for (QWidget* child : std::as_const(m_children))
        child->setParent(this);
    place(m_columns);
}

// The height is that of the current arrangement, so it grows as columns are dropped.
QSize ColumnsGrid::minimumSizeHint() const
{
    return { widestMinimum(m_children), m_grid->minimumSize().height() };
}

void ColumnsGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    int n = width < 420 ? 1
        : width < 700   ? std::min(m_columns, 2)
        : width < 980   ? std::min(m_columns, 3)
                        : m_columns;
    // Fewer columns rather than a child narrower than its text ("Fin prévue : Choisir une date").
    const int widest = widestMinimum(m_children);
    // With 4 columns allowed, a width of 700 first gives 3. If the widest child needs 230, 3 * 230
    // + 2 * 12 = 714 does not fit, so it becomes 2. One column is kept even when the child is too
    // wide.
    while (n > 1 && n * widest + (n - 1) * kSpacing > width)
        --n;
    if (n != m_placed)
        place(n);
}

void ColumnsGrid::place(int n)
{
    for (QWidget* child : std::as_const(m_children))
        m_grid->removeWidget(child);
    // Columns beyond n lose their stretch, or they would still take a share of the width while
    // empty.
    for (int c = 0; c < m_columns; ++c)
        m_grid->setColumnStretch(c, c < n ? 1 : 0);
    for (qsizetype i = 0; i < m_children.size(); ++i)
        m_grid->addWidget(m_children.at(i), int(i / n), int(i % n), Qt::AlignTop);
    m_placed = n;
}

FlexRow::FlexRow(QList<QWidget*> children, QList<int> weights, QWidget* parent)
    : QWidget(parent)
    , m_children(std::move(children))
    , m_weights(std::move(weights))
{
    m_box = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(kSpacing);
    m_box->setSizeConstraint(QLayout::SetNoConstraint);
    // A child without a weight of its own counts as 1.
    for (qsizetype i = 0; i < m_children.size(); ++i)
        m_box->addWidget(m_children.at(i), m_weights.value(i, 1), Qt::AlignTop);
}

QSize FlexRow::minimumSizeHint() const
{
    return { widestMinimum(m_children), m_box->minimumSize().height() };
}

void FlexRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const auto direction = event->size().width() >= 720 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_box->direction() == direction)
        return;
    m_box->setDirection(direction);
    // The weights are meant for widths. Stacked, they would share out the height instead, so they
    // are set to 0 and restored when the row is side by side again.
    for (qsizetype i = 0; i < m_children.size(); ++i)
        m_box->setStretch(int(i), direction == QBoxLayout::LeftToRight ? m_weights.value(i, 1) : 0);
}

QWidget* column(QList<QWidget*> children, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kSpacing);
    for (QWidget* child : children)
        box->addWidget(child);
    return holder;
}

QWidget* card(
    const QString& icon, const QString& title, const QString& subtitle, QWidget* content, QWidget* parent)
{
    return new SectionCard(icon, kAccent, title, subtitle, content, parent);
}

} // namespace zantiro::project_create
