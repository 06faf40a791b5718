/*
 * Builds the whole overview page in one go from a ProjectOverviewInputs value and keeps no state
 * between calls. buildProjectOverview() first settles the cases without content, a spinner or an
 * error text, then stacks the sections from top to bottom, each made by its own function from the
 * loaded bundle. Most cards start from panel(), which supplies the frame and title and hands back
 * the layout to fill. Clicks leave through callbacks copied into the widgets, so they do not
 * depend on the inputs object staying alive.
 */
#include "features/real_estate/presentation/pages/project_overview_tab.h"

#include "common/dates/day_text.h"
#include "common/money/money3.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/color_bar.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/tap_area.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/pages/project_overview_advice.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/overview_tiles.h"
#include "features/real_estate/presentation/widgets/real_estate_charts.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"
#include "features/real_estate/presentation/widgets/responsive_rows.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace zantiro {

using namespace real_estate_ui;

// The results 6, 3 and 2 all divide the six tiles of kpiRow(), so no line is left partly filled:
// 1000 pixels give one line, 700 two lines of three, 400 three lines of two. Adding a tile breaks
// that.
int kpiTilesPerLine(int width) { return width >= 900 ? 6 : width >= 560 ? 3 : 2; }
// Chosen for four cards in the same way: 600 pixels give two lines of two, and below 500 the cards
// stand one under another.
int miniCardsPerLine(int width) { return width >= 900 ? 4 : width >= 500 ? 2 : 1; }

namespace {

constexpr int kOverviewGap = 12;

// Labels wrap unless the caller turns it off, as the summary values, file names and file sizes do.
QLabel* textOf(const QString& text, QWidget* parent, const QColor& color = kInk, int pixelSize = 13,
    QFont::Weight weight = QFont::Normal)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    setTextLook(label, pixelSize, weight, color);
    return label;
}

// Text made only of spaces counts as missing, but text that is present comes back untrimmed. The
// empty result is what the callers test for.
QString present(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty() ? *text : QString();
}

// A titled card: the title, an optional caption, then the content.
QFrame* panel(const QString& name, const QString& title, QWidget* parent, QVBoxLayout** body)
{
    QFrame* card = overviewCard(name, parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    // The title goes in first, so whatever the caller adds through the returned layout lands below
    // it. The out pointer is written without a check and must not be null.
    column->addWidget(overviewTitle(title, card));
    *body = column;
    return card;
}

QWidget* adviceBanner(
    const RealEstateProjectOverview& overview, const RealEstateProjectAlerts& alerts, QWidget* parent)
{
    // Text, glyph, colour and tone all come from this one result, so they cannot disagree.
    const ProjectAdvice advice = projectAdvice(overview, alerts);
    const QColor color = advice.color();
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("overview_advice"));
    frame->setProperty("adviceColor", color);
    // The advice's band in the theme's tone of its colour.
    setRole(frame, Role::notice);
    // Translates the advice's own tone into the one the theme uses; the two enums share a name but
    // not their values. There is no default, so a tone added to ProjectAdvice needs a case here or
    // the band gets no tone.
    switch (advice.tone) {
    case ProjectAdvice::Tone::blue:
        setTone(frame, Tone::info);
        break;
    case ProjectAdvice::Tone::red:
        setTone(frame, Tone::danger);
        break;
    case ProjectAdvice::Tone::amber:
        setTone(frame, Tone::warning);
        break;
    case ProjectAdvice::Tone::green:
        setTone(frame, Tone::success);
        break;
    case ProjectAdvice::Tone::grey:
        setTone(frame, Tone::neutral);
        break;
    }
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    auto* icon = new QLabel(frame);
    icon->setObjectName(QStringLiteral("overview_advice_icon"));
    // The label itself holds only a pixmap, so the glyph's name is kept beside it as a property.
    icon->setProperty("iconName", advice.icon);
    icon->setPixmap(kit::icon(advice.icon, color).pixmap(20, 20));
    // Aligned to the top so the icon stays beside the first line when the advice wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel* text = textOf(advice.text, frame, color, 13, QFont::DemiBold);
    text->setObjectName(QStringLiteral("overview_advice_text"));
    row->addWidget(text, 1);
    return frame;
}

// Makes the six headline tiles in reading order. Figures that can be missing show a dash, so the
// number of tiles stays the same for every project.
QWidget* kpiRow(const RealEstateProjectOverview& o, QWidget* parent)
{
    QList<QWidget*> tiles;
    tiles.append(new KpiTile({ QStringLiteral("Budget estimé"),
        o.estimatedBudget ? moneyTnd(*o.estimatedBudget) : QStringLiteral("-") }));
    tiles.append(new KpiTile({ QStringLiteral("Coût réel"), moneyTnd(o.totalRealCost) }));
    KpiTile::Params gap { QStringLiteral("Écart"),
        o.budgetOverrun ? moneyTnd(*o.budgetOverrun) : QStringLiteral("-") };
    // An overrun of 500 is red; 0 or -500, on or under budget, is green. Without a figure the tile
    // keeps its default colour beside the dash.
    if (o.budgetOverrun)
        gap.color = *o.budgetOverrun > 0 ? kRed : kGreen;
    tiles.append(new KpiTile(gap));
    KpiTile::Params margin { QStringLiteral("Marge estimée"), moneyTnd(o.estimatedMargin) };
    // The percentage is optional while the amount is not, so the tile may show the margin without
    // a detail. A margin of exactly 0 counts as green.
    if (o.marginPercent)
        margin.detail = realEstateDecimal(*o.marginPercent, 1) + QStringLiteral(" %");
    margin.color = o.estimatedMargin >= 0 ? kGreen : kRed;
    tiles.append(new KpiTile(margin));
    KpiTile::Params progress { QStringLiteral("Avancement"),
        QString::number(o.constructionProgressPercent) + QStringLiteral(" %") };
    // The tile takes a fraction where the overview holds a percentage: 45 becomes 0.45.
    progress.progress = o.constructionProgressPercent / 100.0;
    tiles.append(new KpiTile(progress));
    KpiTile::Params rate { QStringLiteral("Taux de vente"),
        o.salesRatePercent ? realEstateDecimal(*o.salesRatePercent, 0) + QStringLiteral(" %")
                           : QStringLiteral("-") };
    // An unknown rate leaves the progress unset, which keeps it distinct from a known rate of 0.
    if (o.salesRatePercent)
        rate.progress = *o.salesRatePercent / 100.0;
    tiles.append(new KpiTile(rate));
    // The rule is passed as a function and not as a number, so the count per line can follow the
    // grid's width.
    auto* grid = new ResponsiveGrid(tiles, &kpiTilesPerLine, parent);
    grid->setObjectName(QStringLiteral("overview_kpi_row"));
    return grid;
}

QWidget* infoField(const QString& label, const QString& value, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("overview_info_field"));
    // One width for every field makes them line up in columns as they flow; a longer value wraps
    // inside it.
    box->setFixedWidth(190);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* name = textOf(label, box, kGrey, 12);
    name->setObjectName(QStringLiteral("overview_info_label"));
    QLabel* text = textOf(value, box, kInk, 13, QFont::DemiBold);
    text->setObjectName(QStringLiteral("overview_info_value"));
    column->addWidget(name);
    column->addWidget(text);
    return box;
}

QFrame* divider(QWidget* parent) { return kit::divider(parent); }

QWidget* infoPanel(const RealEstateProjectOverview& o, QWidget* parent)
{
    QVBoxLayout* body = nullptr;
    QFrame* card = panel(
        QStringLiteral("overview_info_panel"), QStringLiteral("Informations générales"), parent, &body);
    auto* fields = new QWidget(card);
    auto* flow = new FlowLayout(fields, 12);
    // The order here is the order on screen, and an empty value means the field is left out. That
    // is why a surface of 0 or a unit count below 1 is turned into an empty string instead of
    // being printed.
    const QList<std::pair<QString, QString>> texts {
        { QStringLiteral("Type de projet"), present(o.projectType) },
        { QStringLiteral("Adresse"), present(o.address) },
        { QStringLiteral("Maître d'ouvrage"), present(o.ownerName) },
        { QStringLiteral("Architecte"), present(o.architect) },
        { QStringLiteral("Bureau d'études"), present(o.studyOffice) },
        { QStringLiteral("Entreprise générale"), present(o.generalContractor) },
        { QStringLiteral("Responsable"), present(o.manager) },
        { QStringLiteral("Commercial"), present(o.commercialAgent) },
        { QStringLiteral("Devise"), o.currency.trimmed() },
        { QStringLiteral("Surface totale"),
            o.totalSurfaceArea > 0 ? realEstateDecimal(o.totalSurfaceArea, 0) + QStringLiteral(" m²")
                                   : QString() },
        { QStringLiteral("Nombre d'unités"), o.totalUnits >= 1 ? QString::number(o.totalUnits) : QString() },
    };
    for (const auto& [label, value] : texts)
        if (!value.isEmpty())
            flow->addWidget(infoField(label, value, fields));
    body->addWidget(fields);
    const QList<std::pair<QString, QString>> notes { { QStringLiteral("Description"),
                                                         present(o.description) },
        { QStringLiteral("Notes"), present(o.notes) } };
    // The divider belongs to each text and is added after the empty check, so a project without
    // description or notes ends with no stray line.
    for (const auto& [heading, text] : notes) {
        if (text.isEmpty())
            continue;
        body->addWidget(divider(card));
        QLabel* title = textOf(heading, card, kInk, 13, QFont::Bold);
        title->setObjectName(QStringLiteral("overview_info_heading"));
        body->addWidget(title);
        body->addWidget(textOf(text, card));
    }
    // Takes up the spare height, so the fields stay at the top when the card is taller than its
    // content.
    body->addStretch(1);
    return card;
}

// Adds one label and value line to the body. Bold applies to both texts, a colour only to the
// value, which it also makes bold, and the highlight puts the line in a success band.
void overviewSummaryRow(QVBoxLayout* body, QWidget* parent, const QString& label, const QString& value,
    std::optional<QColor> color = {}, bool bold = false, bool highlighted = false)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("overview_summary_row"));
    if (highlighted) {
        setRole(line, Role::notice);
        setTone(line, Tone::success);
    }
    auto* row = new QHBoxLayout(line);
    // Only the highlighted line is padded, to keep its text off the edge of the band; the others
    // stay flush with the card.
    row->setContentsMargins(
        highlighted ? 8 : 0, highlighted ? 6 : 0, highlighted ? 8 : 0, highlighted ? 6 : 0);
    QLabel* name = textOf(label, line, kGrey, 13, bold ? QFont::Bold : QFont::Normal);
    name->setObjectName(QStringLiteral("overview_summary_label"));
    QLabel* text
        = textOf(value, line, color.value_or(kInk), 13, bold || color ? QFont::Bold : QFont::DemiBold);
    text->setObjectName(QStringLiteral("overview_summary_value"));
    // The amount stays on one line at its own width, while the label takes the remaining space and
    // wraps if it must.
    text->setWordWrap(false);
    text->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    row->addWidget(name, 1);
    row->addWidget(text);
    body->addWidget(line);
}

// Repeats the main figures of the tiles and adds what has been collected, what is left and the
// next due date. Missing values show a long dash here, not the tiles' hyphen.
QWidget* financialSummary(const RealEstateProjectOverview& o, QWidget* parent)
{
    QVBoxLayout* body = nullptr;
    QFrame* card
        = panel(QStringLiteral("overview_summary"), QStringLiteral("Résumé financier"), parent, &body);
    const QString none = QStringLiteral("—");
    overviewSummaryRow(
        body, card, QStringLiteral("Budget estimé"), o.estimatedBudget ? moneyTnd(*o.estimatedBudget) : none);
    overviewSummaryRow(body, card, QStringLiteral("Coût réel"), moneyTnd(o.totalRealCost));
    // The colour is wrapped in an optional explicitly because the two branches of the condition
    // have no common type otherwise. With no overrun the dash keeps the normal ink colour.
    overviewSummaryRow(body, card, QStringLiteral("Écart"),
        o.budgetOverrun ? moneyTnd(*o.budgetOverrun) : none,
        o.budgetOverrun ? std::optional<QColor>(*o.budgetOverrun > 0 ? kRed : kGreen) : std::nullopt);
    overviewSummaryRow(body, card, QStringLiteral("Marge estimée"), moneyTnd(o.estimatedMargin),
        o.estimatedMargin >= 0 ? kGreen : kRed);
    body->addWidget(divider(card));
    // The empty braces mean no colour; they are needed to reach the bold argument after it.
    overviewSummaryRow(body, card, QStringLiteral("Total encaissé"), moneyTnd(o.collectedAmount), {}, true);
    overviewSummaryRow(
        body, card, QStringLiteral("Reste à encaisser"), moneyTnd(o.remainingToCollect), kGreen, false, true);
    overviewSummaryRow(body, card, QStringLiteral("Prochaine échéance"),
        o.nextDueDate ? DayText::slashed(*o.nextDueDate) : none);
    body->addStretch(1);
    return card;
}

QWidget* miniCards(const ProjectOverviewInputs& in, const RealEstateProjectOverview& o, QWidget* parent)
{
    // The two delivery counts come from the unit list and not from the overview, so they read 0
    // while that list is unset. Units with the statuses SOLD, SOLD and DELIVERED give 1 delivered
    // and 2 to deliver.
    int delivered = 0;
    int toDeliver = 0;
    for (const RealEstateUnit& unit : in.units.value_or(QList<RealEstateUnit> {})) {
        delivered += unit.status == u"DELIVERED";
        toDeliver += unit.status == u"SOLD";
    }
    // Makes the click handler for one tab. The handler carries its own copy of goToTab, so it
    // works after the inputs are gone, and it does nothing when no callback was given. The numbers
    // passed below are interpreted by goToTab and have to follow its tab order; units and
    // deliveries both lead to 2.
    const auto go = [in](int tab) {
        return [goToTab = in.goToTab, tab] {
            if (goToTab)
                goToTab(tab);
        };
    };
    QList<QWidget*> cards;
    cards.append(new MiniStatCard({ QStringLiteral("apartment"), kBlue, QStringLiteral("Unités"),
        { { QStringLiteral("Total"), QString::number(o.totalUnits) },
            { QStringLiteral("Vendues"), QString::number(o.unitsSold) },
            { QStringLiteral("Réservées"), QString::number(o.unitsReserved) },
            { QStringLiteral("Disponibles"), QString::number(o.unitsAvailable) } },
        go(2), QStringLiteral("Voir le détail des unités") }));
    cards.append(new MiniStatCard({ QStringLiteral("sell"), kBlue, QStringLiteral("Ventes"),
        { { QStringLiteral("CA signé"), moneyTnd(o.salesTotal) },
            { QStringLiteral("Taux de vente"),
                o.salesRatePercent ? realEstateDecimal(*o.salesRatePercent, 1) + QStringLiteral(" %")
                                   : QStringLiteral("-") } },
        go(3), QStringLiteral("Voir le détail des ventes") }));
    cards.append(new MiniStatCard({ QStringLiteral("payments"), kGreen, QStringLiteral("Paiements"),
        { { QStringLiteral("Encaissements"), moneyTnd(o.collectedAmount) },
            { QStringLiteral("Reste à encaisser"), moneyTnd(o.remainingToCollect) } },
        go(5), QStringLiteral("Voir le détail des paiements") }));
    cards.append(new MiniStatCard({ QStringLiteral("local_shipping"), kViolet, QStringLiteral("Livraisons"),
        { { QStringLiteral("Livrées"), QString::number(delivered) },
            { QStringLiteral("À livrer"), QString::number(toDeliver) } },
        go(2), QStringLiteral("Voir le détail des unités") }));
    auto* grid = new ResponsiveGrid(cards, &miniCardsPerLine, parent);
    grid->setObjectName(QStringLiteral("overview_mini_cards"));
    return grid;
}

QWidget* financialEvolutionPanel(const ProjectOverviewBundle& b, QWidget* parent)
{
    QVBoxLayout* body = nullptr;
    QFrame* card = panel(QStringLiteral("overview_financial_evolution"),
        QStringLiteral("Évolution financière"), parent, &body);
    QLabel* caption = textOf(QStringLiteral("Coût réel cumulé (dépenses matériaux, services et main d'œuvre "
                                            "datées) comparé au budget estimé."),
        card, kGrey, 12);
    body->addWidget(caption);
    body->addWidget(new FinancialEvolutionChart(b.financialEvolution, CostChartVariant::sheet, card));
    body->addStretch(1);
    return card;
}

QWidget* progressPanel(const RealEstateProjectOverview& o, QWidget* parent)
{
    QVBoxLayout* body = nullptr;
    QFrame* card
        = panel(QStringLiteral("overview_progress"), QStringLiteral("Avancement du chantier"), parent, &body);
    // Equal stretches here and after the legend keep the ring and its legend together in the
    // middle of the card's height.
    body->addStretch(1);
    body->addWidget(new ProgressRing(o.constructionProgressPercent, card), 0, Qt::AlignHCenter);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(16);
    legend->addStretch(1);
    for (const auto& [color, label] : { std::pair { kBlue, QStringLiteral("Travaux exécutés") },
             std::pair { kPaleGrey, QStringLiteral("Restant") } }) {
        auto* dot = new ColorBar(color, 5, card);
        dot->setFixedSize(10, 10);
        legend->addWidget(dot);
        legend->addWidget(textOf(label, card, kGrey, 12));
    }
    legend->addStretch(1);
    body->addLayout(legend);
    body->addStretch(1);
    return card;
}

QWidget* documentsCard(const ProjectOverviewInputs& in, const ProjectOverviewBundle& b, QWidget* parent)
{
    QVBoxLayout* body = nullptr;
    QFrame* card
        = panel(QStringLiteral("overview_documents"), QStringLiteral("Documents récents"), parent, &body);
    if (b.documents.isEmpty())
        body->addWidget(textOf(QStringLiteral("Aucun document."), card, kGrey));
    // mid() copes with short lists: 3 documents give 3 rows, 8 give the first 5. They appear in
    // the order of the bundle, with no sorting here.
    for (const Attachment& document : b.documents.mid(0, 5)) {
        // The handler copies both the callback and the document, since the loop variable refers
        // into a temporary list that ends with the loop.
        auto* row = new TapArea(
            [open = in.openDocument, document] {
                if (open)
                    open(document);
            },
            card);
        row->setObjectName(QStringLiteral("overview_document"));
        // Lets the row be reached from the keyboard, and the accessible name tells a screen reader
        // which file it stands for.
        row->setFocusPolicy(Qt::StrongFocus);
        row->setCursor(Qt::PointingHandCursor);
        row->setAccessibleName(document.fileName);
        setRole(row, Role::listRow);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(8);
        auto* icon = new QLabel(row);
        icon->setPixmap(kit::icon(QStringLiteral("insert_drive_file"), kViolet).pixmap(18, 18));
        line->addWidget(icon);
        QLabel* name = textOf(document.fileName, row);
        name->setObjectName(QStringLiteral("overview_document_name"));
        name->setWordWrap(false);
        // With the horizontal hint ignored, a long file name cannot widen the card; it is cut at
        // the space available and the tooltip shows it whole.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setToolTip(document.fileName);
        line->addWidget(name, 1);
        // Without a size text no label is added, and the name gets the full width.
        if (const QString size = document.sizeLabel(); !size.isEmpty()) {
            QLabel* sizeText = textOf(size, row, kGrey, 12);
            sizeText->setWordWrap(false);
            line->addWidget(sizeText);
        }
        body->addWidget(row);
    }
    body->addStretch(1);
    return card;
}

QWidget* salesPanel(const ProjectOverviewBundle& b, QWidget* parent)
{
    QVBoxLayout* body = nullptr;
    QFrame* card = panel(
        QStringLiteral("overview_sales_evolution"), QStringLiteral("Évolution des ventes"), parent, &body);
    body->addWidget(new SalesEvolutionChart(b.salesEvolution, card));
    return card;
}

QWidget* activityPanel(const ProjectOverviewBundle& b, QWidget* parent)
{
    QVBoxLayout* body = nullptr;
    QFrame* card
        = panel(QStringLiteral("overview_activity"), QStringLiteral("Dernières activités"), parent, &body);
    // Unlike the documents, the activities are not cut to a number here: each one in the bundle
    // gets a tile.
    if (b.recentActivity.isEmpty())
        body->addWidget(textOf(QStringLiteral("Aucune activité récente."), card, kGrey));
    for (const RealEstateActivity& activity : b.recentActivity)
        body->addWidget(new ActivityTile(activity, card));
    return card;
}

} // namespace

// Returns a new widget under the given parent. It is a snapshot of the inputs, so a change in them
// needs another call, and the caller has to remove the earlier page.
QWidget* buildProjectOverview(const ProjectOverviewInputs& in, QWidget* parent)
{
    // A bundle outlasts a failure but not a reload: failed with a bundle still shows the content,
    // loading with one shows the spinner, and failed without one shows the error. Below this block
    // the bundle is known to be set.
    if (in.state == ProjectOverviewInputs::State::loading || !in.bundle) {
        if (in.state == ProjectOverviewInputs::State::failed) {
            QLabel* error = textOf(QStringLiteral("Erreur de chargement : ") + in.error, parent);
            error->setObjectName(QStringLiteral("overview_error"));
            error->setAlignment(Qt::AlignCenter);
            QWidget* box = centred(error);
            // centred() is given no parent, so the box is attached here and belongs to the page
            // even before a layout takes it.
            box->setParent(parent);
            return box;
        }
        auto* progress = new CircularProgressIndicator;
        progress->setObjectName(QStringLiteral("overview_progress_indicator"));
        QWidget* box = centred(progress);
        box->setParent(parent);
        return box;
    }
    const ProjectOverviewBundle& b = *in.bundle;
    const RealEstateProjectOverview& o = b.overview;
    auto* content = new QWidget(parent);
    content->setObjectName(QStringLiteral("overview_content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kOverviewGap);
    column->addWidget(adviceBanner(o, b.alerts, content));
    column->addWidget(kpiRow(o, content));
    // The panels and the numbers after them run in parallel, one number for each panel, so adding
    // a panel means extending both lists.
    auto* info = new FlexRow({ infoPanel(o, content), financialSummary(o, content) }, { 3, 2 }, 720, content);
    info->setObjectName(QStringLiteral("overview_info_row"));
    column->addWidget(info);
    column->addWidget(miniCards(in, o, content));
    auto* evolution = new FlexRow(
        { financialEvolutionPanel(b, content), progressPanel(o, content), documentsCard(in, b, content) },
        { 3, 2, 2 }, 1100, content);
    evolution->setObjectName(QStringLiteral("overview_evolution_row"));
    column->addWidget(evolution);
    column->addWidget(salesPanel(b, content));
    column->addWidget(activityPanel(b, content));
    // Keeps the sections at their own height at the top when the page is taller than they are.
    column->addStretch(1);
    return content;
}

} // namespace zantiro
