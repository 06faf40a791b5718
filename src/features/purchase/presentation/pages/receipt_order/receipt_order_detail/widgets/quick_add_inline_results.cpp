/*
 * Shows the state of an article search on one of three stacked pages: a progress indicator, an
 * icon with a message, or the list of results. The host hands display a whole State, which picks
 * the page in a fixed order: loading, blank query, error, no results, list. No copy of the State
 * is kept; message and isLoading answer from the page currently shown. A click or activation in
 * the list leaves as rowTapped with the row's number, which is the article's index in the results
 * last listed.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_inline_results.h"

#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/elided_label.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/articles/public/quick_add_rules.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStackedLayout>

namespace zantiro {

namespace {

constexpr int kRowHeight = 52;

QWidget* resultRow(const Article& article, bool selected, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 4, 12, 4);
    line->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* title = new ElidedLabel(QuickAddInlineResults::titleOf(article), row);
    title->setObjectName(QStringLiteral("inlineResultTitle"));
    title->setTextStyle(14, selected ? QFont::Bold : QFont::Medium);
    texts->addWidget(title);
    // An article with a blank code gets no second line, only its title.
    const QString code = article.code.trimmed();
    if (!code.isEmpty()) {
        auto* subtitle = new ElidedLabel(QStringLiteral("Code: ") + code, row);
        subtitle->setObjectName(QStringLiteral("inlineResultCode"));
        subtitle->setColor(AppTheme::colors().textSecondary);
        subtitle->setTextStyle(12, QFont::Normal);
        texts->addWidget(subtitle);
    }
    line->addLayout(texts, 1);
    auto* mark = new QLabel(row);
    mark->setObjectName(
        selected ? QStringLiteral("inlineResultChecked") : QStringLiteral("inlineResultChevron"));
    // The chevron points where reading goes, so it is mirrored in a right-to-left layout; a
    // selected row carries a check instead.
    const QIcon icon = selected
        ? AppIcons::icon(AppIcon::check)
        : AppIcons::icon(
            row->layoutDirection() == Qt::RightToLeft ? AppIcon::chevronLeft : AppIcon::chevronRight,
            AppTheme::colors().textSecondary);
    mark->setPixmap(icon.pixmap(20, 20));
    line->addWidget(mark);
    return row;
}

} // namespace

QString QuickAddInlineResults::titleOf(const Article& article)
{
    // A dash stands in for an empty label, so the row still shows a title.
    const QString title = QuickAddRules::articleLabel(article);
    return title.isEmpty() ? QStringLiteral("—") : title;
}

QuickAddInlineResults::QuickAddInlineResults(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("quickAddInlineResults"));
    setRole(this, Role::panel);
    m_stack = new QStackedLayout(this);
    // Inside the rounded border.
    setContentsMargins(1, 1, 1, 1);

    m_progress = new CircularProgressIndicator;
    m_progress->setObjectName(QStringLiteral("inlineResultsProgress"));
    // Has to stay the first page added: display and isLoading address it as index 0, since the
    // wrapper around the indicator is not kept.
    m_stack->addWidget(centred(m_progress));

    m_messagePage = new QWidget;
    auto* column = new QVBoxLayout(m_messagePage);
    column->addStretch(1);
    m_icon = new QLabel(m_messagePage);
    m_icon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_icon);
    m_message = new QLabel(m_messagePage);
    m_message->setObjectName(QStringLiteral("inlineResultsMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    setRole(m_message, Role::muted);
    column->addWidget(m_message);
    column->addStretch(1);
    m_stack->addWidget(m_messagePage);

    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("inlineResultsList"));
    m_list->setFrameShape(QFrame::NoFrame);
    setRole(m_list, Role::itemList);
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { emit rowTapped(m_list->row(item)); });
    // Activation brings in the keyboard, such as Enter on the current row, alongside the mouse
    // click above.
    connect(m_list, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { emit rowTapped(m_list->row(item)); });
    m_stack->addWidget(m_list);
    // All three pages must exist by now; a default State puts the widget on a defined page before
    // the host's first call.
    display(State {});
}

void QuickAddInlineResults::display(const State& state)
{
    // Loading wins over everything else in the State. Rows listed earlier stay in the hidden list
    // until the next results replace them.
    if (state.loading) {
        m_stack->setCurrentIndex(0);
        return;
    }
    // Tested before the error and the results, so an emptied search field brings back the hint
    // even if the State still carries either.
    if (state.query.trimmed().isEmpty()) {
        showMessage(AppIcons::icon(AppIcon::search, AppTheme::colors().textSecondary),
            QStringLiteral("Tape une référence, un nom ou scanne un code-barres."));
        return;
    }
    if (state.error) {
        showMessage(AppIcons::icon(AppIcon::warning, AppTheme::colors().warning), *state.error);
        return;
    }
    if (state.results.isEmpty()) {
        showMessage(AppIcons::icon(AppIcon::searchOff, AppTheme::colors().textSecondary),
            QStringLiteral("Aucun résultat."));
        return;
    }
    // The rows are rebuilt from scratch in the order of the results, which keeps row numbers and
    // result indexes equal.
    m_list->clear();
    for (const Article& article : state.results) {
        // The selection is matched by article id, not position, so it follows the article when the
        // results change order. Without a selected id no row is marked.
        const bool selected = state.selectedId && article.id == state.selectedId;
        auto* item = new QListWidgetItem(m_list);
        // The row takes its height from this hint, not from the widget placed in it.
        item->setSizeHint(QSize(0, kRowHeight));
        if (selected)
            item->setBackground(AppTheme::colors().hoverTint);
        m_list->setItemWidget(item, resultRow(article, selected, m_list));
    }
    m_stack->setCurrentWidget(m_list);
}

void QuickAddInlineResults::showMessage(const QIcon& icon, const QString& text)
{
    m_icon->setPixmap(icon.pixmap(28, 28));
    m_message->setText(text);
    m_stack->setCurrentWidget(m_messagePage);
}

QString QuickAddInlineResults::message() const
{
    // The label keeps its last text while another page is shown, so the text counts only when the
    // message page is current.
    return m_stack->currentWidget() == m_messagePage ? m_message->text() : QString();
}

bool QuickAddInlineResults::isLoading() const { return m_stack->currentIndex() == 0; }

} // namespace zantiro
