#include "features/real_estate/presentation/widgets/responsive_rows.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>

#include <utility>

namespace zantiro {

namespace {
constexpr int kChildGap = 12;
}

ResponsiveGrid::ResponsiveGrid(QList<QWidget*> children, Columns columns, QWidget* parent)
    : QWidget(parent)
    , m_children(std::move(children))
    , m_columnsFor(std::move(columns))
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(kChildGap);
    for (QWidget* child : std::as_const(m_children)) {
        child->setParent(this);
        // The columns share the width equally, whatever their content asks.
        QSizePolicy policy = child->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        child->setSizePolicy(policy);
    }
    place(fitting(width()));
}

// As many as the width asks for, but never so many that a child gets less than it needs to show
// its figures whole: a card of long amounts goes to the next line rather than cut them.
int ResponsiveGrid::fitting(int width) const
{
    int columns = std::max(1, m_columnsFor(width));
    int widest = 0;
    for (const QWidget* child : m_children)
        widest = std::max(widest, child->minimumSizeHint().width());
    while (columns > 1 && columns * widest + (columns - 1) * kChildGap > width)
        --columns;
    return columns;
}

void ResponsiveGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int columns = fitting(event->size().width());
    if (columns != m_columns)
        place(columns);
}

void ResponsiveGrid::place(int columns)
{
    for (QWidget* child : std::as_const(m_children))
        m_grid->removeWidget(child);
    for (int c = 0; c < std::max(m_columns, columns); ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    m_columns = columns;
    for (qsizetype i = 0; i < m_children.size(); ++i)
        m_grid->addWidget(m_children.at(i), int(i / columns), int(i % columns));
}

// Qualified: project_create has a FlexRow of its own.
zantiro::FlexRow::FlexRow(QList<QWidget*> children, QList<int> stretches, int sideBySideFrom, QWidget* parent)
    : QWidget(parent)
    , m_children(std::move(children))
    , m_stretches(std::move(stretches))
    , m_from(sideBySideFrom)
    , m_box(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(kChildGap);
    for (QWidget* child : std::as_const(m_children)) {
        QSizePolicy policy = child->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        child->setSizePolicy(policy);
        m_box->addWidget(child);
    }
    arrange(width() >= m_from);
}

void zantiro::FlexRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool side = event->size().width() >= m_from;
    if (side != m_sideBySide)
        arrange(side);
}

void zantiro::FlexRow::arrange(bool sideBySide)
{
    m_sideBySide = sideBySide;
    m_box->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (qsizetype i = 0; i < m_children.size(); ++i)
        m_box->setStretch(int(i), sideBySide ? m_stretches.value(i, 1) : 0);
}

} // namespace zantiro
