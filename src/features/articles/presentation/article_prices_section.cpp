/*
 * Builds the price card of the article editor and keeps its linked fields consistent while the
 * user types. Each editable price reacts by writing its with-tax or without-tax counterpart, and
 * the margin is then derived again; typing a margin runs the other way and rewrites the selling
 * prices. Fields are looked up by key, so a sector without costs leaves some keys absent and
 * writes to them do nothing. Choosing a cost basis or warehouse records the choice and, where a
 * reload function exists, fetches new details that replace the stored ones.
 */
#include "features/articles/presentation/article_prices_section.h"

#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/theme/app_theme.h"
#include "features/articles/presentation/article_form_grid.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

namespace zantiro {

namespace {

constexpr int kPriceFieldWidth = 320;

// Each key indexes m_fields and also ends the widget's object name, as in
// "article_field_sellingPriceHt", so renaming one changes both lookups.
const QString kSellingHt = QStringLiteral("sellingPriceHt");
const QString kSellingTtc = QStringLiteral("sellingPriceTtc");
const QString kCostHt = QStringLiteral("standardCostHt");
const QString kCostTtc = QStringLiteral("standardCostTtc");
const QString kLastHt = QStringLiteral("lastPurchaseHt");
const QString kLastTtc = QStringLiteral("lastPurchaseTtc");
const QString kPmpHt = QStringLiteral("pmpHt");
const QString kPmpTtc = QStringLiteral("pmpTtc");
const QString kMargin = QStringLiteral("margin");

// A missing value becomes blank text rather than a formatted zero, so an unknown cost can be told
// from a cost of 0.
QString fmtOptional(const std::optional<double>& value)
{
    return value ? fixedDecimals(*value, 3) : QString();
}

QLabel* line(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The rates function must be callable at once when details are given, because fill() converts
// prices before the constructor returns. When creating, there are no details, so the fields start
// empty and no margin is computed.
ArticlePricesSection::ArticlePricesSection(Params params, QWidget* parent)
    : QFrame(parent)
    , m_sector(params.sector)
    , m_details(std::move(params.details))
    , m_rates(std::move(params.rates))
    , m_reload(std::move(params.reload))
    , m_requested(params.requestedBasis)
{
    // The grid has to exist before the first addPrice(), which adds its field to it.
    m_grid
        = shapeSectionCard(this, m_sector.pricesTitle(), QStringLiteral("article_prices"), kPriceFieldWidth);
    const auto selling = [this](bool fromHt) {
        // The inner function captures the direction by value because it outlives the constructor.
        // It asks for the rates on every edit, so a tax change made since the last keystroke
        // counts.
        return [this, fromHt](const QString& text) {
            const TaxRates rates = m_rates();
            const double amount = parseAmount(text);
            // Only the opposite field is written, which leaves the text and cursor of the field
            // being typed in alone. With fromHt true, an edit of the HT price writes the TTC
            // price, and with false the reverse.
            write(fromHt ? kSellingTtc : kSellingHt, fromHt ? rates.htToTtc(amount) : rates.ttcToHt(amount));
            // This comes after the write because the margin reads the HT selling price back from
            // its field, and a TTC edit has only just updated it.
            recomputeMargin();
        };
    };
    addPrice(kSellingHt, QStringLiteral("Prix de vente (HT)"), {}, false, selling(true));
    addPrice(kSellingTtc, QStringLiteral("Prix de vente (TTC)"), {}, false, selling(false));
    if (m_sector.fullPrices()) {
        // One standard-cost field rewrites the other; setText starts no reaction, so no flag is needed.
        const auto cost = [this](bool fromHt) {
            return [this, fromHt](const QString& text) {
                const TaxRates rates = m_rates();
                const double amount = parseAmount(text);
                write(fromHt ? kCostTtc : kCostHt, fromHt ? rates.htToTtc(amount) : rates.ttcToHt(amount));
                // The reference cost typed here is one input of currentCost(), so editing it can
                // move the margin although the selling price is unchanged.
                recomputeMargin();
            };
        };
        addPrice(kCostHt, QStringLiteral("Coût de référence (HT)"),
            QStringLiteral("Coût de base utilisé pour calculer la marge et le prix conseillé."), false,
            cost(true));
        addPrice(kCostTtc, QStringLiteral("Coût de référence (TTC)"),
            QStringLiteral("Coût TTC correspondant au coût de référence HT avec TVA et FODEC."), false,
            cost(false));
        addPrice(kLastHt, QStringLiteral("Dernier prix d’achat (HT)"), {}, true, {});
        addPrice(kLastTtc, QStringLiteral("Dernier prix d’achat (TTC)"), {}, true, {});
        addPrice(kPmpHt, QStringLiteral("PMP (HT)"),
            QStringLiteral("PMP : coût moyen des achats en stock, recalculé automatiquement."), true, {});
        addPrice(kPmpTtc, QStringLiteral("PMP (TTC)"), QStringLiteral("PMP TTC : PMP HT avec TVA et FODEC."),
            true, {});
        // The margin field is added after the cost view so that it sits behind it in the grid.
        addCostView();
        auto* margin = new CustomFormTextFieldForm(
            { .label = QStringLiteral("Taux de marge (%)"),
                .keyboardType = FieldKeyboard::decimal,
                .onChanged = [this](const QString& text) { onMarginTyped(text); },
                .textAlign = Qt::AlignRight,
                .amount = AmountRule { .decimals = 1, .allowNegative = true, .kind = AmountKind::rate },
                .helpText
                = QStringLiteral("Marge vs coût courant : PMP > dernier achat > coût de référence.") },
            this);
        margin->setObjectName(QStringLiteral("article_field_margin"));
        // The margin is not created through addPrice(), so it needs its own event filter and its
        // own entry in m_fields to be selected on focus and reformatted on leaving.
        margin->lineEdit()->installEventFilter(this);
        m_fields.insert(kMargin, margin);
        m_grid->addWidget(margin);
    }
    if (m_details) {
        fill(*m_details);
        recomputeMargin();
    }
}

// Creates one amount field with three decimals, registers it under its key and places it next in
// the grid, so the order of calls is the order on screen. The section is the field's parent.
CustomFormTextFieldForm* ArticlePricesSection::addPrice(const QString& key, const QString& label,
    const QString& help, bool readOnly, std::function<void(const QString&)> onChanged)
{
    auto* field = new CustomFormTextFieldForm({ .label = label,
                                                  .keyboardType = FieldKeyboard::decimal,
                                                  .onChanged = std::move(onChanged),
                                                  .readOnly = readOnly,
                                                  .textAlign = Qt::AlignRight,
                                                  .amount = AmountRule { .decimals = 3 },
                                                  .helpText = help },
        this);
    field->setObjectName(QStringLiteral("article_field_") + key);
    // Read-only fields get no filter: they are neither selected on focus nor rewritten when left.
    if (!readOnly)
        field->lineEdit()->installEventFilter(this);
    m_fields.insert(key, field);
    m_grid->addWidget(field);
    return field;
}

// Runs only for sectors with full prices. In the others the combo boxes and labels stay null,
// which is what showWarehouses() and showCostLines() test before doing anything.
void ArticlePricesSection::addCostView()
{
    m_basisBox = new QComboBox;
    m_basisBox->setObjectName(QStringLiteral("article_cost_basis"));
    for (const ProfitabilityCostBasis basis : allCostBases())
        m_basisBox->addItem(costBasisLabel(basis), costBasisName(basis));
    m_grid->addWidget(gridField(QStringLiteral("Coût de référence pour l’estimation"), m_basisBox, this));
    m_viewBox = new QComboBox;
    m_viewBox->setObjectName(QStringLiteral("article_cost_view"));
    m_grid->addWidget(gridField(QStringLiteral("Vue de coût"), m_viewBox, this));

    m_reloading = new QProgressBar(this);
    m_reloading->setObjectName(QStringLiteral("article_cost_reloading"));
    // An equal minimum and maximum of 0 makes Qt show a moving busy indicator instead of a
    // percentage.
    m_reloading->setRange(0, 0);
    m_reloading->setTextVisible(false);
    m_reloading->setFixedHeight(3);
    m_reloading->setVisible(false);
    m_grid->addWidget(m_reloading);
    m_viewLine = line(QStringLiteral("article_cost_view_line"), this);
    m_globalFallback = line(QStringLiteral("article_cost_global_fallback"), this);
    m_globalFallback->setText(QStringLiteral("Aucun coût exploitable dans ce dépôt. Coût global utilisé."));
    m_fallback = line(QStringLiteral("article_cost_fallback"), this);
    for (QLabel* label : { m_viewLine, m_globalFallback, m_fallback })
        m_grid->addWidget(label);

    // The activated signal comes only from the user's choice, not from setCurrentIndex().
    // showCostLines() and showWarehouses() can therefore set the boxes without starting another
    // reload.
    connect(m_basisBox, &QComboBox::activated, this, [this](int index) {
        if (const std::optional<ProfitabilityCostBasis> basis
            = costBasisFromName(m_basisBox->itemData(index).toString()))
            m_requested = *basis;
        reloadProfitability();
    });
    connect(m_viewBox, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_viewBox->itemData(index);
        // The "Globale" entry carries no data, so its invalid variant becomes an empty warehouse
        // id, meaning the global view.
        m_viewWarehouseId = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
        reloadProfitability();
    });
    // These two calls come last because they write to both boxes and all three labels, which must
    // exist by then.
    showWarehouses();
    showCostLines();
}

// Copies loaded details into the fields. It expects m_details to hold the same product already,
// since takeSnapshotBases() and the two show methods read the member, not the parameter.
void ArticlePricesSection::fill(const ProductDetails& details)
{
    const Article& a = details.article;
    const TaxRates rates = m_rates();
    // A positive TTC price is the reference and the HT price is derived from it. If it is missing
    // or 0, the HT price leads instead, and a missing HT price counts as 0.
    if (a.sellingPriceTtc && *a.sellingPriceTtc > 0) {
        write(kSellingTtc, *a.sellingPriceTtc);
        write(kSellingHt, rates.ttcToHt(*a.sellingPriceTtc));
    } else {
        write(kSellingHt, a.sellingPriceHt.value_or(0));
        write(kSellingTtc, rates.htToTtc(a.sellingPriceHt.value_or(0)));
    }
    // Without full prices the cost fields were never created, and the direct setText() calls below
    // would dereference null.
    if (!m_sector.fullPrices())
        return;
    takeSnapshotBases();
    const std::optional<PricingSnapshot>& snapshot = details.pricingSnapshot;
    m_fields.value(kLastHt)->setText(fmtOptional(snapshot ? snapshot->lastPurchasePriceHt : std::nullopt));
    m_fields.value(kPmpHt)->setText(fmtOptional(snapshot ? snapshot->pmpCostHt : std::nullopt));
    // Must follow the two setText() calls above, because the TTC values are computed from the HT
    // texts now in the fields.
    fillReadOnlyTtc();
    // A stored side is kept exactly as it is, and only a missing one is derived from the other.
    // With HT 10 and no TTC, 10 is written as HT and htToTtc(10) as TTC; with neither, both
    // conversions start from 0.
    write(kCostHt, a.standardCostHt ? *a.standardCostHt : rates.ttcToHt(a.standardCostTtc.value_or(0)));
    write(kCostTtc, a.standardCostTtc ? *a.standardCostTtc : rates.htToTtc(a.standardCostHt.value_or(0)));
    // The basis recorded in the snapshot replaces the one passed to the constructor, unless its
    // name is not recognised.
    if (snapshot && snapshot->requestedCostBasis) {
        if (const std::optional<ProfitabilityCostBasis> basis
            = costBasisFromName(*snapshot->requestedCostBasis))
            m_requested = *basis;
    }
    showWarehouses();
    showCostLines();
}

// The applied basis and the fallback flag of the loaded snapshot.
void ArticlePricesSection::takeSnapshotBases()
{
    // The conditional makes a temporary optional, and binding it to a const reference keeps it
    // alive until the end of the method.
    const std::optional<PricingSnapshot>& snapshot = m_details ? m_details->pricingSnapshot : std::nullopt;
    m_applied = snapshot && snapshot->appliedCostBasis ? costBasisFromName(*snapshot->appliedCostBasis)
                                                       : std::nullopt;
    m_fallbackApplied = snapshot && snapshot->fallbackApplied;
}

// Works from the displayed HT texts, so the TTC values start from amounts already rounded to three
// decimals and a blank HT counts as 0.
void ArticlePricesSection::fillReadOnlyTtc()
{
    const TaxRates rates = m_rates();
    write(kLastTtc, rates.htToTtc(number(kLastHt)));
    write(kPmpTtc, rates.htToTtc(number(kPmpHt)));
}

void ArticlePricesSection::write(const QString& key, double value, int scale)
{
    // QHash::value() gives a null pointer for an absent key, which lets callers write the margin
    // or a cost in any sector without checking first.
    if (CustomFormTextFieldForm* field = m_fields.value(key))
        field->setText(fixedDecimals(value, scale));
}

double ArticlePricesSection::number(const QString& key) const
{
    const CustomFormTextFieldForm* field = m_fields.value(key);
    return field ? parseAmount(field->text()) : 0.0;
}

// Combines the server's snapshot with the reference cost as currently typed, so the result can
// change before anything is saved.
double ArticlePricesSection::currentCost() const
{
    return currentCostHt(m_details ? m_details->pricingSnapshot : std::nullopt, number(kCostHt));
}

// Uses the HT selling price and the current cost, so callers must update those first. Where there
// is no margin field, the write has no effect.
void ArticlePricesSection::recomputeMargin()
{
    write(kMargin, markupRate(number(kSellingHt), currentCost()), 1);
}

// The reverse of recomputeMargin(): the cost is held fixed and the selling price follows the typed
// rate. The margin itself is not recomputed, which would reformat the text under the user's
// cursor.
void ArticlePricesSection::onMarginTyped(const QString& text)
{
    const double ht = sellingPriceFromMarginRate(currentCost(), parsePercentToNumber(text));
    write(kSellingHt, ht);
    write(kSellingTtc, m_rates().htToTtc(ht));
}

// Starts no reload: the details already held stay, and only the basis box, the lines and the
// margin are refreshed.
void ArticlePricesSection::setRequestedBasis(ProfitabilityCostBasis basis)
{
    m_requested = basis;
    showCostLines();
    recomputeMargin();
}

void ArticlePricesSection::followRates()
{
    const TaxRates rates = m_rates();
    if (m_sector.fullPrices())
        fillReadOnlyTtc();
    const auto follow = [this, &rates](const QString& htKey, const QString& ttcKey) {
        const HtTtcPair before { number(htKey), number(ttcKey) };
        // The namespace is spelled out because the member function of the same name would
        // otherwise hide the free function.
        const HtTtcPair after = zantiro::followRates(before, rates);
        // A positive HT amount is kept and its TTC rewritten; otherwise a positive TTC is kept and
        // its HT rewritten. HT 100 with TTC 119 changes only the TTC, while HT 0 with TTC 50
        // changes only the HT. If both are 0 nothing is written, so empty fields stay empty.
        if (before.ht > 0)
            write(ttcKey, after.ttc);
        else if (before.ttc > 0)
            write(htKey, after.ht);
    };
    follow(kSellingHt, kSellingTtc);
    if (m_sector.fullPrices())
        follow(kCostHt, kCostTtc);
    recomputeMargin();
}

// Rebuilds the list from the current details and then restores the selection, since clear() drops
// it. Two warehouses give index 0 for the global view and 1 and 2 for them.
void ArticlePricesSection::showWarehouses()
{
    if (!m_viewBox)
        return;
    m_viewBox->clear();
    m_viewBox->addItem(QStringLiteral("Globale"));
    if (m_details) {
        for (const StockByWarehouse& w : m_details->stockByWarehouse)
            m_viewBox->addItem(QStringLiteral("Dépôt ") + w.warehouseCode, w.warehouseId);
    }
    const int index = m_viewWarehouseId ? m_viewBox->findData(*m_viewWarehouseId) : 0;
    // findData() returns -1 when the chosen warehouse is not among the current ones, and the box
    // then shows the global entry.
    m_viewBox->setCurrentIndex(qMax(index, 0));
}

// Redraws from m_requested, m_applied, m_fallbackApplied and m_viewWarehouseId, so those must be
// up to date before the call.
void ArticlePricesSection::showCostLines()
{
    if (!m_basisBox)
        return;
    m_basisBox->setCurrentIndex(m_basisBox->findData(costBasisName(m_requested)));
    QString view = QStringLiteral("Globale");
    if (m_viewWarehouseId) {
        view = QStringLiteral("Dépôt #");
        for (const StockByWarehouse& w : m_details ? m_details->stockByWarehouse : QList<StockByWarehouse> {})
            if (w.warehouseId == *m_viewWarehouseId)
                view = QStringLiteral("Dépôt ") + w.warehouseCode;
    }
    m_viewLine->setText(QStringLiteral("Vue : ") + view);
    const std::optional<PricingSnapshot>& snapshot = m_details ? m_details->pricingSnapshot : std::nullopt;
    m_globalFallback->setVisible(snapshot && snapshot->globalFallbackApplied);
    m_fallback->setVisible(m_fallbackApplied);
    m_fallback->setText(QStringLiteral("Coût demandé : ") + costBasisName(m_requested)
        + QStringLiteral(" · coût utilisé : ")
        + (m_applied ? costBasisName(*m_applied) : QStringLiteral("indisponible")));
}

// Only the server's costs and the bases change: what the user typed stays. The last answer to
// arrive wins.
void ArticlePricesSection::reloadProfitability()
{
    // Shows the new choice immediately, before any answer and even when there is no reload
    // function.
    showCostLines();
    if (!m_reload)
        return;
    m_reloading->setVisible(true);
    startTask(
        this, m_reload(costBasisName(m_requested), m_viewWarehouseId),
        [this](ProductDetails details) {
            // The whole details are replaced, including the warehouse list, but only the PMP and
            // last purchase fields are refilled here. Calling fill() instead would overwrite
            // selling prices and costs the user has edited.
            m_details = std::move(details);
            const std::optional<PricingSnapshot>& snapshot = m_details->pricingSnapshot;
            m_fields.value(kPmpHt)->setText(fmtOptional(snapshot ? snapshot->pmpCostHt : std::nullopt));
            m_fields.value(kLastHt)->setText(
                fmtOptional(snapshot ? snapshot->lastPurchasePriceHt : std::nullopt));
            // Has to precede showCostLines(), which displays the applied basis and fallback flag
            // set here.
            takeSnapshotBases();
            showWarehouses();
            showCostLines();
            recomputeMargin();
            m_reloading->setVisible(false);
        },
        [this](const std::exception_ptr& error) {
            // The earlier details and prices remain after a failure, while the basis and view the
            // user chose stay selected.
            m_reloading->setVisible(false);
            // No message: it is recorded as an uncaught failure.
            reportUncaughtAsyncError(error);
        });
}

// The editable prices select their text on focus and are written with fixed decimals once left;
// those rewrites start no reaction.
bool ArticlePricesSection::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::FocusIn) {
        // Selecting is put off to the next turn of the event loop because a mouse press that gives
        // focus is still to be handled and would clear the selection. Passing the edit as context
        // cancels the call if it is destroyed first.
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    } else if (edit && event->type() == QEvent::FocusOut) {
        // The filter receives only the line edit, so the fields are searched for the one that owns
        // it; its key then decides between one decimal for the margin and three for a price.
        for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
            if (it.value()->lineEdit() != edit)
                continue;
            // Text that does not parse as an amount is left as typed, so the user can correct it.
            if (const std::optional<double> value = parseAmountOrNull(edit->text())) {
                it.value()->setText(fixedDecimals(*value, it.key() == kMargin ? 1 : 3));
                edit->deselect();
            }
        }
    }
    // The event is passed on so that the line edit still does its own focus handling.
    return QFrame::eventFilter(watched, event);
}

} // namespace zantiro
