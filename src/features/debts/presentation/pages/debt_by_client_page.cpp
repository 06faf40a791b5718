/*
 * Shows one line per customer from the state of the debt summary controller, which the page reads
 * but does not own. The constructor builds the fixed widgets, subscribes to that state and then
 * loads; changes come back through the subscription to redraw, which sums the list, settles the
 * page index and has m_list call buildList again. The search text goes to the controller, while
 * paging cuts the list already in memory. Opening a line pushes the customer's own page, and its
 * destruction loads the list again.
 */
#include "features/debts/presentation/pages/debt_by_client_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/kit/rows_open_by_keys.h"
#include "common/widgets/layout_mode_area.h"
#include "common/widgets/page_app_bar.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "features/debts/controllers/debt_summary_controller.h"
#include "features/debts/presentation/pages/debt_client_detail_page.h"
#include "features/debts/presentation/pages/debt_page_parts.h"
#include "features/debts/presentation/public/adaptive_financial_record.h"
#include "features/debts/public/debt_payment_request.h"
#include "features/debts/public/providers.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace zantiro {

namespace {

// French keeps the singular for 0 and 1, so 0 gives "0 dette" and 2 gives "2 dettes".
QString debtsCountText(int count)
{
    return QStringLiteral("%1 dette").arg(count) + (count >= 2 ? QStringLiteral("s") : QString());
}

} // namespace

DebtByClientPage::DebtByClientPage(ProviderContainer& container, bool pushed, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_scheduler(*container.read(schedulerProvider))
    , m_controller(container.notifier(debtSummaryControllerProvider))
{
    setObjectName(QStringLiteral("debtByClientPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QToolButton* refresh
        = debtIconButton(AppIcon::refresh, QStringLiteral("Rafraîchir"), "byClientRefresh", this);
    column->addWidget(new PageAppBar(QStringLiteral("Crédits par client"), { refresh }, pushed));

    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("byClientTop"));
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(12, 8, 12, 8);
    auto* searchRow = new QHBoxLayout;
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("clientSearch"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher client (nom ou ID)"));
    m_search->addAction(AppIcons::icon(AppIcon::search), QLineEdit::LeadingPosition);
    searchRow->addWidget(m_search, 1);
    QToolButton* clear = debtIconButton(AppIcon::close, QStringLiteral("Vider"), "clearSearch", top);
    searchRow->addWidget(clear);
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("clientCount"));
    searchRow->addWidget(m_count);
    topColumn->addLayout(searchRow);
    m_pills = new DebtSumPills;
    topColumn->addWidget(m_pills);
    column->addWidget(top);
    // "Vider" is made in its row before the field it empties.
    tabInReadingOrder(top);

    // The area passes the layout mode in, so buildList can choose between the table and cards
    // without tracking the width itself.
    m_list = new LayoutModeArea([this](AppLayoutMode mode) { return buildList(mode); });
    column->addWidget(m_list, 1);
    m_footer = new DebtPagingFooter;
    column->addWidget(m_footer);

    connect(refresh, &QToolButton::clicked, this, &DebtByClientPage::load);
    // Loads at once, without waiting for the delay that a change of the text starts through
    // searchChanged.
    connect(clear, &QToolButton::clicked, this, [this] {
        m_search->clear();
        m_page = 0;
        load();
    });
    connect(m_search, &QLineEdit::textChanged, this, &DebtByClientPage::searchChanged);
    // The list is loaded whole, so a change of page or size only redraws from memory and asks the
    // controller for nothing.
    m_footer->drive(m_page, m_pageSize, [this] { redraw(); });
    // Made before the first load, so that the state changes of that load already reach redraw. The
    // page holds the subscription as a member and it goes with the page.
    m_subscription = std::make_unique<ProviderSubscription>(
        m_container.listen(debtSummaryControllerProvider, [this](const DebtSummaryController::State& state) {
            if (state.hasError())
                qWarning().noquote() << "DebtByClientPage load failed:" << state.errorMessage();
            redraw();
        }));
    load();
}

// A search still waiting for its delay is dropped here, since its callback uses the page and its
// members.
DebtByClientPage::~DebtByClientPage()
{
    if (m_searchTimer)
        m_searchTimer->cancel();
}

// Rounds the division up: 41 customers by 20 give (41 + 19) / 20 = 3 pages, and 40 give 59 / 20 =
// 2. The size must be above zero. An empty list still counts one page, so pages - 1 is a valid
// index for redraw.
int DebtByClientPage::pageCount(qsizetype count, int size)
{
    return count == 0 ? 1 : int((count + size - 1) / size);
}

// Folds an error, a running load and a missing value into an empty list, so callers can sum or
// slice without testing the state. A caller that must tell these cases apart, as buildList does,
// has to look at the state itself.
QList<ClientDebtSummary> DebtByClientPage::summaries() const
{
    const DebtSummaryController::State& state = m_controller->state();
    return state.hasError() || state.isLoading() || !state.value() ? QList<ClientDebtSummary>()
                                                                   : *state.value();
}

// With 45 customers by 20, page index 2 starts at 40 and gets the last 5, as mid stops at the end
// of the list. A start past the end gives an empty list. The product is made in qsizetype so that
// it can't overflow an int.
QList<ClientDebtSummary> DebtByClientPage::shownSummaries() const
{
    const QList<ClientDebtSummary> all = summaries();
    const qsizetype from = qsizetype(m_page) * m_pageSize;
    return from < all.size() ? all.mid(from, m_pageSize) : QList<ClientDebtSummary>();
}

// Returns without waiting: the outcome, good or bad, arrives through the subscription and not
// here.
void DebtByClientPage::load() { fireAndForget(m_controller->load(m_search->text().trimmed())); }

void DebtByClientPage::redraw()
{
    const DebtSummaryController::State& state = m_controller->state();
    const QList<ClientDebtSummary> all = summaries();
    // The sums run over every loaded customer, not just those of the page shown, so turning pages
    // leaves them unchanged.
    double total = 0;
    double paid = 0;
    double remaining = 0;
    for (const ClientDebtSummary& summary : all) {
        total += summary.totalDebt;
        paid += summary.totalPaid;
        remaining += summary.totalRemaining;
    }
    m_count->setText(QStringLiteral("%1 clients").arg(all.size()));
    m_pills->setSums(total, paid, remaining);
    const int pages = pageCount(all.size(), m_pageSize);
    // A new list can be shorter than the one the index was chosen for: index 3 with 25 customers
    // by 20 has 2 pages and becomes 1. Without this the slice would start past the end and show an
    // empty state.
    m_page = std::min(m_page, pages - 1);
    // The footer is hidden while loading and after an error, but stays for a loaded list that is
    // empty.
    const bool hasData = !state.hasError() && !state.isLoading() && state.value();
    m_footer->setVisible(hasData);
    m_footer->setPaging(all.size(), m_page, pages, m_pageSize);
    // Comes last, because buildList slices with m_page and needs the index already brought into
    // range.
    m_list->rebuild();
}

// The order of the tests matters: summaries() is also empty on an error or during a load, so
// testing for emptiness first would report a failed load as a customer list with no debts. An
// empty result is worded by whether a search text is present.
QWidget* DebtByClientPage::buildList(AppLayoutMode mode)
{
    const DebtSummaryController::State& state = m_controller->state();
    if (state.hasError())
        return new AppErrorState(QStringLiteral("Impossible de charger les données."),
            QStringLiteral("Veuillez réessayer."), [this] { load(); });
    if (state.isLoading() || !state.value())
        return new AppLoadingState(QStringLiteral("Chargement des crédits…"));
    const QList<ClientDebtSummary> shown = shownSummaries();
    if (shown.isEmpty()) {
        if (!m_search->text().trimmed().isEmpty())
            return new AppEmptyState(QStringLiteral("Aucun résultat trouvé."),
                QStringLiteral("Aucun client ne correspond à votre recherche."), AppIcon::searchOff);
        return new AppEmptyState(QStringLiteral("Aucun crédit en cours."), {}, AppIcon::wallet);
    }
    if (mode == AppLayoutMode::expanded)
        return buildTable(shown);
    QList<QWidget*> cards;
    for (const ClientDebtSummary& summary : shown)
        cards << buildCard(summary, mode);
    return scrollingCardList(cards);
}

QWidget* DebtByClientPage::buildTable(const QList<ClientDebtSummary>& shown)
{
    const QStringList columns = { QStringLiteral("Client"), QStringLiteral("Dettes"), QStringLiteral("Total"),
        QStringLiteral("Payé"), QStringLiteral("Reste"), QString() };
    auto* table = new QTableWidget(int(shown.size()), int(columns.size()));
    table->setObjectName(QStringLiteral("byClientTable"));
    table->setHorizontalHeaderLabels(columns);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The lambda keeps its own copy of the rows shown, so a row number still leads to the customer
    // drawn on that row after the controller's state has changed.
    openRowsByKeys(table, [this, shown](int row) {
        if (row >= 0 && row < shown.size())
            open(shown.at(row));
    });
    table->setTextElideMode(Qt::ElideRight);
    // The count, the amounts and the chevron take their own width: the room left goes to the names.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all columns, which would otherwise set column 0 back to its
    // content's width.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int row = 0; row < shown.size(); ++row) {
        const ClientDebtSummary& summary = shown.at(row);
        table->setItem(
            row, 0, new QTableWidgetItem(debtCustomerLabel(summary.customerName, summary.customerId)));
        table->setItem(row, 1, new QTableWidgetItem(QString::number(summary.debtsCount)));
        table->setItem(row, 2, new QTableWidgetItem(debtAmountText(summary.totalDebt)));
        table->setItem(row, 3, new QTableWidgetItem(debtAmountText(summary.totalPaid)));
        table->setCellWidget(row, 4, kit::cellHolding(debtRemainingBadge(summary.totalRemaining)));
        QToolButton* openButton
            = debtIconButton(AppIcon::chevronRight, QStringLiteral("Ouvrir"), "openClient", table);
        // The summary is captured by value, since the reference points into a list that may be
        // gone when the button is clicked.
        connect(openButton, &QToolButton::clicked, this, [this, summary] { open(summary); });
        table->setCellWidget(row, 5, openButton);
    }
    return table;
}

QWidget* DebtByClientPage::buildCard(const ClientDebtSummary& summary, AppLayoutMode mode)
{
    AdaptiveFinancialRecord::Content content;
    content.mode = mode;
    // The key joins the customer id and the layout name, so the same customer has a different key
    // in each layout.
    content.key = QStringLiteral("client_debt_%1_").arg(summary.customerId) + appLayoutModeName(mode);
    content.title = debtCustomerLabel(summary.customerName, summary.customerId);
    content.subtitle = debtsCountText(summary.debtsCount);
    // The last field of each entry is a flag, set here only for a remaining amount above zero.
    content.values = { { QStringLiteral("Total"), debtAmountText(summary.totalDebt), false },
        { QStringLiteral("Payé"), debtAmountText(summary.totalPaid), false },
        { QStringLiteral("Reste"), debtAmountText(summary.totalRemaining), summary.totalRemaining > 0 } };
    auto* chevron = new QLabel;
    chevron->setPixmap(AppIcons::icon(AppIcon::chevronRight).pixmap(20, 20));
    content.trailing = chevron;
    content.onTap = [this, summary] { open(summary); };
    return new AdaptiveFinancialRecord(std::move(content));
}

void DebtByClientPage::open(const ClientDebtSummary& summary)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        qWarning() << "no navigator to open the debts of customer" << summary.customerId;
        return;
    }
    // The destroyed signal is connected while this pointer still owns the page; after the move
    // into push it is empty.
    auto page = std::make_unique<DebtClientDetailPage>(m_container, summary.customerId, summary.customerName);
    // Back from the customer's debts: the totals may have changed; the page index stays.
    connect(page.get(), &QObject::destroyed, this, &DebtByClientPage::load);
    navigator->push(std::move(page));
}

// Each change of the text cancels the waiting call and starts the delay again, so a name typed
// quickly leads to one load. The index returns to the first page, as the old one belonged to
// another result.
void DebtByClientPage::searchChanged()
{
    if (m_searchTimer)
        m_searchTimer->cancel();
    m_searchTimer = m_scheduler.schedule(kDebtSearchDelay, this, [this] {
        m_page = 0;
        load();
    });
}

} // namespace zantiro
