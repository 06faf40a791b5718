/*
 * Shows the schedule in two stages: the constructor makes only a waiting indicator and a refusal
 * text, and follow() builds the rest the first time the user is seen to have the right. From then
 * on each change of the controller's state goes through render() to the filter bar, the summary
 * and the lines. A change of width goes through arrange(), which rebuilds the lines only when the
 * layout switches between table and cards. Clicks never touch the widgets' data: they ask the
 * controller to load, and the new state comes back through render().
 */
#include "features/purchase/purchase_payment_reminder/presentation/public/purchase_payment_reminder_tab.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/theme/app_icons.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/purchase_payment_reminder/presentation/reminder_actions.h"
#include "features/purchase/purchase_payment_reminder/presentation/reminder_filter_bar.h"
#include "features/purchase/purchase_payment_reminder/presentation/reminder_lines_view.h"
#include "features/purchase/purchase_payment_reminder/presentation/reminder_summary_view.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder_providers.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder_routes.h"
#include "features/purchase/purchase_payment_reminder/purchase_payment_reminder_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace zantiro {

namespace {

using ReminderState = PurchasePaymentReminderState;

constexpr int kTabMargin = 16;
// The table keeps room for a few rows however little height the page leaves it.
constexpr int kTableMinimumHeight = 240;

// The button has no text, so the tip is also its accessible name for screen readers. The caller
// sets the icon, which depends on the reading direction.
QToolButton* pageButton(const QString& tip, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

} // namespace

// What renderLines() last drew. It stays private to this source file, and the header only declares
// it.
struct PurchasePaymentReminderTab::Shown {
    // Empty until the first drawing, so the first comparison with a real page cannot match and the
    // lines are always drawn once.
    std::optional<AsyncValue<ReminderState::Page>> page;
    bool table = true;
};

PurchasePaymentReminderTab::PurchasePaymentReminderTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_shown(std::make_unique<Shown>())
{
    setObjectName(QStringLiteral("purchasePaymentReminderTab"));
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_waiting = new CircularProgressIndicator(this);
    m_waiting->setObjectName(QStringLiteral("reminder_rights_loading"));
    m_outer->addWidget(m_waiting, 1, Qt::AlignCenter);
    m_refusal = new QLabel(
        QStringLiteral(
            "Vous n'avez pas l'autorisation de consulter l'échéancier des règlements fournisseurs."),
        this);
    m_refusal->setObjectName(QStringLiteral("reminder_refusal"));
    m_refusal->setAlignment(Qt::AlignCenter);
    m_refusal->setWordWrap(true);
    m_refusal->setMargin(24);
    m_refusal->hide();
    m_outer->addWidget(m_refusal, 1);
    // While the user is still loading with no value, nothing happens and the waiting indicator
    // stays. A failed load with no value counts as the empty user, so the wait ends.
    m_user = container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) {
            if (user.hasValue() || user.hasError())
                follow(user.valueOr(CurrentUser::empty()));
        },
        true);
}

// Runs at each change of the user. The schedule is built at most once; if the right is lost later
// it is hidden, not destroyed, and it is shown again when the right returns.
void PurchasePaymentReminderTab::follow(const CurrentUser& user)
{
    m_waiting->hide();
    const bool sees = user.hasPermission(QString::fromLatin1(kSupplierPaymentView));
    m_refusal->setVisible(!sees);
    if (sees && !m_controller)
        build();
    else if (m_scroll)
        m_scroll->setVisible(sees);
}

// The schedule's holder is made only now: it loads the schedule as it is made.
void PurchasePaymentReminderTab::build()
{
    ProviderContainer& container = m_container;
    // A set controller also marks the schedule as built, for follow() and arrange().
    m_controller = container.notifier(purchasePaymentReminderControllerProvider);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("reminder_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's size. Without this the stretches below would have no
    // spare height to share out.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_outer->addWidget(m_scroll);
    // A layout shows a child added to a tab on screen one event later; the schedule shows now.
    m_scroll->show();

    auto* content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("reminder_content"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(kTabMargin, kTabMargin, kTabMargin, kTabMargin);
    m_column->setSpacing(ReminderSummaryView::kGap);
    m_filters = new ReminderFilterBar(m_controller, content);
    m_column->addWidget(m_filters);
    m_summary = new ReminderSummaryView(content);
    m_column->addWidget(m_summary);

    // The spinner, the message and the lines take turns in the space above the pager;
    // renderLines() decides which is visible.
    m_spinner = new CircularProgressIndicator(content);
    m_spinner->setObjectName(QStringLiteral("reminder_loading"));
    m_column->addWidget(m_spinner, 1, Qt::AlignCenter);
    m_message = new QLabel(content);
    m_message->setObjectName(QStringLiteral("reminder_message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMargin(24);
    m_column->addWidget(m_message, 1);

    m_pager = new QWidget(content);
    m_pager->setObjectName(QStringLiteral("reminder_pager"));
    auto* pagerRow = new QHBoxLayout(m_pager);
    pagerRow->setContentsMargins(0, 0, 0, 0);
    pagerRow->addStretch(1);
    m_pageText = new QLabel(m_pager);
    m_pageText->setObjectName(QStringLiteral("reminder_page_text"));
    pagerRow->addWidget(m_pageText);
    m_previous
        = pageButton(QStringLiteral("Page précédente"), QStringLiteral("reminder_previous_page"), m_pager);
    m_next = pageButton(QStringLiteral("Page suivante"), QStringLiteral("reminder_next_page"), m_pager);
    pagerRow->addWidget(m_previous);
    pagerRow->addWidget(m_next);
    // The chevrons point where the pages go: mirrored in a right-to-left window.
    setReadingDirectionIcon(m_previous, AppIcon::chevronLeft);
    setReadingDirectionIcon(m_next, AppIcon::chevronRight);
    m_column->addWidget(m_pager);
    m_column->addStretch(); // under short content: the cards, a message
    // The page is read at the click, not captured, so the step starts from the page in the state
    // at that moment. With no page the click does nothing.
    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (const ReminderState::Page* page = m_controller->state().page.value())
            fireAndForget(m_controller->load(page->number - 1));
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (const ReminderState::Page* page = m_controller->state().page.value())
            fireAndForget(m_controller->load(page->number + 1));
    });
    // The scroll area takes ownership of the content. This must come before the first render(),
    // since renderLines() gets the parent of the lines from m_scroll->widget().
    m_scroll->setWidget(content);

    // Comes last because render() uses every widget made above.
    m_subscription = container.listen(
        purchasePaymentReminderControllerProvider, [this](const ReminderState&) { render(); }, true);
    // Resizes before this point were ignored by arrange(), so the current width is applied now.
    arrange();
}

// Defined here, where Shown is complete, as the unique_ptr must be able to delete it.
PurchasePaymentReminderTab::~PurchasePaymentReminderTab() = default;

int PurchasePaymentReminderTab::cardsPerRow(int width)
{
    // At 1100 a row holds 5 cards, at 1099 it holds 3, at 699 it holds 1.
    return width >= kFiveCardsFrom ? 5 : width >= kTableFrom ? 3 : 1;
}

void PurchasePaymentReminderTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void PurchasePaymentReminderTab::arrange()
{
    // The tab can be resized while it still waits or refuses, when there is no summary to arrange.
    if (!m_controller)
        return;
    m_summary->setColumns(cardsPerRow(width()));
    // Going from 720 to 690 wide turns the table into cards; going on from 690 to 650 stops at the
    // test below and rebuilds nothing.
    const bool table = width() >= kTableFrom;
    if (table == m_table)
        return;
    m_table = table;
    renderLines();
}

void PurchasePaymentReminderTab::render()
{
    const ReminderState& state = m_controller->state();
    m_filters->showFilters(state);
    m_summary->showSummary(state.summary);
    renderLines();
}

void PurchasePaymentReminderTab::renderLines()
{
    const AsyncValue<ReminderState::Page>& page = m_controller->state().page;
    // render() also runs when only a filter or the summary changed. Without this test the rows
    // would then be destroyed and made again for the same page.
    if (m_shown->page == page && m_shown->table == m_table)
        return;
    m_shown->page = page;
    m_shown->table = m_table;
    if (m_lines) {
        m_lines->hide();
        m_lines->setParent(nullptr); // out of the page at once; freed once its events are done
        m_lines->deleteLater();
        m_lines = nullptr;
    }
    const bool failed = page.hasError();
    // A page being reloaded is not loaded even if it still carries its old value, and an error
    // wins over both. So exactly one of three cases holds: failed shows the message, loaded shows
    // the lines or the empty text, and the rest shows the spinner.
    const bool loaded = !failed && !page.isLoading() && page.hasValue();
    const bool empty = loaded && page.value()->content.isEmpty();
    m_spinner->setVisible(!failed && !loaded);
    m_message->setVisible(failed || empty);
    m_pager->setVisible(loaded && !empty);
    if (failed)
        m_message->setText(QStringLiteral("Erreur chargement : ") + failureWords(page.error()));
    else if (empty)
        m_message->setText(QStringLiteral("Aucun règlement chèque/traite à afficher."));
    if (!loaded || empty)
        return;

    const ReminderState::Page& shown = *page.value();
    const CurrentUser user = m_container.read(currentUserProvider).valueOr(CurrentUser::empty());
    // Read when the lines are built; the menu opened from a line uses the rights captured then.
    const reminder::Rights rights { .change = user.hasPermission(QString::fromLatin1(kSupplierPaymentCreate)),
        .cancel = user.hasPermission(QString::fromLatin1(kSupplierPaymentCancel)) };
    reminder::OpenActions open;
    // With neither right the function stays empty, and the lines are given no action to open.
    if (rights.any())
        open = [this, rights](const PurchasePaymentReminderLine& line, QWidget* button) {
            reminder::openActionsMenu(this, m_controller, line, button, rights);
        };
    QWidget* content = m_scroll->widget();
    m_lines = m_table ? reminder::linesTable(shown.content, open, content)
                      : reminder::linesCards(shown.content, open, content);
    if (m_table)
        m_lines->setMinimumHeight(kTableMinimumHeight);
    // The table takes the height left; cards take their own and the page scrolls as a whole.
    m_column->insertWidget(m_column->indexOf(m_pager), m_lines, m_table ? 1 : 0);
    // Made after the pager, the lines would come after it on Tab.
    tabInReadingOrder(content);

    // Page numbers start at 0: number 2 of 5 reads "Page 3 / 5". A total of 0 is shown as 1.
    const int pages = shown.totalPages == 0 ? 1 : shown.totalPages;
    m_pageText->setText(QStringLiteral("Page %1 / %2").arg(shown.number + 1).arg(pages));
    // Of 5 pages, number 0 disables the previous button, and number 4 the next one, since 4 + 1 is
    // not below 5.
    m_previous->setEnabled(shown.number >= 1);
    m_next->setEnabled(shown.number + 1 < shown.totalPages);
}

} // namespace zantiro
