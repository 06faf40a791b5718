/*
 * Draws the debts and payments tabs of the client history from lists already loaded. In both,
 * show() cuts out one page, stores it in m_shown and asks the layout area to rebuild, which calls
 * buildList() with the layout mode; m_shown must therefore be set before the rebuild. The expanded
 * mode gives a table or wide rows, the other modes give cards. The tabs do not change page or
 * order themselves: clicks go to the owner's callbacks, and the owner calls show() again.
 */
#include "features/clients/presentation/history/debts_tab.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/layout_mode_area.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/clients/presentation/history/client_history_format.h"
#include "features/clients/presentation/history/history_pagination_bar.h"
#include "features/debts/presentation/public/adaptive_financial_record.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

namespace F = ClientHistoryFormat;

namespace {

// The sale code stands in for a document number that is empty.
QString titleOf(const ClientDebtHistory& d)
{
    return d.documentNumber.isEmpty() ? d.saleCode : d.documentNumber;
}

// Red tones while something is owed, green once nothing is.
QLabel* remainingBadge(double remaining)
{
    auto* badge = new QLabel(F::amount(remaining));
    badge->setObjectName(QStringLiteral("remainingBadge"));
    badge->setAlignment(Qt::AlignCenter);
    // Zero and below both count as settled.
    const bool owed = remaining > 0;
    badge->setProperty("owed", owed);
    setRole(badge, Role::badge);
    setTone(badge, owed ? Tone::danger : Tone::success);
    setBordered(badge, true);
    return badge;
}

QLabel* pill(const QString& label, const QString& value)
{
    auto* pill = new QLabel(label + QStringLiteral(": ") + value);
    pill->setObjectName(QStringLiteral("statusPill"));
    setRole(pill, Role::chip);
    return pill;
}

// The row actions keep the style's icon size, tinted in the primary colour.
QToolButton* iconButton(const QString& glyph, const QString& tooltip, const char* name)
{
    return iconToolButton(MaterialIcons::icon(glyph, AppTheme::colors().primary), tooltip,
        QString::fromLatin1(name), nullptr, 0);
}

// The previous and next actions of a local page, each only where it leads somewhere.
std::pair<std::function<void()>, std::function<void()>> pageActions(
    int page, qsizetype count, const std::function<void(int)>& goToPage)
{
    // An empty function stands for a direction that leads nowhere. The others capture the page and
    // a copy of the callback by value, so they stay valid after this function returns.
    std::function<void()> previous;
    std::function<void()> next;
    if (page >= 1)
        previous = [goToPage, page] { goToPage(page - 1); };
    // Compares the end of this page with the row count. With 25 rows, page 1 ends at 20 and has a
    // next page, while page 2 ends at 30 and has none; with exactly 20 rows, page 1 is the last.
    // The cast makes the product use the wider type.
    if (qsizetype(page) * F::kPageSize + F::kPageSize < count)
        next = [goToPage, page] { goToPage(page + 1); };
    return { previous, next };
}

} // namespace

DebtsTab::DebtsTab(Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_order(new QToolButton)
    , m_list(new LayoutModeArea([this](AppLayoutMode mode) { return buildList(mode); }))
    , m_bar(new HistoryPaginationBar(QStringLiteral("crédits")))
{
    setObjectName(QStringLiteral("debtsTab"));
    m_list->setObjectName(QStringLiteral("debtsList"));
    m_order->setObjectName(QStringLiteral("debtOrder"));
    m_order->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Only tells the owner; the arrow and the rows change when show() is called with the new
    // order.
    connect(m_order, &QToolButton::clicked, this, [this] { m_actions.flipOrder(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* orderRow = new QHBoxLayout;
    orderRow->setContentsMargins(12, 8, 12, 0);
    orderRow->addStretch();
    orderRow->addWidget(m_order);
    column->addLayout(orderRow);
    column->addWidget(m_list, 1);
    column->addWidget(m_bar);
}

// Sorts its own copy, so the caller's list keeps its order. The sort is stable: debts with the
// same due date, or with none, stay in the order received, which keeps page contents steady from
// one redraw to the next.
QList<ClientDebtHistory> DebtsTab::sortedByDueDate(QList<ClientDebtHistory> debts, bool ascending)
{
    std::stable_sort(
        debts.begin(), debts.end(), [ascending](const ClientDebtHistory& a, const ClientDebtHistory& b) {
            if (!a.dueDate || !b.dueDate) {
                // Two missing dates count as equal. Answering true for both orders would break the
                // strict ordering the sort requires.
                if (!a.dueDate && !b.dueDate)
                    return false;
                // A missing date ranks as the earliest: such debts come first in ascending order
                // and last in descending order. If only a lacks a date, this gives true when
                // ascending and false when descending.
                return ascending ? !a.dueDate : bool(a.dueDate);
            }
            // Both dates are present here, so reading them is valid. The strict comparisons make
            // equal dates equivalent in either direction.
            return ascending ? *a.dueDate < *b.dueDate : *a.dueDate > *b.dueDate;
        });
    return debts;
}

void DebtsTab::show(const QList<ClientDebtHistory>& debts, int page, bool ascending)
{
    m_page = page;
    // Sorts the whole list before cutting the page, so the order runs across pages. With 23 debts,
    // page 2 holds the sorted rows 20 to 22.
    m_shown = F::pageOf(sortedByDueDate(debts, ascending), page);
    m_order->setText(ascending ? QStringLiteral("↑") : QStringLiteral("↓"));
    m_order->setToolTip(ascending
            ? QStringLiteral("Échéance : plus proche d'abord (cliquer pour inverser)")
            : QStringLiteral("Échéance : plus récente d'abord (cliquer pour inverser)"));
    // Comes after m_shown is replaced, because buildList() reads the rows from there.
    m_list->rebuild();
    auto [previous, next] = pageActions(page, debts.size(), m_actions.goToPage);
    // The bar receives the count of the full list, not of the rows shown: 23 debts give (23 + 9) /
    // 10 = 3 pages.
    m_bar->setPaging(page, debts.size(), F::pageCount(debts.size()), std::move(previous), std::move(next));
}

QWidget* DebtsTab::buildList(AppLayoutMode mode)
{
    if (m_shown.isEmpty())
        return new AppEmptyState(QStringLiteral("Aucun crédit ouvert."), {}, AppIcon::wallet);
    // Only this mode has a table; each other mode is passed on to the cards, which adapt to it.
    if (mode == AppLayoutMode::expanded)
        return buildTable();
    QList<QWidget*> cards;
    for (const ClientDebtHistory& debt : m_shown)
        cards << buildCard(debt, mode);
    return scrollingCardList(cards);
}

QWidget* DebtsTab::buildTable()
{
    const QStringList columns = { QStringLiteral("Ticket"), QStringLiteral("Date"), QStringLiteral("Total"),
        QStringLiteral("Payé"), QStringLiteral("Reste"), QStringLiteral("Statut"), QStringLiteral("Échéance"),
        QStringLiteral("Actions") };
    // The sizes are narrowed because the table counts in int; a page holds at most kPageSize rows,
    // so the row count fits.
    auto* table = new QTableWidget(int(m_shown.size()), int(columns.size()));
    table->setObjectName(QStringLiteral("debtsTable"));
    table->setHorizontalHeaderLabels(columns);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(50);
    table->horizontalHeader()->setFixedHeight(42);
    // Cells are for reading only, without editing or selection; the row's buttons carry the
    // actions.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < m_shown.size(); ++row) {
        const ClientDebtHistory& d = m_shown.at(row);
        // The position in this list is the column index, so these four texts must follow the first
        // four headers. Columns 4 to 7 are filled one by one below, because two of them hold
        // widgets.
        const QStringList texts
            = { titleOf(d), F::date(d.saleDate), F::amount(d.totalAmount), F::amount(d.paidAmount) };
        for (int c = 0; c < texts.size(); ++c)
            table->setItem(row, c, new QTableWidgetItem(texts.at(c)));
        // The table takes ownership of the widgets and items placed in its cells, so they go away
        // with it at the next rebuild.
        table->setCellWidget(row, 4, kit::cellHolding(remainingBadge(d.remainingAmount)));
        table->setItem(row, 5, new QTableWidgetItem(debtStatusName(d.status)));
        table->setItem(row, 6, new QTableWidgetItem(F::date(d.dueDate)));
        auto* actions = new QWidget;
        auto* buttons = new QHBoxLayout(actions);
        buttons->setContentsMargins(0, 0, 0, 0);
        QToolButton* pay = iconButton(QStringLiteral("payments"), QStringLiteral("Payer ticket"), "payDebt");
        // Paying needs something left to pay, while the payment history stays available for a
        // settled debt.
        pay->setEnabled(d.remainingAmount > 0);
        QToolButton* history
            = iconButton(QStringLiteral("history"), QStringLiteral("Historique"), "debtHistory");
        // The debt is captured by copy. d refers to an element of m_shown, which the next show()
        // replaces, so a captured reference could dangle.
        connect(pay, &QToolButton::clicked, this, [this, d] { m_actions.pay(d); });
        connect(history, &QToolButton::clicked, this, [this, d] { m_actions.showPayments(d); });
        buttons->addWidget(pay);
        buttons->addWidget(history);
        table->setCellWidget(row, 7, actions);
    }
    return table;
}

QWidget* DebtsTab::buildCard(const ClientDebtHistory& d, AppLayoutMode mode)
{
    AdaptiveFinancialRecord::Content content;
    content.mode = mode;
    // Joins the debt id and the mode name, so the same debt has a different key in each layout:
    // debt 7 gives "history_debt_7_" followed by the mode.
    content.key = QStringLiteral("history_debt_%1_").arg(d.debtId) + appLayoutModeName(mode);
    content.title = titleOf(d);
    content.subtitle = F::date(d.saleDate) + QStringLiteral(" · Échéance ") + F::date(d.dueDate);
    // The third member of each value is a flag, set on the remaining amount alone and only while
    // it is above zero.
    content.values = { { QStringLiteral("Total"), F::amount(d.totalAmount), false },
        { QStringLiteral("Payé"), F::amount(d.paidAmount), false },
        { QStringLiteral("Reste"), F::amount(d.remainingAmount), d.remainingAmount > 0 } };
    content.status = pill(QStringLiteral("Statut"), debtStatusName(d.status));
    QToolButton* menuButton
        = iconButton(QStringLiteral("more_vert"), QStringLiteral("Actions crédit"), "debtActions");
    // The button has no action of its own: a press opens the menu at once.
    menuButton->setPopupMode(QToolButton::InstantPopup);
    // Parented to the button because setMenu() does not take ownership; without the parent the
    // menu would outlive the card.
    auto* menu = new QMenu(menuButton);
    menu->setObjectName(QStringLiteral("debtActionsMenu"));
    // Both whatever the remaining amount.
    connect(menu->addAction(QStringLiteral("Payer ticket")), &QAction::triggered, this,
        [this, d] { m_actions.pay(d); });
    connect(menu->addAction(QStringLiteral("Historique paiement")), &QAction::triggered, this,
        [this, d] { m_actions.showPayments(d); });
    menuButton->setMenu(menu);
    content.trailing = menuButton;
    return new AdaptiveFinancialRecord(std::move(content));
}

PaymentsTab::PaymentsTab(std::function<void(int page)> goToPage, QWidget* parent)
    : QWidget(parent)
    , m_goToPage(std::move(goToPage))
    , m_list(new LayoutModeArea([this](AppLayoutMode mode) { return buildList(mode); }))
    , m_bar(new HistoryPaginationBar(QStringLiteral("paiements")))
{
    setObjectName(QStringLiteral("paymentsTab"));
    m_list->setObjectName(QStringLiteral("paymentsList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_list, 1);
    column->addWidget(m_bar);
}

void PaymentsTab::show(const QList<DebtPayment>& payments, int page)
{
    m_page = page;
    // Payments keep the order in which they were received; unlike debts, they are not sorted
    // before the page is cut.
    m_shown = F::pageOf(payments, page);
    m_list->rebuild();
    // Built from the full count, as for the debts, so the bar can tell whether rows follow this
    // page.
    auto [previous, next] = pageActions(page, payments.size(), m_goToPage);
    m_bar->setPaging(
        page, payments.size(), F::pageCount(payments.size()), std::move(previous), std::move(next));
}

QWidget* PaymentsTab::buildList(AppLayoutMode mode)
{
    if (m_shown.isEmpty())
        return new AppEmptyState(QStringLiteral("Aucun paiement crédit."), {}, AppIcon::wallet);
    QList<QWidget*> rows;
    for (const DebtPayment& p : m_shown) {
        const QString type = F::paymentTypeLabel(p.paymentType);
        // The wide layout builds its line by hand: icon, two lines of text, then the date. The
        // continue skips the card used by the other modes.
        if (mode == AppLayoutMode::expanded) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("payment_%1_expanded").arg(p.id));
            auto* line = new QHBoxLayout(row);
            auto* icon = new QLabel;
            icon->setPixmap(
                MaterialIcons::icon(QStringLiteral("payments"), AppTheme::colors().primary).pixmap(24, 24));
            auto* texts = new QVBoxLayout;
            auto* title = new QLabel(type + QStringLiteral(" — ") + F::amount(p.amount));
            title->setObjectName(QStringLiteral("paymentTitle"));
            auto* second = new QLabel(QStringLiteral("Statut: %1 | Dette #%2").arg(p.status).arg(p.debtId));
            second->setObjectName(QStringLiteral("paymentSubtitle"));
            texts->addWidget(title);
            texts->addWidget(second);
            auto* when = new QLabel(F::dateTime(p.createdAt));
            when->setObjectName(QStringLiteral("paymentDate"));
            line->addWidget(icon);
            // The stretch factor gives the texts the spare width and pushes the date to the right
            // edge.
            line->addLayout(texts, 1);
            line->addWidget(when);
            rows << row;
            continue;
        }
        AdaptiveFinancialRecord::Content content;
        content.mode = mode;
        content.key = QStringLiteral("payment_%1_").arg(p.id) + appLayoutModeName(mode);
        content.title = type;
        content.subtitle = QStringLiteral("Dette #%1 · ").arg(p.debtId) + F::dateTime(p.createdAt);
        // Neither value sets the flag, since a payment has no outstanding part to mark.
        content.values = { { QStringLiteral("Montant"), F::amount(p.amount), false },
            { QStringLiteral("Statut"), p.status, false } };
        rows << new AdaptiveFinancialRecord(std::move(content));
    }
    return scrollingCardList(rows);
}

} // namespace zantiro
