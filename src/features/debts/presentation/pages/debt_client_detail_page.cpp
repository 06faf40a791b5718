/*
 * Shows the debts of one customer that are open or partly paid, fetched a page at a time through
 * the debt use case. load marks the page as loading, redraws and starts the request; the answer
 * goes to loaded or failedToLoad, and both end in redraw, which updates the controls and has
 * m_list call buildList. Search, sort and sums cover only the page received, while collect asks
 * for the customer's whole remaining amount first. Page turns, searches, payments and closing the
 * history all lead back to load.
 */
#include "features/debts/presentation/pages/debt_client_detail_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/layout_mode_area.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/debts/presentation/pages/debt_page_parts.h"
#include "features/debts/presentation/public/adaptive_financial_record.h"
#include "features/debts/presentation/public/pay_debt_sheet.h"
#include "features/debts/presentation/public/payments_history_sheet.h"
#include "features/debts/public/debt_payment_request.h"
#include "features/debts/public/debt_use_case.h"
#include "features/debts/public/providers.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace zantiro {

namespace {

// load and collect both ask with these statuses, so the list and the amount to collect are about
// the same kinds of debt.
const QList<DebtStatus> kOwing = { DebtStatus::OPEN, DebtStatus::PARTIAL };

// Fills the place of an empty text in a card's subtitle, where two separators would otherwise
// stand side by side.
QString orDash(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

} // namespace

DebtClientDetailPage::DebtClientDetailPage(
    ProviderContainer& container, qint64 customerId, const QString& customerName, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_scheduler(*container.read(schedulerProvider))
    , m_customerId(customerId)
    , m_customerName(customerName)
{
    setObjectName(QStringLiteral("debtClientDetailPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_walletAction = debtIconButton(
        AppIcon::wallet, QStringLiteral("Encaisser client (AUTO FIFO)"), "collectClientAction", this);
    QToolButton* refresh
        = debtIconButton(AppIcon::refresh, QStringLiteral("Rafraîchir"), "detailRefresh", this);
    column->addWidget(
        new PageAppBar(QStringLiteral("Crédits — ") + debtCustomerLabel(customerName, customerId),
            { m_walletAction, refresh }, true));

    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("detailTop"));
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(12, 8, 12, 8);
    auto* searchRow = new QHBoxLayout;
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("debtSearch"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher vente (code)"));
    m_search->addAction(AppIcons::icon(AppIcon::search), QLineEdit::LeadingPosition);
    searchRow->addWidget(m_search, 1);
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("debtCount"));
    searchRow->addWidget(m_count);
    m_sort = new QToolButton;
    m_sort->setObjectName(QStringLiteral("sortToggle"));
    searchRow->addWidget(m_sort);
    topColumn->addLayout(searchRow);
    m_pills = new DebtSumPills;
    topColumn->addWidget(m_pills);
    m_collect = new QPushButton(AppIcons::icon(AppIcon::wallet), QStringLiteral("Encaisser (AUTO)"));
    m_collect->setObjectName(QStringLiteral("collectClient"));
    topColumn->addWidget(m_collect, 0, Qt::AlignRight);
    column->addWidget(top);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("loadingBar"));
    // A range of 0 to 0 makes Qt draw a busy bar with no percentage, as the progress of a request
    // isn't known.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    column->addWidget(m_progress);

    m_list = new LayoutModeArea([this](AppLayoutMode mode) { return buildList(mode); });
    column->addWidget(m_list, 1);
    m_footer = new DebtPagingFooter;
    column->addWidget(m_footer);

    connect(m_walletAction, &QToolButton::clicked, this, &DebtClientDetailPage::collect);
    connect(m_collect, &QPushButton::clicked, this, &DebtClientDetailPage::collect);
    connect(refresh, &QToolButton::clicked, this, &DebtClientDetailPage::load);
    connect(m_sort, &QToolButton::clicked, this, &DebtClientDetailPage::toggleSort);
    connect(m_search, &QLineEdit::textChanged, this, &DebtClientDetailPage::searchChanged);
    // Only one page is held here, so a change of page or size needs a new request and not just a
    // redraw.
    m_footer->drive(m_page, m_pageSize, [this] { load(); });
    // Must stay after the widgets are made: load redraws before it asks for anything, and redraw
    // uses nearly all of them through pointers that have no value until then.
    load();
}

// Drops a search still waiting for its delay, whose callback would use this page.
DebtClientDetailPage::~DebtClientDetailPage()
{
    if (m_searchTimer)
        m_searchTimer->cancel();
}

// A stable sort, so debts with the same date, or with none, keep their order. For none, 3 March
// and 1 March, newest first gives 3 March, 1 March, none; oldest first gives none, 1 March, 3
// March.
void DebtClientDetailPage::sortBySaleDate(QList<Debt>& debts, bool newestFirst)
{
    std::stable_sort(debts.begin(), debts.end(), [newestFirst](const Debt& a, const Debt& b) {
        // Missing dates are settled first, because the last comparison reads both optionals. Two
        // undated debts must compare as equal both ways, or the sort would have no consistent
        // order.
        if (!a.saleDate || !b.saleDate) {
            // Undated before dated oldest first, after them newest first.
            if (!a.saleDate && !b.saleDate)
                return false;
            // Exactly one of the two has a date here, so looking at a alone is enough.
            return newestFirst ? bool(a.saleDate) : !a.saleDate;
        }
        return newestFirst ? *a.saleDate > *b.saleDate : *a.saleDate < *b.saleDate;
    });
}

void DebtClientDetailPage::load()
{
    // The flag and the error are set before the redraw: the bar then appears at once and an
    // earlier error message goes away, while debts already received stay in view until the answer
    // comes.
    m_loading = true;
    m_error = nullptr;
    redraw();
    const std::shared_ptr<DebtUseCase> useCase = m_container.read(debtUseCaseProvider);
    // The search text is not part of the request; loaded applies it to the page that comes back.
    m_loads.start(
        this, useCase->getDebts(m_customerId, m_page, m_pageSize, kOwing),
        [this](const PaginatedResponse<Debt>& page) { loaded(page); },
        [this](const std::exception_ptr& error) { failedToLoad(error); });
}

void DebtClientDetailPage::loaded(const PaginatedResponse<Debt>& page)
{
    // Read when the answer arrives, so the filter uses the text then in the field. Both sides are
    // put in lower case: "ab1" keeps the sale code "TAB12". An empty text keeps all debts of the
    // page.
    const QString needle = m_search->text().trimmed().toLower();
    QList<Debt> kept;
    for (const Debt& debt : page.content) {
        if (needle.isEmpty() || debt.saleCode.toLower().contains(needle))
            kept.append(debt);
    }
    sortBySaleDate(kept, m_newestFirst);
    // The sums restart from zero and count only the debts kept, so they follow the search as well
    // as the page.
    m_sumTotal = m_sumPaid = m_sumRemaining = 0;
    for (const Debt& debt : kept) {
        m_sumTotal += debt.totalAmount;
        m_sumPaid += debt.paidAmount;
        m_sumRemaining += debt.remainingAmount;
    }
    m_debts = kept;
    // These totals come from the answer and ignore the search. With 45 debts and 3 matches on the
    // page, m_count shows 3 while the footer is given 45.
    m_totalPages = page.totalPages;
    m_totalElements = page.totalElements;
    m_loading = false;
    redraw();
}

// The debts and sums of the last good answer are kept. buildList tests the error first, so the
// rows are out of sight until the next load clears it.
void DebtClientDetailPage::failedToLoad(const std::exception_ptr& error)
{
    qWarning().noquote() << "DebtClientDetailPage load failed:" << exceptionMessage(error);
    m_loading = false;
    m_error = error;
    redraw();
}

void DebtClientDetailPage::redraw()
{
    // The sum is zero until a first answer arrives, so both collect actions start disabled.
    const bool owing = m_sumRemaining > 0;
    m_walletAction->setEnabled(owing);
    m_collect->setEnabled(owing);
    m_count->setText(QStringLiteral("%1 dettes").arg(m_debts.size()));
    m_sort->setText(m_newestFirst ? QStringLiteral("↓") : QStringLiteral("↑"));
    m_sort->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_sort->setToolTip(m_newestFirst
            ? QStringLiteral("Date vente : plus récent d'abord (cliquer pour inverser)")
            : QStringLiteral("Date vente : plus ancien d'abord (cliquer pour inverser)"));
    m_pills->setSums(m_sumTotal, m_sumPaid, m_sumRemaining);
    m_progress->setVisible(m_loading);
    m_footer->setPaging(m_totalElements, m_page, m_totalPages, m_pageSize);
    m_list->rebuild();
}

// The error goes first, as old debts may still be held. The loading view appears only when there
// is nothing to show, so a reload keeps the rows in place under the progress bar.
QWidget* DebtClientDetailPage::buildList(AppLayoutMode mode)
{
    if (m_error)
        return new AppErrorState(QStringLiteral("Impossible de charger les données."),
            QStringLiteral("Veuillez réessayer."), [this] { load(); });
    if (m_loading && m_debts.isEmpty())
        return new AppLoadingState(QStringLiteral("Chargement des crédits…"));
    if (m_debts.isEmpty()) {
        if (!m_search->text().trimmed().isEmpty())
            return new AppEmptyState(QStringLiteral("Aucun résultat trouvé."),
                QStringLiteral("Aucune dette ne correspond à votre recherche."), AppIcon::searchOff);
        return new AppEmptyState(QStringLiteral("Aucune dette pour ce client."), {}, AppIcon::wallet);
    }
    if (mode == AppLayoutMode::expanded)
        return buildTable();
    QList<QWidget*> cards;
    for (const Debt& debt : m_debts)
        cards << buildCard(debt, mode);
    return scrollingCardList(cards);
}

QWidget* DebtClientDetailPage::buildTable()
{
    const QStringList columns = { QStringLiteral("N°Ticket"), QStringLiteral("Date vente"),
        QStringLiteral("Total"), QStringLiteral("Payé"), QStringLiteral("Reste"), QStringLiteral("Statut"),
        QStringLiteral("Échéance"), QStringLiteral("Actions") };
    auto* table = new QTableWidget(int(m_debts.size()), int(columns.size()));
    table->setObjectName(QStringLiteral("detailTable"));
    table->setHorizontalHeaderLabels(columns);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < m_debts.size(); ++row) {
        const Debt& debt = m_debts.at(row);
        // These four texts fill columns 0 to 3, and the calls below use the fixed numbers 4 to 7.
        // Adding or moving a column means changing the headings, this list and those numbers
        // together.
        const QStringList texts = { debt.documentNumber, debtDayText(debt.saleDate),
            debtAmountText(debt.totalAmount), debtAmountText(debt.paidAmount) };
        for (int c = 0; c < texts.size(); ++c)
            table->setItem(row, c, new QTableWidgetItem(texts.at(c)));
        table->setCellWidget(row, 4, kit::cellHolding(debtRemainingBadge(debt.remainingAmount)));
        table->setItem(row, 5, new QTableWidgetItem(debtStatusName(debt.status)));
        table->setItem(row, 6, new QTableWidgetItem(debtDayText(debt.dueDate)));
        auto* actions = new QWidget;
        auto* buttons = new QHBoxLayout(actions);
        buttons->setContentsMargins(0, 0, 0, 0);
        QToolButton* pay = debtIconButton(AppIcon::wallet, QStringLiteral("Encaisser"), "payDebt", actions);
        QToolButton* history
            = debtIconButton(AppIcon::receipt, QStringLiteral("Historique"), "debtHistory", actions);
        // The local button hides the method of the same name, hence this->pay. The debt is
        // captured by value because the reference points into m_debts, which each answer replaces.
        connect(pay, &QToolButton::clicked, this, [this, debt] { this->pay(debt); });
        connect(history, &QToolButton::clicked, this, [this, debt] { showHistory(debt); });
        buttons->addWidget(pay);
        buttons->addWidget(history);
        table->setCellWidget(row, 7, actions);
    }
    return table;
}

// Used for the compact and medium layouts, as buildList gives the expanded one a table. The title
// falls back to the sale code when the debt has no document number.
QWidget* DebtClientDetailPage::buildCard(const Debt& debt, AppLayoutMode mode)
{
    const QString sold = orDash(debtDayText(debt.saleDate));
    AdaptiveFinancialRecord::Content content;
    content.mode = mode;
    content.key = QStringLiteral("debt_%1_").arg(debt.id) + appLayoutModeName(mode);
    content.title = debt.documentNumber.isEmpty() ? debt.saleCode : debt.documentNumber;
    // Medium puts the sale code, sale date and status in one line. Compact gives the sale and due
    // dates instead and shows the status in a label of its own below.
    content.subtitle = mode == AppLayoutMode::medium
        ? QStringList({ debt.saleCode, sold, debtStatusName(debt.status) }).join(QStringLiteral(" · "))
        : sold + QStringLiteral(" · Échéance ") + orDash(debtDayText(debt.dueDate));
    content.values = { { QStringLiteral("Total"), debtAmountText(debt.totalAmount), false },
        { QStringLiteral("Payé"), debtAmountText(debt.paidAmount), false },
        { QStringLiteral("Reste"), debtAmountText(debt.remainingAmount), debt.remainingAmount > 0 } };
    if (mode == AppLayoutMode::compact) {
        auto* status = new QLabel(QStringLiteral("Statut: ") + debtStatusName(debt.status));
        status->setObjectName(QStringLiteral("statusPill"));
        content.status = status;
    }
    auto* menuButton = new QToolButton;
    menuButton->setObjectName(QStringLiteral("debtActions"));
    menuButton->setToolTip(QStringLiteral("Actions crédit"));
    menuButton->setText(QStringLiteral("⋮"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    // The button is made the menu's parent because setMenu does not take ownership; the menu then
    // goes with its card.
    auto* menu = new QMenu(menuButton);
    connect(
        menu->addAction(QStringLiteral("Encaisser")), &QAction::triggered, this, [this, debt] { pay(debt); });
    connect(menu->addAction(QStringLiteral("Historique")), &QAction::triggered, this,
        [this, debt] { showHistory(debt); });
    menuButton->setMenu(menu);
    content.trailing = menuButton;
    return new AdaptiveFinancialRecord(std::move(content));
}

// Loads again only when the sheet reports a payment; closing it without one leaves the list as it
// is.
void DebtClientDetailPage::pay(const Debt& debt)
{
    openPayDebtSheet(m_container, debt, this, [this](bool paid) {
        if (paid)
            load();
    });
}

void DebtClientDetailPage::showHistory(const Debt& debt)
{
    auto* sheet = new PaymentsHistorySheet(m_container, debt.id, debt.saleCode, this);
    // The sheet is a child of this page, so without this flag each one opened would stay in memory
    // until the page itself goes.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the reload waits for the finished signal, which comes whatever
    // the result of the dialog.
    connect(sheet, &QDialog::finished, this, &DebtClientDetailPage::load);
    sheet->open();
}

// The request covers all customers that owe, so the answer is searched for this one's row. If the
// page shows debts worth 300 and the customer owes 520 over two pages, the payment sheet gets 520.
void DebtClientDetailPage::collect()
{
    // The customer's whole remaining, not only what this page shows.
    const std::shared_ptr<DebtUseCase> useCase = m_container.read(debtUseCaseProvider);
    m_summary.start(
        this, useCase->getClientDebtSummary(kOwing),
        [this](const QList<ClientDebtSummary>& summaries) {
            const auto row = std::find_if(summaries.cbegin(), summaries.cend(),
                [this](const ClientDebtSummary& summary) { return summary.customerId == m_customerId; });
            // The row can be missing or at zero although the button was enabled, for instance when
            // the debts were paid after the list was loaded. The end test must come first, as
            // there is no row to read then.
            if (row == summaries.cend() || row->totalRemaining <= 0) {
                SnackbarUtil::showError(this, QStringLiteral("Aucune dette pour ce client."));
                return;
            }
            openPayClientDebtSheet(
                m_container, m_customerId, m_customerName, row->totalRemaining, this, [this](bool paid) {
                    if (paid)
                        load();
                });
        },
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showError(this, SnackbarUtil::extractMessage(error));
        });
}

// Reorders the debts already held, without a request. The choice stays in m_newestFirst and loaded
// applies it to later pages, so each page is sorted within itself and not across pages.
void DebtClientDetailPage::toggleSort()
{
    m_newestFirst = !m_newestFirst;
    sortBySaleDate(m_debts, m_newestFirst);
    redraw();
}

// Waits for a pause in the typing, then asks the server again although the filter runs here:
// m_debts holds only the matches, so going from "ab1" back to "ab" needs rows that were dropped.
void DebtClientDetailPage::searchChanged()
{
    if (m_searchTimer)
        m_searchTimer->cancel();
    m_searchTimer = m_scheduler.schedule(kDebtSearchDelay, this, [this] {
        m_page = 0;
        load();
    });
}

} // namespace zantiro
