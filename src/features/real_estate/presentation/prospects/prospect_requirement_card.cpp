/*
 * Builds the card that shows, edits and saves what a prospect is looking for in a property. The
 * constructor lays out the widgets and leaves the loading page up; load() reads the stored
 * requirement, apply() puts it in the fields, and requirement() reads the fields back for
 * refusal() and save(). showState() derives the page and the buttons from m_load, m_loadedOnce,
 * m_hasRequirement and m_saving, so it has to run after a change to them. Answers arrive later
 * through tasks: m_loadGeneration drops outdated loads, and save() checks that the card still
 * exists before touching it.
 */
#include "features/real_estate/presentation/prospects/prospect_requirement_card.h"

#include "common/dates/day_text.h"
#include "common/money/parse_amount.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/presentation/prospects/prospect_read_backs.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextCursor>

#include <cmath>
#include <utility>

namespace zantiro {

namespace {

// Each pair is the code kept as the combo's item data and sent, then the label shown: choosing
// "Cellier" sends "CELLAR". A label can be reworded, but a changed code would no longer match
// stored requirements.
const char* const kRequirementUnitTypes[][2] = { { "APARTMENT", "Appartement" }, { "PARKING", "Parking" },
    { "CELLAR", "Cellier" }, { "COMMERCIAL_LOCAL", "Local commercial" } };
const char* const kFinancing[][2] = { { "CASH", "Comptant" }, { "BANK_LOAN", "Crédit bancaire" },
    { "LEASING", "Leasing immobilier" }, { "MIXED", "Mixte" }, { "UNDECIDED", "Non décidé" } };
// Here the label is also the value sent. Respelling an entry would leave requirements stored under
// the old text without a match, and selectCode() would append that text as an extra choice.
const char* const kOrientations[]
    = { "Nord", "Sud", "Est", "Ouest", "Nord-Est", "Nord-Ouest", "Sud-Est", "Sud-Ouest" };

QLabel* fieldLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setRole(label, Role::fieldLabel);
    label->setBuddy(buddy);
    return label;
}

// Puts a field under its label in one widget that a layout can take whole. The field is reparented
// to the box whatever parent it was made with, so the box owns it from here on, the project picker
// included.
QWidget* labelledBox(const QString& text, QWidget* field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    field->setParent(box);
    column->addWidget(fieldLabel(text, field, box));
    column->addWidget(field);
    return box;
}

// The first entry is the empty choice: its data is an invalid QVariant, which codeOf() reads as no
// code. It has to stay at index 0, where selectCode() goes when nothing is stored.
QComboBox* choiceCombo(const char* name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItem(QStringLiteral("—"), QVariant());
    return combo;
}

// The code shown by the combo; one it does not offer is added so that it stays.
void selectCode(QComboBox* combo, const std::optional<QString>& code)
{
    if (!code || code->isEmpty()) {
        combo->setCurrentIndex(0);
        return;
    }
    // For a stored code "VILLA", findData() gives -1, so the code is appended with itself as label
    // and selected. codeOf() then returns "VILLA", and saving another change does not wipe it.
    int index = combo->findData(*code);
    if (index < 0) {
        combo->addItem(*code, *code);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

std::optional<QString> codeOf(const QComboBox* combo)
{
    const QVariant data = combo->currentData();
    return data.isValid() && !data.toString().isEmpty() ? std::optional<QString>(data.toString())
                                                        : std::nullopt;
}

QLabel* groupTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    return title;
}

QLabel* notice(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    setRole(label, Role::notice);
    setTone(label, Tone::info);
    return label;
}

} // namespace

std::optional<qint64> prospectWholeOrNull(const QString& text)
{
    // The minus is accepted so that a floor of -1 is read as -1 and not dropped as unreadable.
    const AmountRule whole { .decimals = 0, .allowNegative = true, .kind = AmountKind::quantity };
    const AmountReading reading = readAmount(text, whole);
    return reading.value ? std::optional<qint64>(qint64(*reading.value)) : std::nullopt;
}

// Requests nothing: the owner has to call load() for the fields to appear. m_readOnly reads
// m_prospect, not the moved-from parameter, which relies on m_prospect being declared first. It is
// set once, so a prospect archived later needs a new card.
ProspectRequirementCard::ProspectRequirementCard(
    ProviderContainer& container, RealEstateProspect prospect, ProspectProjectList* projects, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_prospect(std::move(prospect))
    , m_readOnly(!m_prospect.active)
{
    setObjectName(QStringLiteral("prospectRequirementCard"));
    setRole(this, Role::card);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(
        MaterialIcons::icon(QStringLiteral("home_work"), AppTheme::colors().statusBlue).pixmap(22, 22));
    header->addWidget(icon);
    header->addWidget(groupTitle(QStringLiteral("Besoin immobilier"), this), 1);
    m_matching = new QPushButton(QStringLiteral("Voir les unités compatibles"), this);
    m_matching->setObjectName(QStringLiteral("requirement_matching"));
    m_matching->setProperty("variant", QStringLiteral("outlined"));
    m_matching->setIcon(MaterialIcons::icon(QStringLiteral("search"), palette().color(QPalette::ButtonText)));
    connect(m_matching, &QPushButton::clicked, this, &ProspectRequirementCard::matchingRequested);
    header->addWidget(m_matching);
    column->addLayout(header);
    auto* subtitle = new QLabel(
        QStringLiteral(
            "Décrivez ce que recherche ce prospect afin de proposer les unités les plus adaptées."),
        this);
    subtitle->setWordWrap(true);
    setRole(subtitle, Role::muted);
    column->addWidget(subtitle);

    // The loading page has to be added first, since showState() selects it by index 0; the other
    // two are selected by pointer.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(new AppLoadingState(QString(), m_stack));
    m_error = new AppErrorState(
        QStringLiteral("Impossible de charger le besoin immobilier."), QString(), [this] { load(); },
        m_stack);
    m_error->setObjectName(QStringLiteral("requirement_error"));
    m_stack->addWidget(m_error);
    m_body = new QWidget(m_stack);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    if (m_readOnly) {
        QLabel* archived
            = notice(QStringLiteral(
                         "Ce prospect est archivé. Son besoin immobilier est consultable en lecture seule."),
                m_body);
        archived->setObjectName(QStringLiteral("requirement_archived"));
        body->addWidget(archived);
    }
    // Has to exist before buildGroups(), which puts its picker in the first group.
    m_project = new ProspectProjectField(projects, QStringLiteral("requirement_project"), m_body);
    m_groups = buildGroups();
    body->addWidget(m_groups);
    m_save = new QPushButton(QStringLiteral("Enregistrer le besoin"), m_body);
    m_save->setObjectName(QStringLiteral("requirement_save"));
    m_save->setIcon(MaterialIcons::icon(QStringLiteral("check"), AppTheme::colors().onPrimary));
    connect(m_save, &QPushButton::clicked, this, [this] { fireAndForget(save()); });
    body->addWidget(m_save, 0, Qt::AlignRight);
    m_save->setVisible(!m_readOnly);
    // Disabling the container disables every field inside it. The matching button sits in the
    // header and the archived notice directly in the body, so neither is dimmed.
    // setGraphicsEffect() gives m_groups ownership of the effect.
    if (m_readOnly) {
        auto* dim = new QGraphicsOpacityEffect(m_groups);
        dim->setOpacity(0.6);
        m_groups->setGraphicsEffect(dim);
        m_groups->setEnabled(false);
    }
    m_stack->addWidget(m_body);
    column->addWidget(m_stack);
    showState();
}

// Creates the five groups and returns the widget holding them. It fills the pointers and m_numbers
// that apply() and requirement() use without a null check, so both may run only after it, and the
// number keys given here must match the ones used there.
QWidget* ProspectRequirementCard::buildGroups()
{
    auto* groups = new QWidget(m_body);
    auto* column = new QVBoxLayout(groups);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    column->addWidget(groupTitle(QStringLiteral("1. Bien recherché"), groups));
    column->addWidget(labelledBox(QStringLiteral("Projet préféré (optionnel)"), m_project->picker(), groups));
    m_unitType = choiceCombo("requirement_unit_type", groups);
    for (const auto& [code, label] : kRequirementUnitTypes)
        m_unitType->addItem(QString::fromUtf8(label), QString::fromLatin1(code));
    column->addWidget(labelledBox(QStringLiteral("Type d'unité (optionnel)"), m_unitType, groups));
    column->addWidget(numberRow(
        "roomsMin", QStringLiteral("Pièces min."), "roomsMax", QStringLiteral("Pièces max."), true, groups));
    column->addWidget(numberRow("surfaceMin", QStringLiteral("Surface min. (m²)"), "surfaceMax",
        QStringLiteral("Surface max. (m²)"), false, groups));
    column->addWidget(numberRow(
        "floorMin", QStringLiteral("Étage min."), "floorMax", QStringLiteral("Étage max."), true, groups));
    m_orientation = choiceCombo("requirement_orientation", groups);
    for (const char* orientation : kOrientations)
        m_orientation->addItem(QString::fromUtf8(orientation), QString::fromUtf8(orientation));
    column->addWidget(labelledBox(QStringLiteral("Orientation préférée (optionnel)"), m_orientation, groups));

    column->addWidget(groupTitle(QStringLiteral("2. Budget et financement"), groups));
    column->addWidget(numberRow("budgetMin", QStringLiteral("Budget minimum (TND HT)"), "budgetMax",
        QStringLiteral("Budget maximum (TND HT)"), false, groups));
    m_financing = choiceCombo("requirement_financing", groups);
    for (const auto& [code, label] : kFinancing)
        m_financing->addItem(QString::fromUtf8(label), QString::fromLatin1(code));
    column->addWidget(labelledBox(QStringLiteral("Financement (optionnel)"), m_financing, groups));
    QWidget* downPayment = nullptr;
    addNumber(
        "downPayment", QStringLiteral("Acompte disponible (TND, optionnel)"), false, groups, &downPayment);
    column->addWidget(downPayment);

    column->addWidget(groupTitle(QStringLiteral("3. Préférences"), groups));
    const auto check = [groups, column](const QString& label, const QString& hint, const char* name) {
        auto* box = new QCheckBox(label, groups);
        box->setObjectName(QString::fromLatin1(name));
        column->addWidget(box);
        auto* sub = new QLabel(hint, groups);
        sub->setWordWrap(true);
        setRole(sub, Role::muted);
        column->addWidget(sub);
        return box;
    };
    m_parking = check(QStringLiteral("Parking souhaité"),
        QStringLiteral("Information indicative — à vérifier séparément parmi les unités Parking."),
        "requirement_parking");
    m_cellar = check(QStringLiteral("Cellier souhaité"),
        QStringLiteral("Information indicative — à vérifier séparément parmi les unités Cellier."),
        "requirement_cellar");

    column->addWidget(groupTitle(QStringLiteral("4. Calendrier"), groups));
    m_dateButton = new QPushButton(groups);
    m_dateButton->setObjectName(QStringLiteral("requirement_date"));
    m_dateButton->setProperty("variant", QStringLiteral("outlined"));
    m_dateButton->setIcon(
        MaterialIcons::icon(QStringLiteral("calendar_today"), palette().color(QPalette::ButtonText)));
    connect(m_dateButton, &QPushButton::clicked, this, &ProspectRequirementCard::pickDesiredPurchaseDate);
    column->addWidget(m_dateButton, 0, Qt::AlignLeft);
    m_pastWarning
        = new QLabel(QStringLiteral("La date souhaitée est dépassée. Ceci n'est pas bloquant."), groups);
    m_pastWarning->setObjectName(QStringLiteral("requirement_date_past"));
    setTone(m_pastWarning, Tone::warning);
    m_pastWarning->setWordWrap(true);
    column->addWidget(m_pastWarning);

    column->addWidget(groupTitle(QStringLiteral("5. Notes"), groups));
    m_notes = new QPlainTextEdit(groups);
    m_notes->setObjectName(QStringLiteral("requirement_notes"));
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 3 + 16);
    // Keeps the notes to 2000 UTF-16 units, typed or pasted. A paste that makes 2005 is cut to
    // 2000; setPlainText() fires textChanged again, and that second call stops because 2000 is not
    // above the limit. The cursor is moved because setPlainText() puts it back at the start.
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (m_notes->toPlainText().size() > 2000) {
            QString text = m_notes->toPlainText().left(2000);
            m_notes->setPlainText(text);
            m_notes->moveCursor(QTextCursor::End);
        }
    });
    column->addWidget(labelledBox(QStringLiteral("Notes supplémentaires (optionnel)"), m_notes, groups));
    showDate();
    return groups;
}

// One pointer serves for both boxes, since the first is already in the layout when the second
// addNumber() call overwrites it.
QWidget* ProspectRequirementCard::numberRow(const char* firstKey, const QString& first, const char* secondKey,
    const QString& second, bool whole, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    QWidget* box = nullptr;
    addNumber(firstKey, first, whole, row, &box);
    layout->addWidget(box, 1);
    addNumber(secondKey, second, whole, row, &box);
    layout->addWidget(box, 1);
    return row;
}

// Typing goes through the app's amount input (Arabic digits, paste whole); the text is read at
// save time, where what is not a number counts as none.
QLineEdit* ProspectRequirementCard::addNumber(
    const char* key, const QString& label, bool whole, QWidget* parent, QWidget** box)
{
    // Returns the edit and gives the labelled box, the widget to lay out, through `box`, which
    // must not be null. The key serves both m_numbers and the object name: "budgetMin" makes
    // "requirement_budgetMin".
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("requirement_") + QString::fromLatin1(key));
    edit->setAlignment(Qt::AlignRight);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    AmountInput::attach(edit,
        // A minus always reaches the checks, which say what they refuse.
        AmountRule { .decimals = whole ? 0 : 3,
            .allowNegative = true,
            .kind = whole ? AmountKind::quantity : AmountKind::amount });
    m_numbers.insert(QString::fromLatin1(key), NumberField { .edit = edit, .whole = whole });
    *box = labelledBox(label, edit, parent);
    return edit;
}

// Without an id there is nothing to read and the card keeps its state. Otherwise saving is off
// until the answer, which goes to apply() or to the error page, whose retry comes back here.
void ProspectRequirementCard::load()
{
    if (!m_prospect.id)
        return;
    m_load = Load::loading;
    showState();
    // Numbers this request so that only the latest one counts. If load 1 answers after load 2 has
    // started, 1 differs from the current 2, and its result or error is dropped.
    const int generation = ++m_loadGeneration;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    startTask(
        this, repository->getProspectRequirement(*m_prospect.id),
        [this, generation](std::optional<RealEstateProspectRequirement> requirement) {
            if (generation != m_loadGeneration)
                return;
            // A missing requirement is not a failure: the fields are emptied and the card counts
            // as loaded, so a first one can be saved.
            apply(requirement);
        },
        [this, generation](const std::exception_ptr& error) {
            if (generation != m_loadGeneration)
                return;
            // Saving now would replace the stored requirement with empty fields: no save until a
            // load succeeds.
            m_load = Load::failed;
            m_error->setMessage(SnackbarUtil::extractMessage(error));
            showState();
        });
}

// A failure shows the error page even after an earlier success. On retry the loading page returns,
// or the fields if the card has loaded before.
void ProspectRequirementCard::showState()
{
    // The card stays on screen during a later reload.
    if (m_load == Load::failed)
        m_stack->setCurrentWidget(m_error);
    else if (m_load == Load::loading && !m_loadedOnce)
        m_stack->setCurrentIndex(0);
    else
        m_stack->setCurrentWidget(m_body);
    m_matching->setVisible(m_hasRequirement && m_load != Load::failed);
    // Save stays off during a reload although the fields are visible, since the answer is about to
    // replace them.
    m_save->setEnabled(!m_saving && m_load == Load::loaded);
    m_save->setText(m_saving ? QStringLiteral("Enregistrement...") : QStringLiteral("Enregistrer le besoin"));
}

void ProspectRequirementCard::apply(const std::optional<RealEstateProspectRequirement>& requirement)
{
    const RealEstateProspectRequirement shown = requirement.value_or(RealEstateProspectRequirement {});
    m_loadedOnce = true;
    m_load = Load::loaded;
    m_hasRequirement = requirement.has_value();
    selectCode(m_unitType, shown.preferredUnitType);
    selectCode(m_orientation, shown.preferredOrientation);
    selectCode(m_financing, shown.financingMode);
    // Keeps the day and drops the time; requirement() sends it back as the start of that day.
    m_desiredPurchaseDate
        = shown.desiredPurchaseDate ? std::optional<QDate>(shown.desiredPurchaseDate->date()) : std::nullopt;
    showNumber("budgetMin", shown.budgetMin);
    showNumber("budgetMax", shown.budgetMax);
    showNumber("surfaceMin", shown.surfaceMin);
    showNumber("surfaceMax", shown.surfaceMax);
    showNumber("downPayment", shown.availableDownPayment);
    const auto whole = [](std::optional<qint64> value) {
        return value ? std::optional<double>(double(*value)) : std::nullopt;
    };
    showNumber("roomsMin", whole(shown.roomsMin));
    showNumber("roomsMax", whole(shown.roomsMax));
    showNumber("floorMin", whole(shown.floorMin));
    showNumber("floorMax", whole(shown.floorMax));
    m_notes->setPlainText(shown.notes.value_or(QString()));
    m_parking->setChecked(shown.wantsParking);
    m_cellar->setChecked(shown.wantsCellar);
    m_project->setStored(shown.preferredProjectId, shown.preferredProjectName.value_or(QString()));
    showDate();
    showState();
}

// Shown as a whole number (72.5 shows 73); the stored value is what an untouched field sends.
void ProspectRequirementCard::showNumber(const char* key, std::optional<double> value)
{
    // The key must be one registered by addNumber(): operator[] would otherwise insert a field
    // whose edit is null, and setText() would be called on it.
    NumberField& field = m_numbers[QString::fromLatin1(key)];
    field.storedValue = value;
    field.shownText = value ? QString::number(std::llround(*value)) : QString();
    field.edit->setText(field.shownText);
}

// Keeps the rounding for display from altering stored data. With 72.5 stored, "73" is shown: left
// alone it gives 72.5, changed to "80" it gives 80. The comparison is on the text, so an empty
// field with nothing stored also counts as untouched and gives none.
std::optional<double> ProspectRequirementCard::decimalOf(const char* key) const
{
    const NumberField field = m_numbers.value(QString::fromLatin1(key));
    if (field.edit->text() == field.shownText)
        return field.storedValue;
    return parseAmountOrNull(field.edit->text());
}

// Needs no stored value, unlike decimalOf(): rooms and floors are whole already, so the text shown
// loses nothing.
std::optional<qint64> ProspectRequirementCard::wholeOf(const char* key) const
{
    return prospectWholeOrNull(m_numbers.value(QString::fromLatin1(key)).edit->text());
}

void ProspectRequirementCard::setDesiredPurchaseDate(const QDate& day)
{
    m_desiredPurchaseDate = day;
    showDate();
}

void ProspectRequirementCard::showDate()
{
    m_dateButton->setText(m_desiredPurchaseDate
            ? QStringLiteral("Achat souhaité : ") + DayText::slashed(*m_desiredPurchaseDate)
            : QStringLiteral("Date d'achat souhaitée (optionnel)"));
    // The system date stands in when the provider gives no clock.
    const Clock* clock = m_container.read(clockProvider);
    const QDate today = clock ? clock->now().date() : QDate::currentDate();
    // Strictly before today: on the 15th, a wish for the 14th warns and one for the 15th does not.
    // refusal() does not look at the date, so the warning never stops a save.
    m_pastWarning->setVisible(m_desiredPurchaseDate && *m_desiredPurchaseDate < today);
}

void ProspectRequirementCard::pickDesiredPurchaseDate()
{
    // With no date chosen, the picker gets an invalid QDate as its initial day. The chosen day
    // changes the card alone until save() sends it.
    pickDay(this,
        DayPickerOptions { .initial = m_desiredPurchaseDate.value_or(QDate()),
            .first = QDate(2000, 1, 1),
            .last = QDate(2100, 1, 1) },
        [this](QDate day) { setDesiredPurchaseDate(day); });
}

// Reads every field afresh and changes nothing, so refusal() and save() get the same values as
// long as the card is not edited in between. Members stay unset where no choice is made or a
// number cannot be read.
RealEstateProspectRequirement ProspectRequirementCard::requirement() const
{
    RealEstateProspectRequirement r;
    r.preferredProjectId = m_project->chosenId();
    r.preferredUnitType = codeOf(m_unitType);
    r.preferredOrientation = codeOf(m_orientation);
    r.financingMode = codeOf(m_financing);
    r.budgetMin = decimalOf("budgetMin");
    r.budgetMax = decimalOf("budgetMax");
    r.surfaceMin = decimalOf("surfaceMin");
    r.surfaceMax = decimalOf("surfaceMax");
    r.availableDownPayment = decimalOf("downPayment");
    r.roomsMin = wholeOf("roomsMin");
    r.roomsMax = wholeOf("roomsMax");
    r.floorMin = wholeOf("floorMin");
    r.floorMax = wholeOf("floorMax");
    r.wantsParking = m_parking->isChecked();
    r.wantsCellar = m_cellar->isChecked();
    if (m_desiredPurchaseDate)
        r.desiredPurchaseDate = m_desiredPurchaseDate->startOfDay();
    // Notes made of spaces or line breaks alone trim to nothing and stay unset.
    const QString notes = m_notes->toPlainText().trimmed();
    if (!notes.isEmpty())
        r.notes = notes;
    return r;
}

// Checks the values that would be sent, not the text shown: a surface minimum stored as 72.8 and a
// maximum stored as 72.5 both show 73, yet are refused.
QString ProspectRequirementCard::refusal() const
{
    const RealEstateProspectRequirement r = requirement();
    // A range is refused only when both ends are given and reversed: 3 to 2 fails, while 3 to 3,
    // or 3 with no maximum, passes. Floors from -1 to 2 pass too.
    const auto above = [](const auto& min, const auto& max) { return min && max && *min > *max; };
    if (r.budgetMin && *r.budgetMin < 0)
        return QStringLiteral("Le budget minimum ne peut pas être négatif.");
    if (r.budgetMax && *r.budgetMax < 0)
        return QStringLiteral("Le budget maximum ne peut pas être négatif.");
    if (above(r.budgetMin, r.budgetMax))
        return QStringLiteral("Le budget minimum ne peut pas dépasser le budget maximum.");
    if (above(r.surfaceMin, r.surfaceMax))
        return QStringLiteral("La surface minimum ne peut pas dépasser la surface maximum.");
    if (above(r.roomsMin, r.roomsMax))
        return QStringLiteral("Le nombre de pièces minimum ne peut pas dépasser le maximum.");
    if (above(r.floorMin, r.floorMax))
        return QStringLiteral("L'étage minimum ne peut pas dépasser l'étage maximum.");
    if (r.availableDownPayment && *r.availableDownPayment < 0)
        return QStringLiteral("L'acompte disponible ne peut pas être négatif.");
    return {};
}

QCoro::Task<> ProspectRequirementCard::save()
{
    // The button is hidden or disabled in most of these cases, but save() is public and can be
    // called directly. Requiring Load::loaded keeps fields that were never filled from overwriting
    // the stored requirement.
    if (m_saving || m_readOnly || m_load != Load::loaded || !m_prospect.id)
        co_return;
    if (const QString refused = refusal(); !refused.isEmpty()) {
        SnackbarUtil::showError(this, refused);
        co_return;
    }
    // The card can be destroyed while the write is awaited; this pointer then turns null. m_saving
    // is set before the first suspension, so a second call finds it and returns.
    const QPointer<ProspectRequirementCard> self = this;
    m_saving = true;
    showState();
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // The id and the requirement are copied, so the functions below hold no pointer to the card,
    // and edits made meanwhile change neither what is sent nor what the read-back compares.
    const qint64 id = *m_prospect.id;
    const RealEstateProspectRequirement sent = requirement();
    // The whole requirement each time: a lost answer is settled by reading it back, and shown saved
    // when the server holds it as sent; one changed meanwhile settles the earlier one first.
    QCoro::Task<WriteResult<RealEstateProspectRequirement>> saving
        = writeAfterEarlier<RealEstateProspectRequirement>(m_container.read(unconfirmedWritesProvider),
            QStringLiteral("real-estate/prospects/%1/requirement").arg(id),
            [repository, id, sent](WriteIntent intent) {
                // The first function sends under the key it is given; the second reads back and
                // yields a record only when it matches the same `sent`.
                return writeOnce(
                    intent,
                    [repository, id, sent](IdempotencyKey key) {
                        return repository->saveProspectRequirement(id, sent, std::move(key));
                    },
                    [repository, id, sent] { return requirementAsSent(repository, id, sent); });
            });
    const WriteResult<RealEstateProspectRequirement> result = co_await saving;
    // Has to come before any use of a member, since the card may be gone by now.
    if (!self)
        co_return;
    m_saving = false;
    if (result.isSaved() && result.record) {
        // Drops a load started during the save, whose answer may predate what was just stored.
        // apply() sets the state to loaded itself, so the card does not keep waiting for the
        // dropped answer.
        ++m_loadGeneration;
        apply(result.record);
        SnackbarUtil::showSuccess(this, QStringLiteral("Besoin immobilier enregistré."));
        co_return;
    }
    // Not confirmed as saved: the typed values stay in the fields, and the button comes back
    // unless a reload is under way.
    showState();
    if (result.status == WriteStatus::unknown) {
        SnackbarUtil::showError(this, writeFailureWords(result));
        co_return;
    }
    try {
        // Rethrown to sort the failure by type, as an ApiError carries a status that a general
        // exception does not.
        std::rethrow_exception(result.failure);
    } catch (const ApiError& error) {
        // 409 is the HTTP conflict status. The message comes with a reload, which replaces the
        // typed values with the stored ones; it tests `self` because it can be run after the card
        // is gone.
        if (error.status() == 409)
            SnackbarUtil::showConflict(this, failureWords(error), [self] {
                if (self)
                    self->load();
            });
        else
            SnackbarUtil::showApiError(this, error);
    } catch (...) {
        SnackbarUtil::showException(this, std::current_exception());
    }
}

} // namespace zantiro
