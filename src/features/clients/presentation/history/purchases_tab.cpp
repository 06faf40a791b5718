/*
 * Shows one page of a customer's purchases, with a payment filter above and a pagination bar
 * below. show() stores the history, page and filter, then has both layout areas rebuild; their
 * builders take no data and read those stored values, choosing the widgets from the layout mode
 * they are given. Clicks on filters, arrows and purchases change nothing here: they go out through
 * the actions, and the tab changes when show() is called again.
 */
#include "features/clients/presentation/history/purchases_tab.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/layout_mode_area.h"
#include "core/theme/app_icons.h"
#include "features/clients/presentation/history/client_history_format.h"
#include "features/clients/presentation/history/history_pagination_bar.h"
#include "features/debts/presentation/public/adaptive_financial_record.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

namespace F = ClientHistoryFormat;

namespace {

// Names a purchase by its document number, or by its sale code when it has none. In that second
// case the code shows twice: in both the "Vente" and "Document" columns, or in a card's title and
// subtitle.
QString titleOf(const ClientPurchaseHistory& p)
{
    return p.documentNumber.isEmpty() ? p.saleCode : p.documentNumber;
}

// Puts a 10 pixel margin around the filter. The layout makes the frame the parent of the content,
// and the frame itself goes to the caller without a parent.
QWidget* filterFrame(QWidget* content)
{
    auto* frame = new QWidget;
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 10, 10, 10);
    row->addWidget(content);
    return frame;
}

} // namespace

// The text and tone are worked out once, here, and the status is not kept: a changed status needs
// a new chip, which each rebuild of the list makes.
HistoryStatusChip::HistoryStatusChip(const QString& paymentStatus, QWidget* parent)
    : QLabel(textFor(paymentStatus), parent)
{
    setObjectName(QStringLiteral("statusChip"));
    setRole(this, Role::badge);
    setTone(this, toneFor(paymentStatus));
    setBordered(this, true);
}

// Upper-casing serves the comparison only: "paid" gives "Payé", while an unlisted "refunded" comes
// back as "refunded", in its own case. A code added here needs its tone in toneFor(), or its chip
// stays neutral.
QString HistoryStatusChip::textFor(const QString& paymentStatus)
{
    const QString status = paymentStatus.toUpper();
    if (status == u"PAID")
        return QStringLiteral("Payé");
    if (status == u"UNPAID")
        return QStringLiteral("Non payé");
    if (status == u"PARTIAL_PAID")
        return QStringLiteral("Partiel");
    if (status == u"CANCELED")
        return QStringLiteral("Annulé");
    return paymentStatus;
}

Tone HistoryStatusChip::toneFor(const QString& paymentStatus)
{
    const QString status = paymentStatus.toUpper();
    if (status == u"PAID")
        return Tone::success;
    if (status == u"UNPAID")
        return Tone::danger;
    if (status == u"PARTIAL_PAID")
        return Tone::warning;
    return Tone::neutral; // cancelled, or a status this list does not know
}

// The first of each pair is the code handed to chooseFilter, compared with m_filter and used in
// the object names; the second is the label. Both the segments and the combo box read this list,
// so a new entry appears in both. It is built on the first call and lives until the program ends,
// so the reference stays valid.
const QList<std::pair<QString, QString>>& PurchasesTab::filters()
{
    static const QList<std::pair<QString, QString>> all = {
        { QStringLiteral("ALL"), QStringLiteral("Tous") },
        { QStringLiteral("PAID"), QStringLiteral("Payés") },
        { QStringLiteral("UNPAID"), QStringLiteral("Non payés") },
        { QStringLiteral("PARTIAL_PAID"), QStringLiteral("Partiels") },
        { QStringLiteral("CANCELED"), QStringLiteral("Annulés") },
    };
    return all;
}

// The builders capture this and read m_history and m_filter. Those members are declared before the
// two areas, so they already hold their defaults when the areas are made.
PurchasesTab::PurchasesTab(Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_filterBar(new LayoutModeArea([this](AppLayoutMode mode) { return buildFilter(mode); }))
    , m_list(new LayoutModeArea([this](AppLayoutMode mode) { return buildList(mode); }))
    , m_bar(new HistoryPaginationBar(QStringLiteral("achats")))
{
    setObjectName(QStringLiteral("purchasesTab"));
    m_list->setObjectName(QStringLiteral("purchasesList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_filterBar);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addWidget(m_list, 1);
    column->addWidget(m_bar);
}

void PurchasesTab::show(const ClientHistory& history, int page, const QString& filter)
{
    // Stored before the rebuilds, because the builders read these members rather than the
    // arguments.
    m_history = history;
    m_page = page;
    m_filter = filter;
    m_filterBar->rebuild();
    m_list->rebuild();
    // Pages count from 0. With 3 pages, page 0 gets only a next action and page 2 only a previous
    // one, as 2 < 2 fails. A total of 0 pages counts as 1, so page 0 gets neither arrow.
    const int pages = std::max(history.totalPages, 1);
    std::function<void()> previous;
    std::function<void()> next;
    if (page >= 1)
        previous = [this] { m_actions.goToPage(m_page - 1); };
    if (page < pages - 1)
        next = [this] { m_actions.goToPage(m_page + 1); };
    m_bar->setPaging(page, history.totalElements, pages, std::move(previous), std::move(next));
}

// The expanded mode gets a row of buttons; the other modes get a labelled combo box. Both mark
// m_filter as the current choice and report a different one through chooseFilter.
QWidget* PurchasesTab::buildFilter(AppLayoutMode mode)
{
    if (mode == AppLayoutMode::expanded) {
        auto* segments = new QWidget;
        segments->setObjectName(QStringLiteral("client_history_filter_expanded_") + m_filter);
        auto* row = new QHBoxLayout(segments);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // Owned by the segments widget, so the group goes with its buttons at the next rebuild.
        auto* group = new QButtonGroup(segments);
        group->setExclusive(true);
        for (const auto& [value, label] : filters()) {
            auto* segment = new QPushButton(label);
            segment->setObjectName(QStringLiteral("filter_") + value);
            segment->setCheckable(true);
            segment->setChecked(value == m_filter);
            group->addButton(segment);
            row->addWidget(segment);
            connect(segment, &QPushButton::clicked, this, [this, value = value] {
                // The checked button of an exclusive group still emits clicked, so without this
                // test pressing the current filter would ask for it again.
                if (value != m_filter)
                    m_actions.chooseFilter(value);
            });
        }
        row->addStretch();
        return filterFrame(segments);
    }
    auto* holder = new QWidget;
    holder->setObjectName(
        QStringLiteral("client_history_filter_") + appLayoutModeName(mode) + u'_' + m_filter);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Filtrer les achats"));
    auto* box = new QComboBox;
    box->setObjectName(QStringLiteral("purchasesFilter"));
    for (const auto& [value, text] : filters())
        box->addItem(text, value);
    // A filter missing from filters() gives -1 here, which leaves the box with nothing selected.
    box->setCurrentIndex(box->findData(m_filter));
    // activated comes only from the user's choice, so setting the index in code asks for nothing.
    // It also fires when the same entry is picked again, hence the test on the value.
    connect(box, &QComboBox::activated, this, [this, box](int index) {
        const QString value = box->itemData(index).toString();
        if (value != m_filter)
            m_actions.chooseFilter(value);
    });
    column->addWidget(label);
    column->addWidget(box);
    return filterFrame(holder);
}

// An empty page is told apart by the filter: under "ALL" there are no purchases to show, under
// another filter none match it. Either message replaces the table and the cards in every mode.
QWidget* PurchasesTab::buildList(AppLayoutMode mode)
{
    if (m_history.purchases.isEmpty()) {
        if (m_filter == u"ALL")
            return new AppEmptyState(QStringLiteral("Aucun achat disponible."), {}, AppIcon::receipt);
        return new AppEmptyState(QStringLiteral("Aucun résultat trouvé."),
            QStringLiteral("Aucun achat ne correspond au filtre sélectionné."), AppIcon::searchOff);
    }
    if (mode == AppLayoutMode::expanded)
        return buildTable();
    QList<QWidget*> cards;
    for (const ClientPurchaseHistory& purchase : m_history.purchases)
        cards << buildCard(purchase, mode);
    return scrollingCardList(cards);
}

QWidget* PurchasesTab::buildTable()
{
    // The order is fixed by position: the row texts fill columns 0 to 5, the status chip sits in 6
    // and the ticket button in 7. Moving or adding a heading means changing those places too.
    const QStringList columns = { QStringLiteral("Date"), QStringLiteral("Vente"), QStringLiteral("Document"),
        QStringLiteral("Total"), QStringLiteral("Payé"), QStringLiteral("Reste"), QStringLiteral("Statut"),
        QStringLiteral("Actions") };
    const QList<ClientPurchaseHistory>& rows = m_history.purchases;
    auto* table = new QTableWidget(int(rows.size()), int(columns.size()));
    table->setObjectName(QStringLiteral("purchasesTable"));
    table->setHorizontalHeaderLabels(columns);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(48);
    table->horizontalHeader()->setFixedHeight(42);
    // Table items are editable by default, and an edit here would reach neither m_history nor the
    // server.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < rows.size(); ++row) {
        const ClientPurchaseHistory& p = rows.at(row);
        const QStringList texts = { F::date(p.saleDate), p.saleCode, titleOf(p), F::amount(p.totalAmount),
            F::amount(p.paidAmount), F::amount(p.remainingAmount) };
        for (int c = 0; c < texts.size(); ++c)
            table->setItem(row, c, new QTableWidgetItem(texts.at(c)));
        table->setCellWidget(row, 6, kit::cellHolding(new HistoryStatusChip(p.paymentStatus)));
        auto* open = new QToolButton;
        open->setObjectName(QStringLiteral("openTicket"));
        open->setAutoRaise(true);
        open->setIcon(AppIcons::icon(AppIcon::receipt));
        open->setToolTip(QStringLiteral("Voir ticket"));
        // The id is copied into the handler, which outlives this loop and so does not depend on
        // the row in m_history.
        const qint64 saleId = p.saleId;
        connect(open, &QToolButton::clicked, this, [this, saleId] { m_actions.openTicket(saleId); });
        table->setCellWidget(row, 7, open);
    }
    return table;
}

// Holds the same figures as a table row, but the ticket opens from a tap on the record instead of
// a button; the chevron is a plain label with no handler of its own.
QWidget* PurchasesTab::buildCard(const ClientPurchaseHistory& p, AppLayoutMode mode)
{
    AdaptiveFinancialRecord::Content content;
    content.mode = mode;
    // Purchase 42 gives "purchase_42_" followed by the mode's name, so the key differs between
    // purchases and between modes.
    content.key = QStringLiteral("purchase_%1_").arg(p.saleId) + appLayoutModeName(mode);
    content.title = titleOf(p);
    content.subtitle = p.saleCode + QStringLiteral(" · ") + F::date(p.saleDate);
    // Only the remaining amount can carry the flag, and only above zero: 40 left sets it, 0 does
    // not.
    content.values = { { QStringLiteral("Total"), F::amount(p.totalAmount), false },
        { QStringLiteral("Payé"), F::amount(p.paidAmount), false },
        { QStringLiteral("Reste"), F::amount(p.remainingAmount), p.remainingAmount > 0 } };
    content.status = new HistoryStatusChip(p.paymentStatus);
    auto* chevron = new QLabel;
    chevron->setFixedSize(48, 48);
    chevron->setAlignment(Qt::AlignCenter);
    chevron->setPixmap(AppIcons::icon(AppIcon::chevronRight).pixmap(24, 24));
    content.trailing = chevron;
    const qint64 saleId = p.saleId;
    content.onTap = [this, saleId] { m_actions.openTicket(saleId); };
    return new AdaptiveFinancialRecord(std::move(content));
}

} // namespace zantiro
