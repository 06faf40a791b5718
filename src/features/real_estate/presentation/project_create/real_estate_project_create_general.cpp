// The wizard's first step: who builds the project, its people, key dates, place and budget, with
// the step's side cards, and the fields every step builds its form of.
#include "features/real_estate/presentation/project_create/real_estate_project_create_page.h"

#include "common/widgets/amount_input.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/number_field.h"
#include "core/async/fire_and_forget.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/file_picker.h"
#include "features/payroll/public/employee_repository.h"
#include "features/payroll/public/payroll_providers.h"
#include "features/real_estate/presentation/project_create/budget_step.h"
#include "features/real_estate/presentation/project_create/characteristics_side_cards.h"
#include "features/real_estate/presentation/project_create/employee_picker_field.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_sidebar.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/project_create/project_map_preview.h"
#include "features/real_estate/presentation/project_create/step_side_cards.h"
#include "features/real_estate/state/project_create_controller.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QTextEdit>

namespace zantiro {

namespace {

using namespace project_create;

// Counted in QString units, so a character outside the basic plane, such as most emoji, uses two
// of the 500. The counter's text and the cut in buildStep1 both read this constant, so they cannot
// drift apart.
constexpr int kDescriptionLimit = 500;

// The list is built on the first call and lives until the program ends, so handing out a reference
// is sound. buildStep1 passes no labels for the city box, so each name is both what the user sees
// and what lands in the state. A respelled entry would no longer equal a city stored under the old
// spelling.
const QStringList& governorates()
{
    static const QStringList names { QStringLiteral("Ariana"), QStringLiteral("Béja"),
        QStringLiteral("Ben Arous"), QStringLiteral("Bizerte"), QStringLiteral("Gabès"),
        QStringLiteral("Gafsa"), QStringLiteral("Jendouba"), QStringLiteral("Kairouan"),
        QStringLiteral("Kasserine"), QStringLiteral("Kébili"), QStringLiteral("Le Kef"),
        QStringLiteral("Mahdia"), QStringLiteral("Manouba"), QStringLiteral("Médenine"),
        QStringLiteral("Monastir"), QStringLiteral("Nabeul"), QStringLiteral("Sfax"),
        QStringLiteral("Sidi Bouzid"), QStringLiteral("Siliana"), QStringLiteral("Sousse"),
        QStringLiteral("Tataouine"), QStringLiteral("Tozeur"), QStringLiteral("Tunis"),
        QStringLiteral("Zaghouan") };
    return names;
}

// Options of the currentPhase box, in the order shown. As with the governorates, the French text
// itself is the stored value, not a code.
const QStringList& sitePhases()
{
    static const QStringList phases { QStringLiteral("Étude"), QStringLiteral("Terrassement"),
        QStringLiteral("Gros œuvre"), QStringLiteral("Second œuvre"), QStringLiteral("Finitions"),
        QStringLiteral("Construction"), QStringLiteral("Livraison"), QStringLiteral("Livré") };
    return phases;
}

// The employees' full names, in the server's order (its first 200).
QCoro::Task<QStringList> employeeNames(std::shared_ptr<EmployeeRepository> repository)
{
    // The repository is taken by value on purpose: the coroutine's frame then holds a share of it,
    // which keeps it alive while the search is pending. A const reference here could dangle once
    // the caller has returned.
    const PaginatedResponse<Employee> page = co_await repository->search(0, 200);
    QStringList names;
    for (const Employee& employee : page.content)
        names.append(employee.fullName());
    co_return names;
}

// The state keeps dates as date-times, so a picked day becomes midnight in local time: 14 March
// 2026 is stored as 2026-03-14 00:00 local. Converting the value to UTC can therefore give another
// calendar day.
QDateTime dayStart(QDate day) { return QDateTime(day, QTime(0, 0)); }

} // namespace

// ---- step 1 ----

QLineEdit* RealEstateProjectCreatePage::textField(
    const QString& field, QString ProjectCreateState::*member, QWidget* parent)
{
    // The pointer to member tells which string of the state this input owns, so one function
    // serves every plain text field. The field name becomes the object name and the key in
    // m_buffers, so it must be unique within the form, or a later input replaces the earlier one
    // in the map.
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(field);
    // textEdited fires only for what the user types, not for setText. Code can thus fill the input
    // from the state without writing back into it, but whoever calls setText with a new value must
    // also update the state, as autofillManagerContact does.
    connect(edit, &QLineEdit::textEdited, this, [this, member](const QString& text) {
        if (m_controller)
            m_controller->mutate([member, text](ProjectCreateState state) {
                state.*member = text;
                return state;
            });
    });
    // Registered by field name so that other methods can reach the input without a member of its
    // own; autofillManagerContact finds the manager's role and phone this way.
    m_buffers.insert(field, edit);
    return edit;
}

// Builds the input and leaves storing to keepNumber; the only part of its own is the writer, which
// parses the text with readDecimal and puts the optional result in the chosen member. The suffix
// is display text and does not reach the state.
NumberField* RealEstateProjectCreatePage::decimalField(const QString& field, const QString& label,
    int decimals, const QString& suffix, std::optional<double> ProjectCreateState::*member, QWidget* parent)
{
    auto* number = new NumberField(
        { .label = label, .suffixText = suffix, .isDecimal = true, .decimals = decimals }, parent);
    // An entry that gives no number erases the value, so that a cleared amount leaves the copy.
    keepNumber(number, field,
        [member](ProjectCreateState& state, const QString& text) { state.*member = readDecimal(text); });
    return number;
}

// The whole-number twin of decimalField: readInt parses the entry, and a prefix can stand before
// the number as well as a suffix after it. The member must be an optional int, so that "no entry"
// stays distinct from 0.
NumberField* RealEstateProjectCreatePage::integerField(const QString& field, const QString& label,
    const QString& suffix, const QString& prefix, std::optional<int> ProjectCreateState::*member,
    QWidget* parent)
{
    auto* number = new NumberField(
        { .label = label, .suffixText = suffix, .prefixText = prefix, .isDecimal = false }, parent);
    // As for decimals: an entry that reads no whole number leaves the copy.
    keepNumber(number, field,
        [member](ProjectCreateState& state, const QString& text) { state.*member = readInt(text); });
    return number;
}

// The shared half of decimalField and integerField. The caller's write function decides how text
// becomes a value and which member takes it; this method adds the signal, the check for a
// controller and the registration.
void RealEstateProjectCreatePage::keepNumber(
    NumberField* number, const QString& field, std::function<void(ProjectCreateState&, const QString&)> write)
{
    number->setObjectName(field);
    connect(number, &NumberField::changed, this, [this, write = std::move(write)](const QString& text) {
        if (!m_controller)
            return;
        // Both captures are references to things that live only while this handler runs, so the
        // function must be run before mutate returns. If it were ever queued for later, write and
        // text would have to be captured by value, as the other handlers here do.
        m_controller->mutate([&write, &text](ProjectCreateState state) {
            write(state, text);
            return state;
        });
    });
    // A number field is entered twice under one name: the whole widget in m_numbers, and its inner
    // line edit in m_buffers, where it can be looked up just like a plain text input.
    m_numbers.insert(field, number);
    m_buffers.insert(field, number->lineEdit());
}

// A box that accepts only the listed options. What is stored and what is shown are kept apart: the
// option is the item's data, the label its text. With the currency labels, the user reads "EUR -
// Euro" while the state gets "EUR"; an option without a label, such as "Sfax", is shown as it
// stands.
QComboBox* RealEstateProjectCreatePage::strictDropdown(const QString& field, const QStringList& options,
    QString ProjectCreateState::*member, const QHash<QString, QString>& labels, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(field);
    // Without this policy the box would ask for the width of its longest label and could stretch
    // its column. Now its width hint comes from eight characters, and the layout decides the rest.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    for (const QString& option : options)
        combo->addItem(labels.value(option, option), option);
    // Qt selects the first item as soon as one is added to an empty box. Clearing the index shows
    // that nothing is chosen yet; otherwise the city box would display "Ariana" while the state
    // held no such choice.
    combo->setCurrentIndex(-1);
    // activated comes only from a choice by the user, so setting the index in code does not write
    // to the state. It also comes when the user picks the current item again, which just stores
    // the same value once more.
    connect(combo, &QComboBox::activated, this, [this, combo, member](int index) {
        const QString option = combo->itemData(index).toString();
        if (m_controller)
            m_controller->mutate([member, option](ProjectCreateState state) {
                state.*member = option;
                return state;
            });
    });
    // Both maps use the same key, so the box and the state member it stands for can be paired by
    // field name. An entry added to one needs its partner in the other.
    m_dropdowns.insert(field, combo);
    m_dropdownFields.insert(field, member);
    return combo;
}

EmployeePickerField* RealEstateProjectCreatePage::employeeDropdown(
    const QString& field, QString ProjectCreateState::*member, QWidget* parent)
{
    // The loader captures the container, not the page, and reads the provider when it is called,
    // not while the form is being built. The container must therefore outlive the picker.
    ProviderContainer* container = &m_container;
    auto* picker = new EmployeePickerField(
        *m_scheduler, [container] { return employeeNames(container->read(employeeRepositoryProvider)); },
        parent);
    picker->setObjectName(field);
    // The state receives the employee's full name as plain text, not an identifier, so two
    // employees with the same name cannot be told apart from the stored value.
    connect(picker, &EmployeePickerField::picked, this, [this, member](const QString& name) {
        if (m_controller)
            m_controller->mutate([member, name](ProjectCreateState state) {
                state.*member = name;
                return state;
            });
    });
    m_pickers.insert(field, picker);
    m_pickerFields.insert(field, member);
    return picker;
}

// Builds the whole step without a parent, so the caller must place it in a layout or own it
// otherwise. The card builders called below also fill page members such as m_owner, m_status and
// m_budget, which stay null until this has run.
QWidget* RealEstateProjectCreatePage::buildStep1()
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("projectCreateStep1"));
    auto* box = new QVBoxLayout(step);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(16);

    auto* general = new QWidget;
    auto* generalBox = new QVBoxLayout(general);
    generalBox->setContentsMargins(0, 0, 0, 0);
    generalBox->setSpacing(kSpacing);
    // Made first, so that Tab follows the reading order.
    QLineEdit* name = textField(QStringLiteral("name"), &ProjectCreateState::name, general);
    QLineEdit* reference
        = textField(QStringLiteral("internalReference"), &ProjectCreateState::internalReference, general);
    reference->setPlaceholderText(QStringLiteral("PROJ-2026-001"));
    generalBox->addWidget(
        new ColumnsGrid({ labelledField(QStringLiteral("Nom du projet *"), name, general),
                            labelledField(QStringLiteral("Référence interne"), reference, general),
                            labelledField(QStringLiteral("Type de projet"),
                                strictDropdown(QStringLiteral("projectType"), projectTypes(),
                                    &ProjectCreateState::projectType, {}, general),
                                general) },
            3, general));
    generalBox->addWidget(new ColumnsGrid(
        { labelledField(QStringLiteral("Adresse *"),
              textField(QStringLiteral("address"), &ProjectCreateState::address, general), general),
            labelledField(QStringLiteral("Ville"),
                strictDropdown(
                    QStringLiteral("city"), governorates(), &ProjectCreateState::city, {}, general),
                general),
            labelledField(QStringLiteral("Délégation"),
                textField(QStringLiteral("delegation"), &ProjectCreateState::delegation, general), general) },
        3, general));
    m_description = new QTextEdit(general);
    m_description->setObjectName(QStringLiteral("description"));
    // Pasted formatting is dropped at once, since the state keeps only the plain text. On the next
    // line Tab is set to leave the editor, so that keyboard users can reach the following field.
    m_description->setAcceptRichText(false);
    m_description->setTabChangesFocus(true);
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 3 + 16);
    auto* counter = new QLabel(QStringLiteral("0/%1").arg(kDescriptionLimit), general);
    counter->setAlignment(Qt::AlignRight);
    // QTextEdit has no signal for user edits alone: textChanged also fires when code sets the
    // text. The handler therefore has to cope with its own changes and with text coming from the
    // state.
    connect(m_description, &QTextEdit::textChanged, this, [this, counter] {
        QString text = m_description->toPlainText();
        if (text.size() > kDescriptionLimit) {
            text.truncate(kDescriptionLimit);
            // Setting the shortened text would fire textChanged again and re-enter this handler.
            // Signals stay blocked until the end of this branch, so the counter and state below
            // are updated once, from the cut text: a paste that makes 512 characters leaves 500
            // and shows "500/500". setPlainText also sends the cursor to the start, hence the move
            // to the end, even when the edit was in the middle.
            const QSignalBlocker blocker(m_description);
            m_description->setPlainText(text);
            m_description->moveCursor(QTextCursor::End);
        }
        counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kDescriptionLimit));
        // The comparison breaks the loop between editor and state: when the text was put here from
        // the state, both are equal already and no new change is raised.
        if (m_controller && m_controller->state().description != text)
            m_controller->mutate([text](ProjectCreateState state) {
                state.description = text;
                return state;
            });
    });
    auto* help = new QLabel(QStringLiteral("Décrivez brièvement le projet."), general);
    help->setWordWrap(true);
    auto* descriptionColumn = column(
        { labelledField(QStringLiteral("Description"), m_description, general), help, counter }, general);
    descriptionColumn->layout()->setSpacing(2);
    // The hash gives labels only and has no order of its own; the order in the box comes from the
    // list of codes passed to strictDropdown below.
    const QHash<QString, QString> currencies { { QStringLiteral("TND"),
                                                   QStringLiteral("TND - Dinar Tunisien") },
        { QStringLiteral("EUR"), QStringLiteral("EUR - Euro") },
        { QStringLiteral("USD"), QStringLiteral("USD - Dollar Américain") } };
    generalBox->addWidget(new project_create::FlexRow(
        { descriptionColumn,
            labelledField(QStringLiteral("Devise *"),
                strictDropdown(QStringLiteral("currency"),
                    { QStringLiteral("TND"), QStringLiteral("EUR"), QStringLiteral("USD") },
                    &ProjectCreateState::currency, currencies, general),
                general) },
        { 3, 1 }, general));
    box->addWidget(
        card(QStringLiteral("info"), QStringLiteral("Informations générales"), QString(), general, step));

    box->addWidget(
        new project_create::FlexRow({ buildResponsableCard(), buildPromoteurCard() }, { 1, 1 }, step));
    box->addWidget(new project_create::FlexRow(
        { buildDatesClesCard(), buildInfosComplementairesCard() }, { 1, 1 }, step));
    box->addWidget(buildLocationCard());
    box->addWidget(buildBudgetCard());
    // The stretch takes up spare height at the bottom, so the cards stay together at the top
    // instead of spreading out.
    box->addStretch(1);
    return step;
}

QWidget* RealEstateProjectCreatePage::buildResponsableCard()
{
    auto* content = new QWidget;
    EmployeePickerField* manager
        = employeeDropdown(QStringLiteral("manager"), &ProjectCreateState::manager, content);
    // A second handler on the same signal. Qt runs handlers in the order they were connected, so
    // the name is already stored by employeeDropdown's handler when the contact lookup starts. The
    // lookup is a coroutine and nobody waits for it here.
    connect(manager, &EmployeePickerField::picked, this,
        [this](const QString& name) { fireAndForget(autofillManagerContact(name)); });
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kSpacing);
    box->addWidget(new ColumnsGrid(
        { labelledField(QStringLiteral("Responsable projet *"), manager, content),
            labelledField(QStringLiteral("Fonction"),
                textField(QStringLiteral("managerRole"), &ProjectCreateState::managerRole, content),
                content) },
        2, content));
    box->addWidget(new ColumnsGrid(
        { labelledField(QStringLiteral("Email"),
              textField(QStringLiteral("managerEmail"), &ProjectCreateState::managerEmail, content), content),
            labelledField(QStringLiteral("Téléphone"),
                textField(QStringLiteral("managerPhone"), &ProjectCreateState::managerPhone, content),
                content) },
        2, content));
    box->addWidget(new ColumnsGrid({ labelledField(QStringLiteral("Directeur technique"),
                                         employeeDropdown(QStringLiteral("technicalDirector"),
                                             &ProjectCreateState::technicalDirector, content),
                                         content),
                                       labelledField(QStringLiteral("Commercial responsable"),
                                           employeeDropdown(QStringLiteral("commercialAgent"),
                                               &ProjectCreateState::commercialAgent, content),
                                           content) },
        2, content));
    return card(QStringLiteral("person_outline"), QStringLiteral("Responsable du projet"),
        QStringLiteral("Cette personne sera le contact principal du projet."), content, nullptr);
}

// The promoter is free text with suggestions: unlike the employee pickers, a name missing from the
// list can still be typed, and textField stores it as is.
QWidget* RealEstateProjectCreatePage::buildPromoteurCard()
{
    auto* content = new QWidget;
    m_owner = textField(QStringLiteral("ownerName"), &ProjectCreateState::ownerName, content);
    // The model starts empty and belongs to the page, so the suggestions can be replaced later
    // through m_promoters without touching the completer, which reads from it.
    m_promoters = new QStringListModel(this);
    auto* completer = new QCompleter(m_promoters, m_owner);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // The typed text may stand anywhere in the name, so "nord" finds "Résidences du Nord"; the
    // default would match the beginning only. Letter case is ignored by the setting above.
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    m_owner->setCompleter(completer);
    // The arrow lists every promoter when nothing is typed, else those containing the text.
    QAction* open
        = m_owner->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    // Typing opens the popup by itself, but a click on the arrow does not, so the prefix is set
    // and complete() called by hand. Text made only of spaces counts as empty, and an empty prefix
    // matches every entry. Other text is passed untrimmed, so a leading space takes part in the
    // match.
    connect(open, &QAction::triggered, this, [this, completer] {
        completer->setCompletionPrefix(m_owner->text().trimmed().isEmpty() ? QString() : m_owner->text());
        completer->complete();
    });
    // A chosen suggestion reaches the line edit through setText, which does not emit textEdited.
    // Without this handler the input would show the full name while the state kept only the
    // letters typed before it. The overload with the string is chosen because activated also
    // exists with a model index.
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& name) {
        if (m_controller)
            m_controller->mutate([name](ProjectCreateState state) {
                state.ownerName = name;
                return state;
            });
    });
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kSpacing);
    box->addWidget(new ColumnsGrid({ labelledField(QStringLiteral("Promoteur *"), m_owner, content),
                                       labelledField(QStringLiteral("Représentant"),
                                           textField(QStringLiteral("developerRepresentative"),
                                               &ProjectCreateState::developerRepresentative, content),
                                           content) },
        2, content));
    box->addWidget(new ColumnsGrid(
        { labelledField(QStringLiteral("Email"),
              textField(QStringLiteral("developerEmail"), &ProjectCreateState::developerEmail, content),
              content),
            labelledField(QStringLiteral("Téléphone"),
                textField(QStringLiteral("developerPhone"), &ProjectCreateState::developerPhone, content),
                content) },
        2, content));
    return card(QStringLiteral("domain"), QStringLiteral("Promoteur / Maître d'ouvrage"),
        QStringLiteral("Identifiez la société responsable du projet."), content, nullptr);
}

// The two buttons differ only in the state member they hand to pickDate. They get no text here, so
// the captions have to be set from the state.
QWidget* RealEstateProjectCreatePage::buildDatesClesCard()
{
    auto* content = new QWidget;
    m_startButton = new QPushButton(content);
    m_startButton->setObjectName(QStringLiteral("startDate"));
    connect(m_startButton, &QPushButton::clicked, this, [this] { pickDate(&ProjectCreateState::startDate); });
    m_endButton = new QPushButton(content);
    m_endButton->setObjectName(QStringLiteral("plannedEndDate"));
    connect(
        m_endButton, &QPushButton::clicked, this, [this] { pickDate(&ProjectCreateState::plannedEndDate); });
    m_dateOrder
        = new QLabel(QStringLiteral("La date de fin doit être postérieure à la date de début."), content);
    m_dateOrder->setWordWrap(true);
    setRole(m_dateOrder, Role::errorLine);
    // Hidden from the start, so that a form without dates shows neither an error about their order
    // nor a duration.
    m_dateOrder->hide();
    m_duration = new QLabel(content);
    m_duration->hide();
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kSpacing);
    box->addWidget(new ColumnsGrid({ m_startButton, m_endButton }, 2, content));
    box->addWidget(m_dateOrder);
    box->addWidget(m_duration);
    return card(QStringLiteral("calendar_today"), QStringLiteral("Dates clés"),
        QStringLiteral("Utilisées pour le planning et le suivi d'avancement."), content, nullptr);
}

QWidget* RealEstateProjectCreatePage::buildInfosComplementairesCard()
{
    auto* content = new QWidget;
    // Made by hand rather than by strictDropdown: it is reached through m_status, not the dropdown
    // maps, and its index is not cleared. The first entry, "En préparation", thus shows until
    // another is set.
    m_status = new QComboBox(content);
    m_status->setObjectName(QStringLiteral("status"));
    // A list of pairs, because the order is the order shown. The code goes into the item's data
    // and is what the state receives; the label can be reworded freely, the code cannot without
    // affecting stored values.
    const QList<std::pair<QString, QString>> statuses { { QStringLiteral("PLANNED"),
                                                            QStringLiteral("En préparation") },
        { QStringLiteral("IN_PROGRESS"), QStringLiteral("En cours") },
        { QStringLiteral("DELIVERED"), QStringLiteral("Livré") },
        { QStringLiteral("CLOSED"), QStringLiteral("Clôturé") } };
    for (const auto& [code, label] : statuses)
        m_status->addItem(label, code);
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        const QString code = m_status->itemData(index).toString();
        if (m_controller)
            m_controller->mutate([code](ProjectCreateState state) {
                state.status = code;
                return state;
            });
    });
    m_notes = new QTextEdit(content);
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setAcceptRichText(false);
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 16);
    // The same guard against echoes as for the description, but with no limit on length and so no
    // cutting or counter.
    connect(m_notes, &QTextEdit::textChanged, this, [this] {
        const QString text = m_notes->toPlainText();
        if (m_controller && m_controller->state().notes != text)
            m_controller->mutate([text](ProjectCreateState state) {
                state.notes = text;
                return state;
            });
    });
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kSpacing);
    box->addWidget(new ColumnsGrid({ labelledField(QStringLiteral("Statut"), m_status, content),
                                       labelledField(QStringLiteral("État actuel (chantier)"),
                                           strictDropdown(QStringLiteral("currentPhase"), sitePhases(),
                                               &ProjectCreateState::currentPhase, {}, content),
                                           content) },
        2, content));
    box->addWidget(labelledField(QStringLiteral("Notes"), m_notes, content));
    return card(QStringLiteral("description"), QStringLiteral("Informations complémentaires"),
        QStringLiteral("Facultatif — modifiable ultérieurement."), content, nullptr);
}

QWidget* RealEstateProjectCreatePage::buildLocationCard()
{
    auto* content = new QWidget;
    m_mapPreview = new PlaceholderProjectMapPreview(content);
    auto* select = m_mapSelect = new QPushButton(QStringLiteral("Sélectionner sur la carte"), content);
    connect(select, &QPushButton::clicked, this, &RealEstateProjectCreatePage::openMapPicker);
    QWidget* left = column({ m_mapPreview, select }, content);
    // Six decimals of a degree are about 0.11 m on the ground in latitude, fine enough to place a
    // building plot. Both inputs are optional numbers, so an empty coordinate is not confused with
    // 0.
    NumberField* latitude = decimalField(QStringLiteral("latitude"), QStringLiteral("Latitude"), 6, QString(),
        &ProjectCreateState::latitude, content);
    NumberField* longitude = decimalField(QStringLiteral("longitude"), QStringLiteral("Longitude"), 6,
        QString(), &ProjectCreateState::longitude, content);
    // South of the equator and west of Greenwich are negative degrees.
    for (NumberField* degrees : { latitude, longitude })
        degrees->amountInput()->setRule({ .decimals = 6, .allowNegative = true });
    QWidget* right = column({ latitude, longitude }, content);
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new project_create::FlexRow({ left, right }, { 1, 1 }, content));
    return card(QStringLiteral("home_work"), QStringLiteral("Localisation"), QString(), content, nullptr);
}

// The three amounts are typed and stored one by one through decimalField. The total is a label,
// not an input, so it has no entry in the field maps and must be derived from the amounts whenever
// they change.
QWidget* RealEstateProjectCreatePage::buildBudgetCard()
{
    auto* content = new QWidget;
    // The amounts show the chosen currency inside the field (set at each change of the state).
    const QString kCurrencySuffix = QStringLiteral("TND");
    m_budget = new QLabel(content);
    m_budget->setObjectName(QStringLiteral("projectCreateBudgetTotal"));
    m_budget->setAlignment(Qt::AlignRight);
    QFont bold = m_budget->font();
    bold.setBold(true);
    m_budget->setFont(bold);
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kSpacing);
    box->addWidget(new ColumnsGrid(
        { decimalField(QStringLiteral("plannedLandBudget"), QStringLiteral("Budget terrain"), 2,
              kCurrencySuffix, &ProjectCreateState::plannedLandBudget, content),
            decimalField(QStringLiteral("plannedConstructionBudget"),
                QStringLiteral("Coût de construction prévisionnel"), 2, kCurrencySuffix,
                &ProjectCreateState::plannedConstructionBudget, content),
            decimalField(QStringLiteral("plannedMiscBudget"), QStringLiteral("Frais divers prévisionnels"), 2,
                kCurrencySuffix, &ProjectCreateState::plannedMiscBudget, content) },
        3, content));
    box->addWidget(m_budget);
    return card(QStringLiteral("payments"), QStringLiteral("Budget prévisionnel"),
        QStringLiteral("Le budget total est calculé automatiquement à partir des 3 postes ci-dessous."),
        content, nullptr);
}

QWidget* RealEstateProjectCreatePage::buildStep1Sidebar()
{
    auto* cards = new QWidget;
    cards->setObjectName(QStringLiteral("projectCreateSidebar1"));
    auto* box = new QVBoxLayout(cards);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(16);
    m_previewCard = new PropertyPreviewCard(cards);
    m_budgetSummaryCard = new BudgetSummaryCard(cards);
    // The upload callbacks hold this guarded copy instead of the page; it turns null when the
    // controller is destroyed, and a late result from the file picker is then dropped. The copy is
    // taken now, while the step's other handlers read m_controller at each event, so the
    // controller must be set before the sidebar is built.
    QPointer<ProjectCreateController> controller = m_controller;
    m_uploadCard = new UploadDocumentsCard(
        *m_container.read(filePickerProvider),
        [controller](QList<PickedFile> files) {
            if (controller)
                controller->addStagedDocuments(files);
        },
        [controller](PickedFile file) {
            if (controller)
                controller->removeStagedDocument(file);
        },
        cards);
    box->addWidget(m_previewCard);
    box->addWidget(m_budgetSummaryCard);
    box->addWidget(m_uploadCard);
    box->addWidget(new ProjectCreateTipsCard(cards));
    return cards;
}

// Serves both dates of the step. The dialog opens on the stored day or, if none is set, on today
// according to m_clock, and is given the range from 1 January 2000 to 1 January 2100. The two
// dates are not compared here, so an end before the start is stored as picked.
void RealEstateProjectCreatePage::pickDate(std::optional<QDateTime> ProjectCreateState::*member)
{
    if (!m_controller)
        return;
    const std::optional<QDateTime> stored = m_controller->state().*member;
    pickDay(this,
        { .initial = stored ? stored->date() : m_clock->now().date(),
            .first = QDate(2000, 1, 1),
            .last = QDate(2100, 1, 1) },
        [this, member](QDate day) {
            // Checked again because the answer arrives in a callback, and the controller seen when
            // the dialog was opened may be gone by then.
            if (m_controller)
                m_controller->mutate([member, day](ProjectCreateState state) {
                    state.*member = dayStart(day);
                    return state;
                });
        });
}

void RealEstateProjectCreatePage::openMapPicker()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Sélection sur la carte"),
        QStringLiteral(
            "L'intégration d'une carte interactive n'est pas encore disponible. Vous pouvez saisir "
            "la latitude/longitude manuellement en attendant."),
        QMessageBox::NoButton, this);
    // The box is created with NoButton so that this is its only button; with none added, Qt would
    // supply its own OK. exec() then blocks this method until the message is closed, and the state
    // is left untouched.
    box.addButton(QStringLiteral("Compris"), QMessageBox::AcceptRole);
    box.exec();
}

// Looks up the picked manager by full name and fills in role and phone; the email is not filled.
// The name is taken by value, since the signal's string may be gone by the time the search resumes
// the coroutine.
QCoro::Task<> RealEstateProjectCreatePage::autofillManagerContact(QString name)
{
    if (name.trimmed().isEmpty())
        co_return;
    // The page can be closed while the search runs. After the await, self must be tested before
    // any member is touched, because m_controller itself belongs to the page that may have been
    // destroyed.
    QPointer<RealEstateProjectCreatePage> self = this;
    std::shared_ptr<EmployeeRepository> repository = m_container.read(employeeRepositoryProvider);
    // A failure goes to the handler of uncaught errors: nothing is shown, nothing changes.
    const PaginatedResponse<Employee> page = co_await repository->search(0, 200);
    if (!self || !m_controller)
        co_return;
    // The match is exact, including case, and the first one in the server's order wins if two
    // employees share a name. Someone outside the 200 fetched is not found, and the fields then
    // stay as they were.
    for (const Employee& employee : page.content) {
        if (employee.fullName() != name)
            continue;
        // Only a known value replaces the text in the input: for an employee with a position but
        // no phone number, the role is overwritten and whatever stands in the phone input remains.
        // The keys must match those used in buildResponsableCard, since value() returns a null
        // pointer for an unknown name.
        if (employee.position)
            m_buffers.value(QStringLiteral("managerRole"))->setText(*employee.position);
        if (employee.phoneNumber)
            m_buffers.value(QStringLiteral("managerPhone"))->setText(*employee.phoneNumber);
        const std::optional<QString> position = employee.position;
        const std::optional<QString> phone = employee.phoneNumber;
        // setText above does not trigger the handler from textField, so the state has to be told
        // separately. One mutate carries both values, which makes it a single change of the state
        // instead of two.
        m_controller->mutate([position, phone](const ProjectCreateState& state) {
            return state.copyWith({ .managerRole = position, .managerPhone = phone });
        });
        co_return;
    }
}

} // namespace zantiro
