/*
 * Builds the product tab, which shows either the ABC analysis of a loaded answer or the products
 * never sold. The page's scaffold hands a loaded ProductsAbc to a lambda that makes a
 * ProductsBody, and the body swaps its single view when a chip is clicked. The choice is written
 * through a reference into the page's own flag, so the next body opens on the same view. The
 * never-sold list does not come with the ABC answer: NeverSoldSection subscribes to its own
 * provider and turns each state it receives into a loading, error, empty or filled display.
 */
#include "features/analytics/presentation/pages/analytics_products_page.h"

#include "common/widgets/choice_chip.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/charts/pareto_chart.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/widgets/analytics_error_view.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/analytics_screen_scaffold.h"
#include "features/analytics/presentation/widgets/analytics_section_card.h"
#include "features/analytics/presentation/widgets/export_menu_button.h"
#include "features/analytics/presentation/widgets/tab_body.h"
#include "features/analytics/public/analytics_format.h"
#include "features/analytics/public/providers.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zantiro {

namespace {

using F = AnalyticsFormat;

using analytics::styledLabel;

ElidedLabel* productNameLine(const QString& text, QWidget* parent)
{
    return analytics::nameLabel(text, QStringLiteral("analytics_product_name"), parent);
}

// A class's count and revenue in a box of its colour.
QWidget* classCounter(const QString& letter, qint64 count, double revenue, QWidget* parent)
{
    // The same colour lookup serves the badges of the ranked list, so a class looks alike in both
    // places.
    const QColor color = AnalyticsProductsPage::classColor(letter);
    QWidget* box = analytics::charts::tintedBox(color, 12, parent);
    box->setObjectName(QStringLiteral("analytics_class_counter"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(2);
    QLabel* title = styledLabel(QStringLiteral("Classe ") + letter, color, 14, 700, box);
    title->setObjectName(QStringLiteral("analytics_class_title"));
    QLabel* products
        = styledLabel(F::integer(count) + QStringLiteral(" produits"), analytics::kInk, 12, 400, box);
    products->setObjectName(QStringLiteral("analytics_class_count"));
    QLabel* amount = styledLabel(F::money(revenue), analytics::kInk, 12, 600, box);
    amount->setObjectName(QStringLiteral("analytics_class_revenue"));
    // Wrapping lets a long amount break onto a second line instead of forcing the three boxes
    // wider.
    for (QLabel* label : { title, products, amount }) {
        label->setWordWrap(true);
        keepAlignedToLayout(label, Qt::AlignLeft | Qt::AlignVCenter);
        column->addWidget(label);
    }
    return box;
}

// Share in percent: 250 out of 1000 gives 25. A total of zero or less gives 0, which avoids a
// division by zero when nothing was sold.
double shareOf(double revenue, double total) { return total > 0 ? revenue / total * 100.0 : 0; }

QWidget* distribution(const ProductsAbc& abc)
{
    auto* box = new QWidget;
    QVBoxLayout* column = analytics::boxColumn(box, 16);
    auto* counters = new QHBoxLayout;
    counters->setSpacing(12);
    // The equal stretch of 1 shares the spare width evenly between the three classes.
    counters->addWidget(classCounter(QStringLiteral("A"), abc.countA, abc.revenueA, box), 1);
    counters->addWidget(classCounter(QStringLiteral("B"), abc.countB, abc.revenueB, box), 1);
    counters->addWidget(classCounter(QStringLiteral("C"), abc.countC, abc.revenueC, box), 1);
    column->addLayout(counters);
    // The shares are worked out here from the class revenues, so they add up to 100 only if
    // totalRevenue is the sum of the three.
    column->addWidget(new AnalyticsDonutChart(
        { { QStringLiteral("Classe A"), abc.revenueA, shareOf(abc.revenueA, abc.totalRevenue) },
            { QStringLiteral("Classe B"), abc.revenueB, shareOf(abc.revenueB, abc.totalRevenue) },
            { QStringLiteral("Classe C"), abc.revenueC, shareOf(abc.revenueC, abc.totalRevenue) } },
        box));
    return box;
}

// The class badge, the name, and the revenue over its cumulative share.
QWidget* abcRowTile(const AbcRow& row, QWidget* parent)
{
    const QColor color = AnalyticsProductsPage::classColor(row.abcClass);
    auto* tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("analytics_abc_row"));
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(12);
    QLabel* badge = analytics::charts::tintedLabel(row.abcClass, color, 8, tile);
    setTextLook(badge, 13, QFont::Bold, color);
    badge->setObjectName(QStringLiteral("analytics_abc_badge"));
    // The fixed square makes the names start at the same place on every row, whatever the letter.
    badge->setFixedSize(30, 30);
    badge->setAlignment(Qt::AlignCenter);
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    QLabel* revenue = styledLabel(F::money(row.revenue), analytics::kInk, 13, 700, tile);
    QLabel* cumulative = styledLabel(
        QStringLiteral("cumul ") + F::percent(row.cumulativePct), analytics::kSlate, 11, 400, tile);
    cumulative->setObjectName(QStringLiteral("analytics_abc_cumulative"));
    for (QLabel* label : { revenue, cumulative }) {
        keepAlignedToLayout(label, Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(label);
    }
    line->addWidget(badge);
    // Only the name has a stretch, so it takes the width left by the badge and the figures.
    line->addWidget(productNameLine(analytics::nameOrCode(row.name, row.code), tile), 1);
    line->addLayout(right);
    return tile;
}

QWidget* abcView(const ProductsAbc& abc, QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("analytics_abc_section"));
    QVBoxLayout* column = analytics::boxColumn(section, 16);
    column->addWidget(new AnalyticsSectionCard(
        QStringLiteral("Répartition A / B / C"), distribution(abc), nullptr, section));
    // The curve gets all the rows, while the list below stops at kListedRows.
    column->addWidget(new AnalyticsSectionCard(
        QStringLiteral("Courbe de Pareto (CA cumulé)"), new ParetoChart(abc.rows), nullptr, section));
    auto* listed = new QWidget;
    QVBoxLayout* rows = analytics::boxColumn(listed, 0);
    if (abc.rows.isEmpty())
        rows->addWidget(analytics::centredNote(
            QStringLiteral("Aucune donnée sur la période"), QStringLiteral("analytics_abc_empty"), listed));
    // mid() copes with a short list: 12 rows give 12 tiles and 80 give 30. The rows keep the order
    // of the answer, and nothing is sorted here.
    for (const AbcRow& row : abc.rows.mid(0, AnalyticsProductsPage::kListedRows))
        rows->addWidget(abcRowTile(row, listed));
    column->addWidget(new AnalyticsSectionCard(QStringLiteral("Produits classés"), listed, nullptr, section));
    return section;
}

QWidget* neverSoldLine(const NeverSoldRow& row, QWidget* parent)
{
    auto* tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("analytics_never_sold_row"));
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(12);
    auto* icon = new QLabel(tile);
    icon->setPixmap(MaterialIcons::icon(QStringLiteral("inventory_2"), analytics::kSlate).pixmap(20, 20));
    QLabel* code = styledLabel(row.code, analytics::kSlate, 11, 400, tile);
    code->setObjectName(QStringLiteral("analytics_never_sold_code"));
    line->addWidget(icon);
    line->addWidget(productNameLine(analytics::nameOrCode(row.name, row.code), tile), 1);
    line->addWidget(code);
    return tile;
}

} // namespace

// The order matters: the slot's layout is put into the card before listen() is called, since
// render() fills that slot and needs it in place for the first state.
NeverSoldSection::NeverSoldSection(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_slot(QStringLiteral("analytics_product_name"))
{
    setObjectName(QStringLiteral("analytics_never_sold"));
    QVBoxLayout* outer = analytics::boxColumn(this, 0);
    auto* content = new QWidget;
    content->setLayout(m_slot.layout());
    outer->addWidget(
        new AnalyticsSectionCard(QStringLiteral("Articles jamais vendus"), content, nullptr, this));
    // The callback captures this, so the subscription must not outlive the section. As the last
    // member declared it is the first destroyed, before the slot that render() writes to.
    m_subscription = container.listen(
        neverSoldProvider, [this](const AsyncValue<QList<NeverSoldRow>>& state) { render(state); }, true);
}

QStringList NeverSoldSection::shownTexts() const { return m_slot.texts(); }

// Loading is tested first because a reload can still carry the previous value or error. The value
// is read only once loading and error are both ruled out, so keep this order.
void NeverSoldSection::render(const AsyncValue<QList<NeverSoldRow>>& state)
{
    if (state.isLoading()) {
        // Only a first load, with neither value nor error behind it, shows the loading display. A
        // retry after a failure leaves the error text up until the new answer comes.
        if (!state.hasValue() && !state.hasError())
            show(Shown::loading, analytics::listLoading(this));
        return; // a reload keeps what is shown
    }
    if (state.hasError()) {
        show(Shown::error,
            analytics::centredNote(QStringLiteral("Erreur : ") + AnalyticsErrorView::messageOf(state.error()),
                QStringLiteral("analytics_never_sold_error"), this));
        return;
    }
    const QList<NeverSoldRow>& rows = *state.value();
    if (rows.isEmpty()) {
        show(Shown::empty,
            analytics::centredNote(QStringLiteral("Tous les articles ont été vendus 🎉"),
                QStringLiteral("analytics_never_sold_empty"), this));
        return;
    }
    auto* list = new QWidget(this);
    QVBoxLayout* column = analytics::boxColumn(list, 0);
    for (const NeverSoldRow& row : rows)
        column->addWidget(neverSoldLine(row, list));
    show(Shown::rows, list);
}

// Every change of content goes through here, so shown() and the slot stay in step.
void NeverSoldSection::show(Shown shown, QWidget* content)
{
    m_shown = shown;
    m_slot.show(content);
}

// The answer is copied into m_data because the ABC view is built anew on each return to it. The
// flag is held by reference, so whoever passes it must keep it alive as long as the body.
ProductsBody::ProductsBody(ProviderContainer& container, const ProductsAbc& abc, bool& showNeverSold)
    : m_container(container)
    , m_data(abc)
    , m_showNeverSold(showNeverSold)
    , m_abcChip(new ChoiceChip(QStringLiteral("Analyse ABC"), this))
    , m_neverSoldChip(new ChoiceChip(QStringLiteral("Jamais vendus"), this))
{
    setObjectName(QStringLiteral("analytics_products_body"));
    m_column = analytics::tabColumn(this);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    auto* group = new QButtonGroup(this);
    // Checking one chip unchecks the other, so showView() only has to check the chosen one.
    group->setExclusive(true);
    m_abcChip->setObjectName(QStringLiteral("analytics_abc_chip"));
    m_neverSoldChip->setObjectName(QStringLiteral("analytics_never_sold_chip"));
    for (QPushButton* chip : { m_abcChip, m_neverSoldChip }) {
        group->addButton(chip);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    m_column->addLayout(chips);
    // clicked comes from a press and not from setChecked(), so the setChecked() in showView() does
    // not call back into it.
    connect(m_abcChip, &QPushButton::clicked, this, [this] { showView(false); });
    connect(m_neverSoldChip, &QPushButton::clicked, this, [this] { showView(true); });
    // The stretch goes in before the first view: showView() inserts at index 1, between the row of
    // chips and this stretch.
    m_column->addStretch(1);
    showView(m_showNeverSold);
}

// Records the choice, then replaces the view on screen if it differs. At most one of m_abc and
// m_neverSold is set afterwards, which is what the accessors rely on.
void ProductsBody::showView(bool neverSold)
{
    m_showNeverSold = neverSold;
    (neverSold ? m_neverSoldChip : m_abcChip)->setChecked(true);
    // The second half matters on the first call. With neverSold false and both pointers null, the
    // first test already holds, yet nothing has been built; checking for an existing view lets the
    // ABC section be made.
    if (neverSold == bool(m_neverSold) && (m_neverSold || m_abc))
        return; // already shown
    QWidget* previous = neverSold ? m_abc : static_cast<QWidget*>(m_neverSold);
    if (previous) {
        // deleteLater() waits for the event loop, so the old view is hidden at once to keep the
        // two from showing together.
        previous->hide();
        previous->deleteLater(); // the never-sold list is released with it
    }
    m_abc = nullptr;
    m_neverSold = nullptr;
    QWidget* shown = nullptr;
    if (neverSold)
        shown = m_neverSold = new NeverSoldSection(m_container, this);
    else
        shown = m_abc = abcView(m_data, this);
    // The old view may still sit in the layout, pushed down one place, but a hidden widget takes
    // no room there.
    m_column->insertWidget(1, shown);
}

// The lambda passes m_showNeverSold by reference. That flag is declared before m_scaffold, so it
// already holds its value when a body is built.
AnalyticsProductsPage::AnalyticsProductsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_scaffold(new AnalyticsScreenScaffold<ProductsAbc>(
          container, analyticsAbcProvider, QStringLiteral("Produits (ABC)"),
          QStringLiteral("Impossible de charger l'analyse ABC."),
          [this](const ProductsAbc& abc) { return new ProductsBody(m_container, abc, m_showNeverSold); },
          new ExportMenuButton(container, QStringLiteral("products-abc"), QStringLiteral("Analyse ABC")),
          this))
{
    setObjectName(QStringLiteral("analytics_products_page"));
    m_scaffold->fillPage(this);
}

// Gives null while the scaffold has no data view, or if that view is not a ProductsBody.
ProductsBody* AnalyticsProductsPage::body() const
{
    return qobject_cast<ProductsBody*>(m_scaffold->dataView());
}

// The match is exact and case-sensitive, so "a" gets the fallback colour and not that of "A".
QColor AnalyticsProductsPage::classColor(const QString& abcClass)
{
    if (abcClass == QLatin1String("A"))
        return analytics::kGreen;
    if (abcClass == QLatin1String("B"))
        return analytics::kAmber;
    if (abcClass == QLatin1String("C"))
        return analytics::kRed;
    return analytics::kSlate;
}

} // namespace zantiro
