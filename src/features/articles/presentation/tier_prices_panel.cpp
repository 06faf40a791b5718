/*
 * Edits a list of price tiers in a foldable panel, one card of fields per tier. m_tiers, m_derived
 * and m_rows run in parallel, and a position means the same tier in all three. A user's edit
 * changes the tier in m_tiers through change or typePrice, then refresh writes the tiers back to
 * the fields, sparing the one being typed in, and validates the list again. Adding or deleting a
 * tier rebuilds all rows, because the handlers of a row hold its position.
 */
#include "features/articles/presentation/tier_prices_panel.h"

#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/money/text_input_formatters.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/articles/domain/article_pricing.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <cmath>

namespace zantiro {

namespace {

constexpr int kPriorityWidth = 150;

// An absent value becomes an empty field, which for the maximum means no upper limit.
QString fmt3(const std::optional<double>& value) { return value ? fixedDecimals(*value, 3) : QString(); }

// A quantity or a price by the shared amount rule, or the priority through its digits filter.
CustomFormTextFieldForm* numberField(const QString& label, const QString& objectName,
    std::optional<AmountRule> rule, TextInputFormatters formatters, QWidget* parent)
{
    auto* field = new CustomFormTextFieldForm({ .label = label,
                                                  .keyboardType = FieldKeyboard::decimal,
                                                  .textAlign = Qt::AlignRight,
                                                  .inputFormatters = std::move(formatters),
                                                  .amount = rule },
        parent);
    field->setObjectName(objectName);
    return field;
}

// Skips the field being typed in, since rewriting it would replace half-typed text: a "1" in the
// minimum would at once get its three decimals. Text that is already right is left alone as well.
void showText(CustomFormTextFieldForm* field, const QString& text, const CustomFormTextFieldForm* typing)
{
    if (field != typing && field->text() != text)
        field->setText(text);
}

} // namespace

// m_derived takes its length from the member m_tiers, which works because the header declares
// m_tiers first. All tiers start with `none`, so no price received here counts as computed.
// `factor` is called again whenever it is needed, so it must be callable and what it captures must
// live as long as the panel.
TierPricesPanel::TierPricesPanel(
    QList<TierPriceUpsertModel> tiers, std::function<double()> factor, QWidget* parent)
    : QWidget(parent)
    , m_tiers(std::move(tiers))
    , m_derived(m_tiers.size(), DerivedTierPrice::none)
    , m_factor(std::move(factor))
{
    setObjectName(QStringLiteral("article_tiers"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_header = new QToolButton(this);
    m_header->setObjectName(QStringLiteral("article_tiers_header"));
    m_header->setText(QStringLiteral("Paliers de prix"));
    m_header->setCheckable(true);
    m_header->setChecked(false);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::RightArrow);
    m_header->setAutoRaise(true);
    column->addWidget(m_header);
    // Placed outside m_body, so a problem in the tiers stays readable while the panel is folded.
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("article_tiers_message"));
    setTone(m_subtitle, Tone::warning);
    column->addWidget(m_subtitle);

    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setSpacing(8);
    body->addLayout(m_rowsColumn);
    m_add = new QPushButton(AppIcons::icon(AppIcon::add), QStringLiteral("Ajouter un palier"), m_body);
    m_add->setObjectName(QStringLiteral("article_tiers_add"));
    body->addWidget(m_add, 0, Qt::AlignLeft);
    // Matches the unchecked header: the toggled handler connected below runs on changes only and
    // would not set this first state.
    m_body->setVisible(false);
    column->addWidget(m_body);

    connect(m_header, &QToolButton::toggled, this, [this](bool open) {
        m_body->setVisible(open);
        m_header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        TierPriceUpsertModel tier;
        tier.minQty = 1;
        tier.active = true;
        tier.priority = 0;
        m_tiers.append(tier);
        // Must grow together with m_tiers, as completeFromRates and typePrice index both lists
        // with the same position.
        m_derived.append(DerivedTierPrice::none);
        rebuildRows();
    });
    rebuildRows();
}

// Returns null for a row out of range or an unknown key. The pointer serves until the next added
// or deleted tier, when rebuildRows discards the cards; ask again after that.
CustomFormTextFieldForm* TierPricesPanel::rowField(int row, const QString& key) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    const Row& r = m_rows[row];
    if (key == u"min")
        return r.min;
    if (key == u"max")
        return r.max;
    if (key == u"ht")
        return r.ht;
    if (key == u"ttc")
        return r.ttc;
    if (key == u"priority")
        return r.priority;
    return nullptr;
}

QCheckBox* TierPricesPanel::rowActive(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].active : nullptr;
}

QPushButton* TierPricesPanel::rowDelete(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].remove : nullptr;
}

// Reads the factor once so that all tiers follow the same rates. Each tier goes in with its own
// derived mark, and both results are stored. The refresh names no typed field, so every field may
// be rewritten.
void TierPricesPanel::completeFromRates()
{
    const double factor = m_factor();
    for (qsizetype i = 0; i < m_tiers.size(); ++i) {
        const TierPriceEdit followed = followTierRates({ m_tiers[i], m_derived[i] }, factor);
        m_tiers[i] = followed.tier;
        m_derived[i] = followed.derived;
    }
    refresh();
}

// Rebuilds everything instead of patching one row, because handlers capture their position by
// value. deleteLater is needed since a delete button's own click leads here: destroying its card
// at once would destroy the button while it is still emitting. New fields start empty and the
// final refresh fills them.
void TierPricesPanel::rebuildRows()
{
    for (const Row& row : std::as_const(m_rows))
        row.card->deleteLater();
    m_rows.clear();
    for (int i = 0; i < m_tiers.size(); ++i) {
        m_rows.append(buildRow(i));
        m_rowsColumn->addWidget(m_rows.last().card);
    }
    refresh();
}

// Creates the controls and their handlers but shows no values. All controls are children of the
// card, so deleting the card removes the whole row. `index` is valid until the next rebuild.
TierPricesPanel::Row TierPricesPanel::buildRow(int index)
{
    Row row;
    auto* card = new QFrame(m_body);
    card->setObjectName(QStringLiteral("article_tier_%1").arg(index));
    card->setFrameShape(QFrame::StyledPanel);
    row.card = card;
    auto* grid = new QVBoxLayout(card);
    auto* quantities = new QHBoxLayout;
    auto* prices = new QHBoxLayout;
    auto* flags = new QHBoxLayout;
    grid->addLayout(quantities);
    grid->addLayout(prices);
    grid->addLayout(flags);

    constexpr AmountRule quantity { .decimals = 3, .kind = AmountKind::quantity };
    constexpr AmountRule price { .decimals = 3 };
    // Makes object names unique per row: at position 2 the minimum is "tier_2_min".
    const QString prefix = QStringLiteral("tier_%1_").arg(index);
    row.min = numberField(QStringLiteral("Min"), prefix + QStringLiteral("min"), quantity, {}, card);
    row.max
        = numberField(QStringLiteral("Max (vide = ∞)"), prefix + QStringLiteral("max"), quantity, {}, card);
    row.ht = numberField(QStringLiteral("Prix HT"), prefix + QStringLiteral("ht"), price, {}, card);
    row.ttc = numberField(QStringLiteral("Prix TTC"), prefix + QStringLiteral("ttc"), price, {}, card);
    // Has no amount rule; the filter lets digits through and nothing else, so neither a sign nor a
    // decimal mark can be typed.
    row.priority = numberField(QStringLiteral("Priorité"), prefix + QStringLiteral("priority"), std::nullopt,
        { std::make_shared<CharacterFilterFormatter>(QStringLiteral("0123456789")) }, card);
    row.priority->setFixedWidth(kPriorityWidth);
    row.active = new QCheckBox(QStringLiteral("Actif"), card);
    row.active->setObjectName(prefix + QStringLiteral("active"));
    row.remove = new QPushButton(AppIcons::icon(AppIcon::remove, AppTheme::colors().error), QString(), card);
    row.remove->setObjectName(prefix + QStringLiteral("delete"));
    row.remove->setToolTip(QStringLiteral("Supprimer"));
    quantities->addWidget(row.min);
    quantities->addWidget(row.max);
    prices->addWidget(row.ht);
    prices->addWidget(row.ttc);
    flags->addWidget(row.active);
    flags->addWidget(row.priority);
    flags->addStretch();
    flags->addWidget(row.remove);

    // Listens to textEdited, which fires for the user's typing and not for setText, so the texts
    // refresh writes do not come back as edits. `apply` receives a copy of the tier, alters one
    // value and returns it for change to store.
    const auto onEdit = [this, index](CustomFormTextFieldForm* field, auto apply) {
        connect(field->lineEdit(), &QLineEdit::textEdited, this,
            [this, index, field, apply](
                const QString& text) { change(index, apply(m_tiers[index], parseAmount(text)), field); });
    };
    onEdit(row.min, [](TierPriceUpsertModel tier, double v) {
        tier.minQty = v;
        return tier;
    });
    onEdit(row.max, [](TierPriceUpsertModel tier, double v) {
        // Zero stands for no upper limit. Typing "0.5" passes through no limit at "0" and ends at
        // 0.5. If "0" is left there, the field keeps it until another edit refreshes the row and
        // blanks it.
        tier.maxQty = v == 0 ? std::nullopt : std::optional<double>(v);
        return tier;
    });
    // Prices take their own path because typing one side can also change the other price and the
    // derived mark, which a plain change would leave untouched.
    const auto onPrice = [this, index](CustomFormTextFieldForm* field, TierPriceSide side) {
        connect(
            field->lineEdit(), &QLineEdit::textEdited, this, [this, index, field, side](const QString& text) {
                typePrice(index, side, parseAmount(text), field);
            });
    };
    onPrice(row.ht, TierPriceSide::ht);
    onPrice(row.ttc, TierPriceSide::ttc);
    onEdit(row.priority, [](TierPriceUpsertModel tier, double v) {
        tier.priority = qint64(std::trunc(v));
        return tier;
    });
    connect(row.active, &QCheckBox::toggled, this, [this, index](bool on) {
        TierPriceUpsertModel tier = m_tiers[index];
        tier.active = on;
        // No text field is being typed in, hence the null: all fields may be rewritten.
        change(index, tier, nullptr);
    });
    connect(row.remove, &QPushButton::clicked, this, [this, index] {
        // Both lists drop the same position to stay aligned. After deleting position 0 of three,
        // the former 1 and 2 become 0 and 1, and the rebuild gives their handlers these new
        // positions.
        m_tiers.removeAt(index);
        m_derived.removeAt(index);
        rebuildRows();
    });
    return row;
}

void TierPricesPanel::change(
    int index, const TierPriceUpsertModel& tier, const CustomFormTextFieldForm* typing)
{
    m_tiers[index] = tier;
    refresh(typing);
}

void TierPricesPanel::typePrice(
    int index, TierPriceSide side, double value, const CustomFormTextFieldForm* typing)
{
    // Asks for the factor at each keystroke, so the current rates apply. The other price reaches
    // its field through the refresh in change, which spares only the field typed in.
    const TierPriceEdit typed = typeTierPrice({ m_tiers[index], m_derived[index] }, side, value, m_factor());
    m_derived[index] = typed.derived;
    change(index, typed.tier, typing);
}

// Walks m_rows but reads m_tiers at the same position, so after a tier is added or removed it may
// run only once rebuildRows has made the rows match.
void TierPricesPanel::refresh(const CustomFormTextFieldForm* typing)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        const TierPriceUpsertModel& tier = m_tiers[i];
        showText(row.min, fixedDecimals(tier.minQty, 3), typing);
        showText(row.max, fmt3(tier.maxQty), typing);
        showText(row.ht, fmt3(tier.priceHt), typing);
        showText(row.ttc, fmt3(tier.priceTtc), typing);
        // An absent priority is displayed as 0, while the tier itself stays without one until the
        // user types.
        showText(row.priority, QString::number(tier.priority.value_or(0)), typing);
        // Keeps setChecked from emitting toggled, whose handler would store the state and refresh
        // again. A tier with no active value is shown ticked; without the blocker, showing it
        // would write true into the tier.
        const QSignalBlocker quiet(row.active);
        row.active->setChecked(tier.active.value_or(true));
    }
    showMessage();
}

void TierPricesPanel::showMessage()
{
    // Checks the whole list after each refresh, not just the edited tier, so a message disappears
    // as soon as an edit in any row resolves it. Without a message the label is hidden and takes
    // no room.
    const std::optional<QString> message = validateTiersClientSide(m_tiers);
    m_subtitle->setText(message.value_or(QString()));
    m_subtitle->setVisible(message.has_value());
}

} // namespace zantiro
