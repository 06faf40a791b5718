/*
 * Shows a project's budget as a strip of key figures above a row of sub-tabs, and builds the tab
 * pages as late as possible. New inputs or a change of the archived switch recompute the visible
 * lines, the official lines and the totals, in that order, then redraw the strip and the sub-tab
 * in sight. The other sub-tabs are marked stale and built when next selected. The table tab is the
 * exception: while it is in sight, the archived switch updates its card in place. Tab bar, stacked
 * pages, scroll areas and stale flags share one index and must stay aligned.
 */
#include "features/real_estate/presentation/widgets/budget_costs_panel.h"

#include "common/dates/day_text.h"
#include "common/money/money3.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/budget/budget_line_table.h"
#include "features/real_estate/presentation/widgets/budget/budget_overview_sub_tab.h"
#include "features/real_estate/presentation/widgets/overview_tiles.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"
#include "features/real_estate/presentation/widgets/responsive_rows.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>

#include <utility>

namespace zantiro {

using namespace real_estate_ui;
using budget::Line;

namespace {

// The position in this list is the sub-tab's index, which buildSubTab uses to choose the page;
// moving a title without its page would mislabel both.
const QStringList& subTabTitleList()
{
    static const QStringList titles { QStringLiteral("Vue d'ensemble"), QStringLiteral("Budget par poste"),
        QStringLiteral("Coûts réels"), QStringLiteral("Engagements"), QStringLiteral("Prévisions"),
        QStringLiteral("Comparatif"), QStringLiteral("Cashflow prévisionnel") };
    return titles;
}

// The four sub-tabs the server has nothing for yet, after the first three.
const QStringList& comingSoonMessages()
{
    // Message i belongs to title i + 3, so sub-tab 5, "Comparatif", reads message 2. The order
    // must follow the titles.
    static const QStringList messages {
        QStringLiteral(
            "Aucune notion de commande/contrat fournisseur \"engagé mais non payé\" n'existe "
            "aujourd'hui dans le module immobilier. Nécessite une évolution backend (ex: rattachement "
            "des commandes fournisseur et prestations approuvées à un poste budgétaire)."),
        QStringLiteral(
            "Aucun historique de révision des prévisions n'existe côté backend. La prévision à "
            "terminaison affichée dans le bandeau KPI est calculée à la volée (réel + engagé), sans "
            "conservation d'un historique de versions."),
        QStringLiteral(
            "Aucune notion de \"budget révisé\" distinct du budget initial n'existe côté backend. Seul "
            "le budget prévu actuel (modifiable poste par poste) est disponible."),
        QStringLiteral("Aucune projection de trésorerie au niveau d'un projet (encaissements/décaissements "
                       "mensuels) n'existe côté backend — seule une prévision de trésorerie au niveau du "
                       "portefeuille global existe (dashboard immobilier)."),
    };
    return messages;
}

// Passed to the grid of key figures. The strip holds six tiles, so they stand in one row from 900
// px, two rows of three from 560 px, and three rows of two below that.
int tilesPerRow(int width)
{
    if (width >= 900)
        return 6;
    if (width >= 560)
        return 3;
    return 2;
}

QLabel* styledLabel(
    const QString& text, QWidget* parent, const QColor& color, int pixelSize, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    setTextLook(label, pixelSize, bold ? QFont::Bold : QFont::Normal, color);
    return label;
}

// Returned without a parent; buildSubTab hands it to a scroll area, which takes ownership.
QWidget* comingSoon(const QString& title, const QString& message)
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* frame = new QFrame(page);
    frame->setObjectName(QStringLiteral("budget_coming_soon"));
    setRole(frame, Role::panel);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(24, 60, 24, 60);
    column->setSpacing(10);
    auto* icon = new QLabel(frame);
    icon->setPixmap(kit::icon(QStringLiteral("construction"), kGrey).pixmap(36, 36));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel* heading = styledLabel(title + QStringLiteral(" — non disponible"), frame, kGrey, 15, true);
    heading->setObjectName(QStringLiteral("budget_coming_soon_title"));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    QLabel* body = styledLabel(message, frame, AppTheme::colors().slateLight, 13);
    body->setObjectName(QStringLiteral("budget_coming_soon_message"));
    body->setAlignment(Qt::AlignCenter);
    column->addWidget(body);
    outer->addWidget(frame);
    outer->addStretch(1);
    return page;
}

QString costDayText(const std::optional<QDateTime>& date)
{
    return date ? DayText::slashed(*date) : QStringLiteral("—");
}

// Ignored makes the layout disregard the text's width, so the cell's width follows the stretch
// factors alone. The rows of the real costs table have separate layouts, and this keeps their
// columns lined up.
QLabel* costCell(const QString& text, QWidget* parent, bool bold = false, const QColor& color = kInk)
{
    QLabel* label = styledLabel(text, parent, color, 13, bold);
    label->setWordWrap(false);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

// Creates the lasting frame of the panel, then lets rebuild fill it. The strip holder, the tab bar
// and the scroll areas must exist before that call, since it uses them all.
BudgetCostsPanel::BudgetCostsPanel(BudgetPanelInputs inputs, BudgetPanelActions actions, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("budget_costs_panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_kpiBox = new QWidget(this);
    // A lasting holder for the strip, which buildKpis replaces whole; the holder keeps its place
    // and its bottom margin.
    auto* kpiColumn = new QVBoxLayout(m_kpiBox);
    kpiColumn->setContentsMargins(0, 0, 0, 12);
    column->addWidget(m_kpiBox);

    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("budget_tab_band"));
    setRole(band, Role::surface);
    auto* bandColumn = new QVBoxLayout(band);
    bandColumn->setContentsMargins(0, 0, 0, 0);
    bandColumn->setSpacing(0);
    m_tabBar = new QTabBar(band);
    m_tabBar->setObjectName(QStringLiteral("budget_sub_tabs"));
    // Together with ElideNone below, a narrow panel scrolls its tabs instead of shortening their
    // titles.
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setExpanding(false);
    m_tabBar->setDrawBase(false);
    m_tabBar->setElideMode(Qt::ElideNone);
    setRole(m_tabBar, Role::lineTabs);
    for (const QString& title : subTabTitleList())
        m_tabBar->addTab(title);
    bandColumn->addWidget(m_tabBar);
    bandColumn->addWidget(kit::divider(band));
    column->addWidget(band);

    m_pages = new QStackedWidget(this);
    // The scroll areas last as long as the panel; only the widget inside one is exchanged. This is
    // what lets a redrawn sub-tab keep its scroll position.
    for (int i = 0; i < kSubTabCount; ++i) {
        auto* scroll = new QScrollArea(m_pages);
        scroll->setObjectName(QStringLiteral("budget_sub_tab_scroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        m_scrolls.append(scroll);
        m_pages->addWidget(scroll);
    }
    // Nothing is built yet, so all the pages count as stale.
    m_stale = QList<bool>(kSubTabCount, true);
    column->addWidget(m_pages, 1);
    // Connected after the tabs are added, because adding the first one makes it current and would
    // already emit the signal. The index can also be -1 for no tab, hence the range test before
    // the flags are read.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        if (index >= 0 && index < kSubTabCount && m_stale.at(index))
            buildSubTab(index);
    });
    rebuild();
}

// Always redraws, without comparing the new inputs with the old ones.
void BudgetCostsPanel::setInputs(BudgetPanelInputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

void BudgetCostsPanel::setShowArchived(bool show)
{
    // An unchanged value costs nothing, neither a redraw nor a recount.
    if (show == m_showArchived)
        return;
    m_showArchived = show;
    // The table in sight shows or hides its archived rows; the other sub-tabs are drawn anew when
    // next shown.
    if (m_table && subTab() == tableTab && !m_stale.at(tableTab)) {
        // The figures come first: both the strip and the table card read the lists and totals
        // computed here.
        updateFigures();
        buildKpis();
        m_table->showArchived(show, m_visible, m_totals);
        // Marks everything, then clears the table tab, which has just been brought up to date.
        // Left stale, it would be built again on the next visit.
        m_stale.fill(true);
        m_stale[tableTab] = false;
        return;
    }
    // Taken when another sub-tab is in sight, for example when the box is ticked in the overview's
    // read-only table.
    rebuild();
}

int BudgetCostsPanel::subTab() const { return m_tabBar->currentIndex(); }

// Goes through the tab bar so that its signal changes the page and builds it if stale. Choosing
// the current index again emits nothing and so redraws nothing.
void BudgetCostsPanel::setSubTab(int index) { m_tabBar->setCurrentIndex(index); }

QStringList BudgetCostsPanel::subTabTitles() const { return subTabTitleList(); }

// Null for an index out of range and for a sub-tab that has not been opened yet. A sub-tab opened
// earlier may return a page still waiting to be redrawn.
QWidget* BudgetCostsPanel::subTabContent(int index) const
{
    return index >= 0 && index < m_scrolls.size() ? m_scrolls.at(index)->widget() : nullptr;
}

// The three steps depend on each other: the official lines are picked from the visible ones and
// the totals are taken over the official ones, so the archived switch can affect all three.
void BudgetCostsPanel::updateFigures()
{
    m_visible = budget::visibleLines(m_inputs.lines, m_showArchived);
    m_official = budget::officialLines(m_visible);
    m_totals = budget::totalsOf(m_official);
}

void BudgetCostsPanel::rebuild()
{
    updateFigures();
    buildKpis();
    // Only the sub-tab in sight is built now; the others when they are next shown.
    m_stale.fill(true);
    // Clears the flag of the current sub-tab again, so after this call the others are the ones
    // left to build.
    buildSubTab(subTab());
}

// Builds a whole new strip from m_totals and swaps it for the old one. The number of tiles does
// not change: a figure that cannot be given shows a dash in its usual place.
void BudgetCostsPanel::buildKpis()
{
    const budget::Totals& t = m_totals;
    const bool hasBudget = t.budget > 0;
    // The share of the budget shown under an amount: 250 out of 1000 gives 25 percent. Without a
    // budget there is no share, and the tile goes without that text.
    const auto share = [&](double value) -> std::optional<QString> {
        if (!hasBudget)
            return std::nullopt;
        return budget::percentText(value / t.budget * 100);
    };
    QList<QWidget*> tiles;
    tiles.append(new KpiTile({ QStringLiteral("Budget total"), moneyTnd(t.budget) }));
    tiles.append(new KpiTile({ QStringLiteral("Coût réel total"), moneyTnd(t.actual), share(t.actual) }));
    const double gap = t.variance;
    // With no tracking on the lines a variance would say nothing, so a dash stands in its place.
    // Otherwise zero counts as favourable and is green.
    if (t.hasAnyTracking)
        tiles.append(
            new KpiTile({ QStringLiteral("Écart"), moneyTnd(gap), share(gap), gap >= 0 ? kGreen : kRed }));
    else
        tiles.append(new KpiTile({ QStringLiteral("Écart"), QStringLiteral("—") }));
    tiles.append(
        new KpiTile({ QStringLiteral("Engagé"), moneyTnd(t.committed), share(t.committed), kViolet }));
    tiles.append(new KpiTile(
        { QStringLiteral("Prévision à terminaison"), moneyTnd(t.forecast), share(t.forecast), kBlue }));
    // The margin is worked out here against the forecast, unlike the summary card, which shows the
    // overview's own estimate. Sales of 1000 with a forecast of 850 give a margin of 150, or 15
    // percent of sales.
    if (m_inputs.overview) {
        const double sales = m_inputs.overview->salesTotal;
        const double margin = sales - t.forecast;
        std::optional<QString> detail;
        // Without sales the rate has no base, so just the amount is shown.
        if (sales > 0)
            detail = realEstateDecimal(margin / sales * 100, 1) + QStringLiteral("% du CA");
        tiles.append(new KpiTile({ QStringLiteral("Marge prévisionnelle"), moneyTnd(margin), detail,
            margin >= 0 ? kGreen : kRed }));
    } else {
        tiles.append(new KpiTile({ QStringLiteral("Marge prévisionnelle"), QStringLiteral("—") }));
    }
    auto* strip = new ResponsiveGrid(tiles, tilesPerRow, m_kpiBox);
    strip->setObjectName(QStringLiteral("budget_kpi_strip"));
    if (m_kpis) {
        // replaceWidget puts the new strip in the old one's place and returns the old layout item,
        // which the caller must delete. The old widget is not deleted with it and goes on the next
        // line.
        delete m_kpiBox->layout()->replaceWidget(m_kpis, strip);
        delete m_kpis;
    } else {
        m_kpiBox->layout()->addWidget(strip);
    }
    m_kpis = strip;
}

// Builds the content of one sub-tab and puts it into that sub-tab's scroll area. An index out of
// range is ignored, which covers a tab bar with no current tab.
void BudgetCostsPanel::buildSubTab(int index)
{
    if (index < 0 || index >= kSubTabCount)
        return;
    m_stale[index] = false;
    QScrollArea* scroll = m_scrolls.at(index);
    if (index >= 3 && scroll->widget())
        return; // the placeholders do not change
    // The callback is copied into the widgets built below, so it holds a guarded pointer and does
    // nothing once the panel is gone.
    QPointer<BudgetCostsPanel> self = this;
    // Holds references to the panel's own lists and totals, so updateFigures must have run first.
    // The non-null actions make the table editable; the overview page clears them on its own copy.
    BudgetTableInput table { m_inputs.lines, m_visible, m_totals, m_showArchived,
        [self](bool on) {
            if (self)
                self->setShowArchived(on);
        },
        &m_actions };
    QWidget* content = nullptr;
    if (index == overviewTab) {
        content
            = buildBudgetOverviewSubTab({ table, m_inputs.overview, m_inputs.financialEvolution }, nullptr);
    } else if (index == tableTab) {
        content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(16, 16, 16, 16);
        // Remembered so that setShowArchived can update this card in place.
        m_table = buildBudgetLineTableCard(table, content);
        column->addWidget(m_table);
        column->addStretch(1);
    } else if (index == realCostsTab) {
        content = realCostsPage();
    } else {
        content = comingSoon(subTabTitleList().at(index), comingSoonMessages().at(index - 3));
    }
    // The reader keeps their place when the same sub-tab is drawn again; the old page may be the
    // sender of the change (the archived box), so it goes once the event is over.
    const int scrolled = scroll->verticalScrollBar()->value();
    // The old page is taken out first because setWidget would delete it on the spot.
    if (QWidget* old = scroll->takeWidget())
        old->deleteLater();
    scroll->setWidget(content);
    // The scroll bar keeps the value within its current range, so a shorter page may not return to
    // exactly the same position.
    scroll->verticalScrollBar()->setValue(scrolled);
}

// Service expenses and stock allocations arrive merged into one list of rows, shown in the order
// given. The page is read-only and is returned without a parent.
QWidget* BudgetCostsPanel::realCostsPage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(16, 16, 16, 16);
    QFrame* card = overviewCard(QStringLiteral("budget_real_costs_card"), page);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    column->addWidget(overviewTitle(QStringLiteral("Coûts réels"), card));
    column->addWidget(
        styledLabel(QStringLiteral("Prestations et affectations de stock chantier réellement rattachées à "
                                   "ce projet. La paie chantier affectée à ce projet est consultable dans "
                                   "le module Personnel & RH."),
            card, kGrey, 12));
    const QList<budget::RealCostRow> rows
        = budget::realCostRows(m_inputs.serviceExpenses, m_inputs.stockAllocations);
    if (rows.isEmpty()) {
        QLabel* none = styledLabel(
            QStringLiteral("Aucune dépense réelle rattachée à ce projet pour l'instant."), card, kGrey, 13);
        none->setObjectName(QStringLiteral("budget_real_costs_empty"));
        column->addWidget(none);
    } else {
        // One factor per column, so a row must not have more than five cells. They add up to 67,
        // which gives the description 25/67, a little over a third of the width left after the
        // spacing.
        static const QList<int> stretches { 10, 12, 25, 10, 10 };
        // Lays out the header and the data rows in the same way, which is what keeps their columns
        // aligned.
        const auto addRow = [&](const QList<QWidget*>& cells, QWidget* row) {
            auto* box = new QHBoxLayout(row);
            box->setContentsMargins(0, 6, 0, 6);
            box->setSpacing(8);
            for (qsizetype i = 0; i < cells.size(); ++i)
                box->addWidget(cells.at(i), stretches.at(i));
            column->addWidget(row);
        };
        auto* head = new QWidget(card);
        head->setObjectName(QStringLiteral("budget_real_cost_header"));
        QList<QWidget*> heads;
        for (const char* title : { "Date", "Origine", "Description", "Montant", "Statut" })
            heads.append(costCell(QString::fromUtf8(title), head, true, kGrey));
        addRow(heads, head);
        column->addWidget(kit::divider(card));
        for (const budget::RealCostRow& r : rows) {
            auto* row = new QWidget(card);
            row->setObjectName(QStringLiteral("budget_real_cost_row"));
            // Long descriptions are shortened to fit, as this column holds free text. It has the
            // same Ignored width policy as costCell, so it obeys the stretch factors too.
            auto* description = new ElidedLabel(r.description, row);
            description->setTextStyle(13, QFont::Normal);
            description->setColor(kInk);
            description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            // The cells must follow the order of the header titles: date, origin, description,
            // amount, status.
            addRow({ costCell(costDayText(r.date), row), costCell(r.origin, row), description,
                       costCell(moneyTnd(r.amount), row, true), costCell(r.status, row) },
                row);
        }
    }
    outer->addWidget(card);
    // Keeps the card at its natural height at the top when the page is taller than its rows.
    outer->addStretch(1);
    return page;
}

} // namespace zantiro
