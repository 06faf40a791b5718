/*
 * Builds the form that creates or edits one unit of a project, and turns what was typed into the
 * record to send. The constructor hands a GenericEditPage its callbacks, buildFields makes the
 * inputs, and toUnit joins the page's value map with the type and the parent, which are kept in
 * members and not in that map. m_id decides between creation and update, so a creation whose id
 * has been adopted goes on as an update. The parent choices come from the shared units holder and
 * are filled again when it reports a change.
 */
#include "features/real_estate/presentation/units/real_estate_unit_form_page.h"

#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/units/unit_read_backs.h"
#include "features/real_estate/presentation/units/units_browse_logic.h"
#include "features/real_estate/presentation/widgets/form_helpers.h"
#include "features/real_estate/public/providers.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <utility>

namespace zantiro {

namespace {

// A new unit's creation, the id the server gave it.
QCoro::Task<qint64> createUnit(ProviderContainer* container, RealEstateUnit unit, IdempotencyKey key)
{
    // Works from the container alone, with no page, and touches nothing but the answer after the
    // wait. A failure of create passes on to whoever awaits; an answer without an id gives 0.
    QCoro::Task<RealEstateUnit> pending
        = container->notifier(realEstateUnitControllerProvider)->create(std::move(unit), std::move(key));
    co_return (co_await pending).id.value_or(0);
}

// The keys shared by addField, the value map and toUnit. buildFields looks each one up in m_fields
// and uses the field at once, so a key added here needs its addField call there, or the lookup
// gives a null pointer.
const char* const kTextKeys[] = { "block", "floor", "unitNumber", "surfaceArea", "totalSurfaceArea",
    "salePrice", "roomCount", "orientation", "photoUrl" };

// A key the map does not hold reads as empty text, the same as a field left blank.
QString valueOf(const QVariantMap& values, const char* key)
{
    return values.value(QString::fromLatin1(key)).toString();
}

// A whole number, sign allowed; nothing for anything else ("3e", "2.5").
std::optional<qint64> wholeOrNull(const QString& text)
{
    // Static, so the pattern is compiled once. It accepts "-2" and "+3", and refuses "", "-" and
    // "2.5".
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The pattern sets no limit on length: twenty digits of 9 match it but overflow 64 bits, so ok
    // turns false and the result is no value, not a cut number.
    const qint64 value = trimmed.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Blank text counts as no value: "  " gives nothing, " Sud " gives "Sud".
std::optional<QString> textOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Takes two widgets made under another parent and moves them into one row, which owns them from
// then on. Equal stretch shares the width in halves, and the top alignment keeps both starting at
// the same height when one is taller.
QWidget* pair(QWidget* first, QWidget* second, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    first->setParent(row);
    second->setParent(row);
    layout->addWidget(first, 1, Qt::AlignTop);
    layout->addWidget(second, 1, Qt::AlignTop);
    return row;
}

} // namespace

RealEstateUnitFormPage::RealEstateUnitFormPage(
    ProviderContainer& container, qint64 projectId, std::optional<RealEstateUnit> unit, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_projectId(projectId)
    , m_unit(std::move(unit))
{
    setObjectName(QStringLiteral("realEstateUnitFormPage"));
    // The type, the parent and the id are set before the edit page is made, because buildFields
    // starts the combos from them. A new unit starts as an apartment with no parent.
    m_type = m_unit ? m_unit->unitType : QStringLiteral("APARTMENT");
    m_parentUnitId = m_unit ? m_unit->parentUnitId : std::nullopt;
    m_id = m_unit ? m_unit->id : std::nullopt;
    GenericEditPage<RealEstateUnit>::Params params;
    params.title = m_unit ? QStringLiteral("Modifier l'unité") : QStringLiteral("Nouvelle unité");
    params.fieldsBuilder = [this](QWidget* context, SetFieldValue set) { return buildFields(context, set); };
    params.toEntity = [this](const QVariantMap& values) { return toUnit(values); };
    params.onSave = [this](RealEstateUnit record, IdempotencyKey key) {
        return save(std::move(record), std::move(key));
    };
    // Reads m_id when it is called, not when the form is built, so after an adoption it compares
    // with the unit just created. The repository is captured by value, but the page is needed too,
    // unlike in the creation callbacks below.
    params.readBack
        = [this, repository = m_container.read(realEstateRepositoryProvider)](
              RealEstateUnit record) { return unitStoredAsSent(repository, m_id, std::move(record)); };
    // Tested on the id rather than on m_unit: only a record the server has not numbered yet gets
    // the creation callbacks.
    if (!m_id) {
        // Kept in the user's unconfirmed writes, so they may run after the page is gone: the
        // container, the repository and the record only.
        params.create = [container = &m_container](RealEstateUnit record, IdempotencyKey key) {
            return createUnit(container, std::move(record), std::move(key));
        };
        params.findCreated
            = [repository = m_container.read(realEstateRepositoryProvider)](
                  RealEstateUnit record) { return unitFoundAsSent(repository, std::move(record)); };
        // From here on save sees an id. If 42 is adopted, the next save updates unit 42 instead of
        // creating a second one.
        params.adopt = [this](qint64 id) { m_id = id; };
        // A new unit of this project: one opened again for another project is another creation.
        params.writes = m_container.read(unconfirmedWritesProvider);
        // The project is part of the name: project 7 gives "real-estate/projects/7/units/new", so
        // creations in projects 7 and 8 stay apart.
        params.creationTarget = QStringLiteral("real-estate/projects/%1/units/new").arg(m_projectId);
    }
    m_edit = new GenericEditPage<RealEstateUnit>(std::move(params), this);
    // Its pairs of fields side by side are made before their row: Tab reads them as placed.
    tabInReadingOrder(m_edit);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_edit);

    // The parent choices are the units of this form's project, whatever page set the shared
    // holder last.
    if (RealEstateUnitController* units = m_container.notifier(realEstateUnitControllerProvider))
        units->setProject(m_projectId);
    // Subscribed after setProject, so the listener is not yet there while the holder changes
    // project. The subscription is the last member declared and so the first destroyed, before the
    // fields and pointers its callback reads.
    m_unitsSubscription = m_container.listen(
        realEstateUnitControllerProvider, [this](const auto&) { fillParentChoices(); }, true);
}

// Defined here, where the header's forward-declared types are complete.
RealEstateUnitFormPage::~RealEstateUnitFormPage() = default;

// Typing starts with the block.
void RealEstateUnitFormPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first showing moves the focus; when the page is shown again after another one, the
    // focus stays where the user left it.
    if (m_focusedOnce)
        return;
    m_focusedOnce = true;
    m_typeCombo->setFocus(Qt::OtherFocusReason);
}

QList<QWidget*> RealEstateUnitFormPage::buildFields(QWidget* context, const SetFieldValue& set)
{
    // A new unit is shown from an empty record, so one path fills the fields in both cases; the
    // lambdas below turn an absent value into empty text, not into "0".
    const RealEstateUnit shown = m_unit.value_or(RealEstateUnit {});
    const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
    const auto decimal
        = [](const std::optional<double>& value) { return value ? shortestDecimal(*value) : QString(); };
    const auto whole
        = [](const std::optional<qint64>& value) { return value ? QString::number(*value) : QString(); };
    const AmountRule surfaceRule { .decimals = 3, .kind = AmountKind::quantity };
    const AmountRule priceRule { .decimals = 3 };
    // Negative floors are allowed, down to basements such as -2. These limits go to the field
    // only: toUnit checks that the text is a whole number, not its range.
    const AmountRule floorRule {
        .decimals = 0, .allowNegative = true, .maximum = 999, .kind = AmountKind::quantity
    };
    const AmountRule roomsRule { .decimals = 0, .maximum = 99, .kind = AmountKind::quantity };
    QList<QWidget*> fields;

    m_typeCombo = new QComboBox(context);
    m_typeCombo->setObjectName(QStringLiteral("unit_form_type"));
    for (const QString& code : kUnitTypes) {
        // The label is what is shown and the code travels as the item's data, so m_type holds a
        // code such as "APARTMENT" and not the translated words.
        m_typeCombo->addItem(zantiro::unitTypeLabel(code), code);
        if (code == m_type)
            m_typeCombo->setCurrentIndex(m_typeCombo->count() - 1);
    }
    // A type the form does not offer stays the unit's until another is chosen.
    if (m_typeCombo->findData(m_type) < 0) {
        m_typeCombo->addItem(zantiro::unitTypeLabel(m_type), m_type);
        m_typeCombo->setCurrentIndex(m_typeCombo->count() - 1);
    }
    // QComboBox emits activated on a user's choice only, so setting the index in code above does
    // not write to m_type.
    connect(m_typeCombo, &QComboBox::activated, this,
        [this](int index) { m_type = m_typeCombo->itemData(index).toString(); });
    fields << labelledFormField(QStringLiteral("Type d'unité"), m_typeCombo, context);

    fields << pair(
        addField(QStringLiteral("block"), QStringLiteral("Bloc / Immeuble"), text(shown.block), set, context),
        addField(
            QStringLiteral("floor"), QStringLiteral("Étage"), whole(shown.floor), set, context, floorRule),
        context);
    fields << addField(QStringLiteral("unitNumber"),
        QStringLiteral("Numéro (appartement / parking / cellier)"), text(shown.unitNumber), set, context);
    fields << pair(addField(QStringLiteral("surfaceArea"), QStringLiteral("Surface habitable (m²)"),
                       decimal(shown.surfaceArea), set, context, surfaceRule),
        addField(QStringLiteral("totalSurfaceArea"), QStringLiteral("Surface totale (m²)"),
            decimal(shown.totalSurfaceArea), set, context, surfaceRule),
        context);
    fields << pair(
        addField(QStringLiteral("roomCount"), QStringLiteral("Nombre de pièces (S+N, appartements)"),
            whole(shown.roomCount), set, context, roomsRule),
        addField(QStringLiteral("salePrice"), QStringLiteral("Prix de vente (TND)"),
            shown.salePrice ? fixedDecimals(*shown.salePrice, 3) : QString(), set, context, priceRule),
        context);
    fields << pair(addField(QStringLiteral("orientation"), QStringLiteral("Orientation (ex: Sud-Est)"),
                       text(shown.orientation), set, context),
        addField(QStringLiteral("photoUrl"), QStringLiteral("URL photo (optionnel)"), text(shown.photoUrl),
            set, context),
        context);

    m_parentCombo = new QComboBox(context);
    m_parentCombo->setObjectName(QStringLiteral("unit_form_parent"));
    connect(m_parentCombo, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_parentCombo->itemData(index);
        // "Aucune" carries no data, so its QVariant is invalid and clears the parent. As this runs
        // on a user's choice only, refilling the list cannot clear it.
        m_parentUnitId = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
    });
    fields << labelledFormField(
        QStringLiteral("Rattachée à (appartement, optionnel)"), m_parentCombo, context);
    // Needed here as well as in the subscription, so the combo has its entries as soon as it
    // exists.
    fillParentChoices();

    // The map holds every field from the start, typed or not.
    for (const char* key : kTextKeys)
        set(QString::fromLatin1(key), m_fields.value(QString::fromLatin1(key))->text());
    return fields;
}

CustomFormTextFieldForm* RealEstateUnitFormPage::addField(const QString& key, const QString& label,
    const QString& text, const SetFieldValue& set, QWidget* parent, std::optional<AmountRule> amount)
{
    // One function serves both typing and saving, so the map follows the field at each change and
    // gets the same key at the end. It holds copies of set and key, as it outlives this call.
    const auto write = [set, key](const QString& value) { set(key, value); };
    CustomFormTextFieldForm::Params params { .label = label, .onSaved = write, .onChanged = write };
    // Without a rule the field takes free text; with one it becomes a right-aligned number field.
    if (amount) {
        params.keyboardType = FieldKeyboard::decimal;
        params.amount = amount;
        params.textAlign = Qt::AlignRight;
    }
    auto* field = new CustomFormTextFieldForm(std::move(params), parent);
    field->setObjectName(QStringLiteral("unit_form_") + key);
    field->setText(text);
    m_fields.insert(key, field);
    return field;
}

// "Aucune", then the units the shared holder lists but the edited one; the chosen parent shows
// only when it is among them, and stays the unit's either way.
void RealEstateUnitFormPage::fillParentChoices()
{
    // The holder may report before the combo is made; buildFields fills it once it is.
    if (!m_parentCombo)
        return;
    const RealEstateUnitController::State state = m_container.read(realEstateUnitControllerProvider);
    m_parentCombo->clear();
    m_parentCombo->addItem(QStringLiteral("Aucune"));
    // While the units load, or when there is no value, "Aucune" stands alone; m_parentUnitId is
    // left as it was.
    if (state.hasValue() && !state.isLoading())
        for (const RealEstateUnit& candidate : state.value()->content) {
            // A unit without an id could not be sent as a parent, and a unit cannot be its own.
            if (!candidate.id || (m_unit && m_unit->id == candidate.id))
                continue;
            m_parentCombo->addItem(candidate.displayLabel(), *candidate.id);
            if (m_parentUnitId == candidate.id)
                m_parentCombo->setCurrentIndex(m_parentCombo->count() - 1);
        }
}

RealEstateUnit RealEstateUnitFormPage::toUnit(const QVariantMap& values) const
{
    RealEstateUnit unit;
    // m_unit stays empty after an adoption, so such a record carries no id of its own: save passes
    // m_id to update beside it.
    if (m_unit) {
        unit.id = m_unit->id;
        // Placed with the floor-plan editor, not here: sent back as read.
        unit.positionX = m_unit->positionX;
        unit.positionY = m_unit->positionY;
        unit.positionWidth = m_unit->positionWidth;
        unit.positionHeight = m_unit->positionHeight;
        unit.status = m_unit->status;
    } else {
        unit.status = QStringLiteral("AVAILABLE");
    }
    unit.projectId = m_projectId;
    unit.unitType = m_type;
    // An emptied block or number is sent as empty text, while an emptied orientation or photo is
    // sent as no value.
    unit.block = valueOf(values, "block").trimmed();
    // Text that is not a whole number is sent as no value: "2.5" leaves the floor absent.
    unit.floor = wholeOrNull(valueOf(values, "floor"));
    unit.unitNumber = valueOf(values, "unitNumber").trimmed();
    unit.surfaceArea = parseAmountOrNull(valueOf(values, "surfaceArea"));
    unit.totalSurfaceArea = parseAmountOrNull(valueOf(values, "totalSurfaceArea"));
    unit.salePrice = parseAmountOrNull(valueOf(values, "salePrice"));
    unit.roomCount = wholeOrNull(valueOf(values, "roomCount"));
    unit.orientation = textOrNull(valueOf(values, "orientation"));
    unit.photoUrl = textOrNull(valueOf(values, "photoUrl"));
    unit.parentUnitId = m_parentUnitId;
    return unit;
}

QCoro::Task<> RealEstateUnitFormPage::save(RealEstateUnit unit, IdempotencyKey key)
{
    // The controller is used before the wait only, and nothing of the page is touched after it.
    // Failures are not caught here; they reach the edit page that awaits this.
    RealEstateUnitController* controller = m_container.notifier(realEstateUnitControllerProvider);
    if (m_id) {
        QCoro::Task<RealEstateUnit> pending = controller->update(*m_id, std::move(unit), std::move(key));
        co_await pending;
    } else {
        QCoro::Task<qint64> pending = createUnit(&m_container, std::move(unit), std::move(key));
        co_await pending;
    }
}

} // namespace zantiro
