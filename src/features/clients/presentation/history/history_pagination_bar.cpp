/*
 * Shows which page of a list is in view and lets the user step to its neighbours. The owner drives
 * it: each setPaging() call replaces the texts and both arrow actions together, and an arrow is
 * enabled exactly when it has an action. The bar changes no page itself; a click runs the stored
 * action, and the new page appears once setPaging() is called again.
 */
#include "features/clients/presentation/history/history_pagination_bar.h"

#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/kit_style.h"
#include "core/layout/app_layout_mode.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

namespace {

QToolButton* arrow(AppIcon glyph, const QString& tooltip, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setAutoRaise(true);
    setReadingDirectionIcon(button, glyph);
    button->setToolTip(tooltip);
    return button;
}

} // namespace

HistoryPaginationBar::HistoryPaginationBar(const QString& label, QWidget* parent)
    : QFrame(parent)
    , m_label(label)
    , m_total(new QLabel(this))
    , m_page(new QLabel(this))
    , m_previous(arrow(AppIcon::chevronLeft, QStringLiteral("Page précédente"), "pagePrevious", this))
    , m_next(arrow(AppIcon::chevronRight, QStringLiteral("Page suivante"), "pageNext", this))
{
    setObjectName(QStringLiteral("historyPaginationBar"));
    setFixedHeight(52);
    m_total->setObjectName(QStringLiteral("pageTotal"));
    m_page->setObjectName(QStringLiteral("pageText"));
    m_page->setAlignment(Qt::AlignCenter);
    // A rule above the bar parts it from the rows.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(kit::divider(this));
    auto* row = new QHBoxLayout;
    column->addLayout(row, 1);
    row->setContentsMargins(12, 0, 12, 0);
    row->addWidget(m_total);
    row->addStretch();
    row->addWidget(m_previous);
    row->addWidget(m_page, 1);
    row->addWidget(m_next);
    // A copy runs: the action usually gives the bar new ones.
    connect(m_previous, &QToolButton::clicked, this, [this] {
        // Were the member run directly, a setPaging() call inside the action would destroy the
        // closure while it is still executing.
        if (const std::function<void()> action = m_onPrevious)
            action();
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (const std::function<void()> action = m_onNext)
            action();
    });
    // Comes last because it writes to the labels and arrows built above. Until the owner calls
    // setPaging(), the bar reads "Page 1 / 1" with a total of 0 and both arrows off.
    setPaging(0, 0, 1, {}, {});
}

// The page counts from 0 and shows from 1: page 2 of 3 reads "Page 3 / 3". The page is not checked
// against the count, so the caller keeps it in range and leaves out the action that would step
// past an end.
void HistoryPaginationBar::setPaging(
    int page, qint64 total, int pageCount, std::function<void()> previous, std::function<void()> next)
{
    m_total->setText(QStringLiteral("%1 %2").arg(total).arg(m_label));
    m_page->setText(QStringLiteral("Page %1 / %2").arg(page + 1).arg(std::max(pageCount, 1)));
    m_onPrevious = std::move(previous);
    m_onNext = std::move(next);
    // Tests the members, since the parameters have been moved from by now.
    m_previous->setEnabled(bool(m_onPrevious));
    m_next->setEnabled(bool(m_onNext));
}

// The width tested is the bar's own, not the window's, so a bar in a narrow panel drops its total
// even in a wide window.
void HistoryPaginationBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_total->setVisible(AppLayoutSpec::modeForWidth(event->size().width()) != AppLayoutMode::compact);
}

} // namespace zantiro
