/*
 * Holds two widgets in a single box layout and turns its direction as the width changes, so
 * neither widget is rebuilt or moved to another parent. It starts stacked, and isSideBySide()
 * reports false until a resize reaches the threshold.
 */
#include "features/clients/presentation/pair_row.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace zantiro {

PairRow::PairRow(QWidget* first, QWidget* second, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("client_pair_row"));
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    m_layout->addWidget(first, 1);
    m_layout->addWidget(second, 1);
}

bool PairRow::isSideBySide() const { return m_layout->direction() == QBoxLayout::LeftToRight; }

void PairRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At 539 pixels the two are stacked, at 540 side by side.
    const QBoxLayout::Direction direction
        = event->size().width() >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_layout->direction() != direction)
        m_layout->setDirection(direction);
}

} // namespace zantiro
