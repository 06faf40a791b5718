#include "common/widgets/layout_mode_area.h"

#include "common/widgets/kit/reading_tab_order.h"

#include <QFrame>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zantiro {

LayoutModeArea::LayoutModeArea(Builder builder, QWidget* parent)
    : QWidget(parent)
    , m_builder(std::move(builder))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void LayoutModeArea::rebuild()
{
    m_mode = AppLayoutSpec::modeForWidth(width());
    // The old content may be running the click that asked for this (a retry button): it leaves
    // the tree now and goes once that is over.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = m_builder(m_mode);
    m_layout->addWidget(m_content);
    // Made after the page: its stops go back to where the area reads.
    tabInReadingOrder(this);
}

void LayoutModeArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (AppLayoutSpec::modeForWidth(event->size().width()) != m_mode)
        rebuild();
}

QWidget* scrollingCardList(const QList<QWidget*>& cards)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("cardList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);
    for (QWidget* card : cards)
        column->addWidget(card);
    column->addStretch();
    scroll->setWidget(holder);
    return scroll;
}

} // namespace zantiro
