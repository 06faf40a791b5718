/*
 * Builds the row of paging controls over a PagedListState and keeps no paging numbers of its own.
 * Arrow clicks and page-size choices go straight to the state, and nothing here refreshes the
 * texts afterwards: the owner calls redraw() once the state has changed, and redraw() reads
 * everything back from it. setMode() works apart from that, showing or hiding the side parts and
 * shifting the free space, so the two calls may come in either order.
 */
#include "common/widgets/generic_list/generic_list_paging_bar.h"

#include "common/paging/paged_list_state.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "gen_l10n/app_localizations.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QToolButton>

namespace zantiro {

namespace {

QToolButton* arrow(const QString& key, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    return button;
}

// Texts that are never cut while the bar has room.
ElidedLabel* wholeText(const QString& key, QWidget* parent)
{
    auto* label = new ElidedLabel(QString(), parent);
    label->setObjectName(key);
    // With the Minimum policy the label's size hint is its least width, so the layout takes room
    // from the stretches before it takes any from the text.
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return label;
}

} // namespace

GenericListPagingBar::GenericListPagingBar(PagedListState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("generic_list_paging_bar"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);

    m_total = wholeText(QStringLiteral("generic_list_total"), this);
    m_total->setColor(AppTheme::colors().textSecondary);

    // Its list shows beside the box rather than as a menu over it (the theme's rule for the bar's
    // box, read as the box is made: the bar is named first).
    m_sizeChoice = new QComboBox(this);
    m_sizeChoice->setObjectName(QStringLiteral("generic_list_page_size"));
    m_sizeChoice->setMaxVisibleItems(int(PagedListState::kPageSizes.size()));
    for (const int choice : PagedListState::kPageSizes)
        m_sizeChoice->addItem(QString::number(choice), choice);
    // activated fires for a choice made by the user and not for setCurrentIndex(), so redraw() can
    // select the state's size without sending it back to the state.
    connect(m_sizeChoice, &QComboBox::activated, this,
        [this](int index) { m_state.choosePageSize(m_sizeChoice->itemData(index).toInt()); });

    m_previous = arrow(QStringLiteral("generic_list_previous"), QStringLiteral("Page précédente"), this);
    connect(m_previous, &QToolButton::clicked, this, [this] { m_state.previousPage(); });
    m_pageText = wholeText(QStringLiteral("generic_list_page_text"), this);
    m_next = arrow(QStringLiteral("generic_list_next"), QStringLiteral("Page suivante"), this);
    connect(m_next, &QToolButton::clicked, this, [this] { m_state.nextPage(); });
    // Previous points back in the reading direction: right in a right-to-left language.
    setReadingDirectionIcon(m_previous, AppIcon::chevronLeft, AppTheme::colors().textPrimary);
    setReadingDirectionIcon(m_next, AppIcon::chevronRight, AppTheme::colors().textPrimary);

    m_layout->addWidget(m_total);
    m_layout->addStretch(1);
    m_layout->addWidget(m_sizeChoice);
    m_layout->addWidget(m_previous);
    m_layout->addWidget(m_pageText);
    m_layout->addWidget(m_next);
    // setMode() reaches this stretch as the last item of the layout, so nothing may be added after
    // it.
    m_layout->addStretch(0);
}

void GenericListPagingBar::setMode(GenericListLayoutMode mode)
{
    const bool compact = mode == GenericListLayoutMode::compact;
    m_total->setVisible(!compact);
    m_sizeChoice->setVisible(!compact);
    // In compact mode the last stretch becomes 1 and matches the one after the total, so the free
    // space is split evenly and the arrows end up centred. Otherwise it is 0 and the controls sit
    // at the trailing end.
    m_layout->setStretch(m_layout->count() - 1, compact ? 1 : 0);
}

void GenericListPagingBar::redraw()
{
    const AppLocalizations& texts = loc(this);
    m_total->setText(texts.totalItems(m_state.totalElements()));
    // The state counts pages from zero: page() 0 is shown as page 1.
    m_pageText->setText(texts.pageOf(m_state.page() + 1, m_state.shownPageCount()));
    const int sizeIndex = m_sizeChoice->findData(m_state.pageSize());
    // findData() gives -1 for a page size that is not among the choices; the box then keeps its
    // current entry rather than going blank.
    if (sizeIndex >= 0)
        m_sizeChoice->setCurrentIndex(sizeIndex);
    m_previous->setEnabled(m_state.canGoBack());
    m_next->setEnabled(m_state.canGoForward());
}

} // namespace zantiro
