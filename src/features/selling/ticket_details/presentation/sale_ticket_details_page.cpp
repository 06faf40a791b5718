/*
 * Shows one sale ticket as a band of pills above three tabs: articles, payments and summary. The
 * page subscribes to the provider of its sale id, and render() turns each state into a spinner, an
 * error text or the ticket, which replaceBody() swaps in under the app bar. The refresh button
 * merely invalidates the provider; the new state comes back through the same subscription. The
 * helper functions build widgets from values and keep nothing, while TicketLinesArea holds its
 * lines so that it can rebuild itself when its width changes.
 */
#include "features/selling/ticket_details/presentation/sale_ticket_details_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/layout_mode_area.h"
#include "common/widgets/page_app_bar.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/joined_fields.h"
#include "features/selling/ticket_details/sale_ticket_details_provider.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// Quantities go through here as well as money, so a count of 2 is also shown with three decimals.
QString amount(double value) { return fixedDecimals(value, 3); }

// The time is written as the value holds it, with no change of time zone. Only a missing value
// gives the dash; an invalid QDateTime would give an empty text.
QString dateTime(const std::optional<QDateTime>& value)
{
    return value ? value->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QStringLiteral("-");
}

// Tests presence only: a text that is there but empty is shown empty, unlike in the overload
// below.
QString orDash(const std::optional<QString>& text) { return text ? *text : QStringLiteral("-"); }

// For texts that are never absent, so emptiness is what counts. A plain QString matches this
// overload exactly and is not converted to an optional.
QString orDash(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

// Made without a parent: the layout that receives the pill gives it one. Several pills may share a
// name, as the four of a line card do.
QLabel* pill(const QString& label, const QString& value, const char* name, bool highlighted = false)
{
    auto* pill = new QLabel(label + QStringLiteral(": ") + value);
    pill->setObjectName(QLatin1StringView(name));
    pill->setProperty("highlighted", highlighted);
    setRole(pill, Role::chip);
    setTone(pill, highlighted ? Tone::danger : Tone::neutral);
    return pill;
}

QWidget* pillRow(const QList<QLabel*>& pills, int gap)
{
    auto* holder = new QWidget;
    auto* flow = new FlowLayout(holder, gap);
    for (QLabel* p : pills)
        flow->addWidget(p);
    return holder;
}

// Word wrap keeps a long failure text from forcing the page wider.
QLabel* centredText(const QString& text, const char* name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1StringView(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QWidget* header(const SaleTicketDetails& t)
{
    auto* band = new QFrame;
    band->setObjectName(QStringLiteral("ticketHeader"));
    setRole(band, Role::headerBar);
    auto* column = new QVBoxLayout(band);
    column->setContentsMargins(12, 10, 12, 10);
    // Has no parent yet, so the pills added to it have none either; adding the flow to the column
    // below hands them to the band.
    auto* flow = new FlowLayout(nullptr, 10);
    // The ticket is named by its document number, or by its code when that is empty. What remains
    // to pay is highlighted only above zero: 12.5 left turns the pill to the danger tone, while 0
    // or a negative rest stays neutral.
    const QList<QLabel*> pills = {
        pill(QStringLiteral("Ticket"), t.documentNumber.isEmpty() ? t.code : t.documentNumber, "ticketPill"),
        pill(QStringLiteral("Date"), dateTime(t.saleDate), "datePill"),
        pill(QStringLiteral("Client"), orDash(shownField(t.customerName)), "clientPill"),
        pill(QStringLiteral("Total"), amount(t.totalAmount), "totalPill"),
        pill(QStringLiteral("Payé"), amount(t.paidAmount), "paidPill"),
        pill(QStringLiteral("Reste"), amount(t.remainingAmount), "remainingPill", t.remainingAmount > 0),
        pill(QStringLiteral("Statut"), orDash(t.paymentStatus), "statusPill"),
    };
    for (QLabel* p : pills)
        flow->addWidget(p);
    column->addLayout(flow);
    return band;
}

QWidget* linesTable(const QList<SaleTicketLine>& lines)
{
    const QStringList columns = { QStringLiteral("#"), QStringLiteral("Article"), QStringLiteral("Qté"),
        QStringLiteral("PU HT"), QStringLiteral("HT"), QStringLiteral("TVA"), QStringLiteral("FODEC"),
        QStringLiteral("TTC"), QStringLiteral("Type") };
    // The column count is given here because the resize mode of a single column, set below, needs
    // that column to exist.
    auto* table = new QTableWidget(int(lines.size()), int(columns.size()));
    table->setObjectName(QStringLiteral("linesTable"));
    table->setHorizontalHeaderLabels(columns);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The mode for all columns must come first, since it would overwrite the one set for column 1.
    // The article name then takes the width the other columns leave.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int row = 0; row < lines.size(); ++row) {
        const SaleTicketLine& l = lines.at(row);
        // Position alone ties a value to its heading, so this list must keep the order and length
        // of `columns`.
        const QStringList cells = { QString::number(l.lineNo), shownField(l.productName), amount(l.quantity),
            amount(l.unitPriceHt), amount(l.totalHt), amount(l.totalTva), amount(l.totalFodec),
            amount(l.totalTtc), orDash(l.lineType) };
        // The table takes ownership of each item.
        for (int c = 0; c < cells.size(); ++c)
            table->setItem(row, c, new QTableWidgetItem(cells.at(c)));
    }
    return table;
}

// A shorter view than the table's row: the line number, the HT total, the VAT and the FODEC are
// left out.
QWidget* lineCard(const SaleTicketLine& l)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("lineCard"));
    setRole(card, Role::panel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 14, 10);
    auto* title = new QLabel(shownField(l.productName));
    title->setObjectName(QStringLiteral("lineTitle"));
    AppTheme::applyTextStyle(title, TextStyle::titleMedium);
    column->addWidget(title);
    column->addWidget(pillRow({ pill(QStringLiteral("Qté"), amount(l.quantity), "linePill"),
                                  pill(QStringLiteral("PU HT"), amount(l.unitPriceHt), "linePill"),
                                  pill(QStringLiteral("TTC"), amount(l.totalTtc), "linePill"),
                                  pill(QStringLiteral("Type"), orDash(l.lineType), "linePill") },
        8));
    return card;
}

// The article lines by the width of their own tab: a table from 900, cards below.
class TicketLinesArea : public QWidget {
public:
    // Keeps its own copy of the lines, because a later rebuild needs them after the ticket they
    // came from may be gone.
    explicit TicketLinesArea(QList<SaleTicketLine> lines)
        : m_lines(std::move(lines))
        , m_layout(new QVBoxLayout(this))
    {
        setObjectName(QStringLiteral("ticketLines"));
        m_layout->setContentsMargins(0, 0, 0, 0);
        // The width is still Qt's initial one, as no layout has placed the widget yet. This first
        // choice is provisional, and resizeEvent() corrects it.
        rebuild(width() >= SaleTicketDetailsPage::kTableFrom);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const bool wide = event->size().width() >= SaleTicketDetailsPage::kTableFrom;
        // Rebuilds only when the threshold is crossed. With 900, going from 950 to 920 keeps the
        // table and its scroll position, while going from 920 to 880 replaces it with cards.
        if (wide != m_wide)
            rebuild(wide);
    }

private:
    // Records the form being built before building it, so the next resize compares against what is
    // really shown.
    void rebuild(bool wide)
    {
        m_wide = wide;
        // Null on the first call, which delete accepts. Later, deleting the widget also takes it
        // out of the layout, so the old and new forms never stand together.
        delete m_content;
        if (wide) {
            m_content = linesTable(m_lines);
        } else {
            QList<QWidget*> cards;
            for (const SaleTicketLine& line : m_lines)
                cards << lineCard(line);
            m_content = scrollingCardList(cards);
        }
        m_layout->addWidget(m_content);
    }

    QList<SaleTicketLine> m_lines;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    // The form now shown: true for the table, false for the cards.
    bool m_wide = false;
};

// An empty list is answered here, so TicketLinesArea is not built without lines.
QWidget* linesTab(const QList<SaleTicketLine>& lines)
{
    if (lines.isEmpty())
        return centredText(QStringLiteral("Aucune ligne"), "noLines");
    return new TicketLinesArea(lines);
}

QWidget* divider() { return kit::divider(nullptr); }

// The scroll area takes ownership of the content. Callers must have set the content's layout
// before this call, as QScrollArea does not show a widget whose layout is added afterwards.
QWidget* scrolled(QWidget* content)
{
    auto* scroll = new QScrollArea;
    // Lets the content follow the viewport's size; otherwise it would keep its own size and the
    // stretch at its end would have nothing to fill.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QWidget* paymentRow(const SaleTicketPayment& p)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("paymentRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 8, 16, 8);
    auto* icon = new QLabel;
    icon->setPixmap(
        MaterialIcons::icon(QStringLiteral("payments"), AppTheme::colors().primary).pixmap(24, 24));
    // Aligned to the top, like the date on the other side, so both sit level with the title and
    // not at the middle of the taller text block.
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(orDash(p.paymentType) + QStringLiteral(" — ") + amount(p.amount));
    title->setObjectName(QStringLiteral("paymentTitle"));
    AppTheme::applyTextStyle(title, TextStyle::titleMedium);
    // All four values go in through one arg() call, so a status that happens to contain "%3" is
    // not taken for a place to fill.
    auto* subtitle = new QLabel(
        QStringLiteral("Statut: %1 | Flux: %2\nReçu: %3 | Rendu: %4")
            .arg(orDash(p.status), orDash(p.flow), amount(p.givenAmount), amount(p.renderedAmount)));
    subtitle->setObjectName(QStringLiteral("paymentSubtitle"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    // The texts take the spare width, which keeps the date at the right edge.
    line->addLayout(texts, 1);
    auto* when = new QLabel(dateTime(p.createdAt));
    when->setObjectName(QStringLiteral("paymentDate"));
    line->addWidget(when, 0, Qt::AlignTop);
    return row;
}

QWidget* paymentsTab(const QList<SaleTicketPayment>& payments)
{
    if (payments.isEmpty())
        return centredText(QStringLiteral("Aucun paiement"), "noPayments");
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("ticketPayments"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < payments.size(); ++i) {
        // A divider goes before each row but the first, so three payments get two dividers and
        // none at either end.
        if (i > 0)
            column->addWidget(divider());
        column->addWidget(paymentRow(payments.at(i)));
    }
    // Keeps the rows together at the top when they are shorter than the tab.
    column->addStretch();
    return scrolled(list);
}

// The value's object name is made from the visible label, as in "summary_Net". Labels must
// therefore stay distinct within the tab, and rewording one also renames its widget.
void addSummaryRow(QVBoxLayout* column, const QString& label, const QString& value)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 6, 16, 6);
    auto* name = new QLabel(label);
    auto* shown = new QLabel(value);
    shown->setObjectName(QStringLiteral("summary_") + label);
    setRole(shown, Role::strong);
    row->addWidget(name);
    row->addStretch();
    row->addWidget(shown);
    column->addLayout(row);
}

QWidget* summaryTab(const SaleTicketDetails& t)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ticketSummary"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    // These fields may be absent, and a missing one still gets its row, with a dash, so the tab
    // keeps the same rows for every ticket.
    const QList<std::pair<QString, std::optional<QString>>> facts = {
        { QStringLiteral("Magasin"), t.storeName },
        { QStringLiteral("Dépôt"), t.warehouseName },
        { QStringLiteral("Téléphone client"), t.customerPhone },
        { QStringLiteral("Document"), t.documentType },
        { QStringLiteral("Statut document"), t.docStatus },
        { QStringLiteral("Type vente"), t.saleType },
    };
    for (const auto& [label, value] : facts)
        addSummaryRow(column, label, orDash(value));
    // Stands apart from the list above because it is a plain flag with no absent state.
    addSummaryRow(
        column, QStringLiteral("Annulé"), t.canceled ? QStringLiteral("Oui") : QStringLiteral("Non"));
    column->addWidget(divider());
    // Shown as the ticket carries them: nothing is added up here, so "Net" is the ticket's own
    // figure and not a subtraction of the two rows above it.
    const QList<std::pair<QString, double>> figures = {
        { QStringLiteral("Montant vente"), t.saleAmount },
        { QStringLiteral("Montant retour"), t.returnedAmount },
        { QStringLiteral("Net"), t.netAmount },
        { QStringLiteral("Total"), t.totalAmount },
        { QStringLiteral("Payé"), t.paidAmount },
        { QStringLiteral("Reste"), t.remainingAmount },
        { QStringLiteral("Rendu"), t.renderedAmount },
    };
    for (const auto& [label, value] : figures)
        addSummaryRow(column, label, amount(value));
    column->addStretch();
    return scrolled(content);
}

} // namespace

// The refresh button must exist before the app bar is built, since the bar receives it as one of
// its actions.
SaleTicketDetailsPage::SaleTicketDetailsPage(ProviderContainer& container, qint64 saleId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_saleId(saleId)
    , m_refresh(new QToolButton)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("saleTicketDetailsPage"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_refresh->setObjectName(QStringLiteral("ticketRefresh"));
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(AppIcons::icon(AppIcon::refresh));
    m_refresh->setIconSize(QSize(20, 20));
    m_column->addWidget(new PageAppBar(QStringLiteral("Détail ticket #%1").arg(saleId), { m_refresh }, true));
    // The page is the context object, so the connection ends with it. No load is started here; the
    // provider's next states reach render() through the subscription below.
    connect(m_refresh, &QToolButton::clicked, this,
        [this] { m_container.invalidate(saleTicketDetailsProvider(m_saleId)); });
    // Subscribed last, because render() appends to the column and the app bar must already be at
    // its top. The callback holds `this`, so the subscription is kept as a member of the page.
    m_subscription = m_container.listen(
        saleTicketDetailsProvider(saleId),
        [this](const AsyncValue<SaleTicketDetails>& state) { render(state); }, true);
}

SaleTicketDetailsPage::~SaleTicketDetailsPage() = default;

// The order of the tests matters: loading over existing content changes nothing, an error is shown
// even if a value is there too, and the spinner is what is left when there is neither.
void SaleTicketDetailsPage::render(const AsyncValue<SaleTicketDetails>& state)
{
    // A refresh keeps what is shown until its answer.
    if (state.isLoading() && m_showsContent)
        return;
    if (state.hasError()) {
        // An error counts as content too, so after a failed load a retry leaves the message in
        // place until the next answer instead of flashing the spinner.
        m_showsContent = true;
        replaceBody(centredText(QStringLiteral("Erreur: ") + failureWords(state.error()), "ticketError"));
        return;
    }
    if (const SaleTicketDetails* ticket = state.value()) {
        m_showsContent = true;
        replaceBody(buildTicket(*ticket));
        return;
    }
    // Reached on the first load. The flag stays false, so another loading state would build a
    // fresh spinner.
    auto* progress = new CircularProgressIndicator;
    progress->setObjectName(QStringLiteral("ticketLoading"));
    replaceBody(centred(progress));
}

// The caller has built the new body before the old one is deleted here. The old one goes at once,
// so the column never holds two bodies. Because the whole body is replaced, a refresh also returns
// to the first tab and loses the scroll positions.
void SaleTicketDetailsPage::replaceBody(QWidget* body)
{
    delete m_body;
    m_body = body;
    m_column->addWidget(m_body, 1);
}

// What is shown is copied into the widgets, so the ticket need not outlive this call, even though
// the lines may be laid out again later.
QWidget* SaleTicketDetailsPage::buildTicket(const SaleTicketDetails& ticket)
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("ticketBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header(ticket));
    column->addWidget(divider());
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("ticketTabs"));
    // The first tab added becomes the current one, so a ticket opens on its articles.
    tabs->addTab(linesTab(ticket.lines), QStringLiteral("Articles"));
    tabs->addTab(paymentsTab(ticket.payments), QStringLiteral("Paiements"));
    tabs->addTab(summaryTab(ticket), QStringLiteral("Résumé"));
    // The tabs take all the height that the header and the divider leave.
    column->addWidget(tabs, 1);
    return body;
}

} // namespace zantiro
