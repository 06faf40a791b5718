/*
 * Builds the employee form on top of a GenericEditPage, which calls back into this page to make
 * the fields, assemble the record and save it. Text fields write each change into the edit page's
 * value map, while the type, hire date and active flag are kept in members; buildRecord joins the
 * two over a copy of the edited employee. Whether saving means an update or a creation depends on
 * m_id alone, which the adopt callback fills once a creation has given an id. The members must be
 * set before the edit page is made, because buildFields reads them, and the fields must exist
 * before showType and showEvent look them up.
 */
#include "features/payroll/presentation/pages/employee_form_page.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "features/payroll/presentation/pay_amount.h"

#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/payroll/presentation/controllers/employee_controller.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace zantiro {

namespace {

// A new employee's creation, the id the server gave it.
QCoro::Task<qint64> createEmployee(ProviderContainer* container, Employee record, IdempotencyKey key)
{
    QCoro::Task<Employee> pending
        = container->notifier(employeeControllerProvider)->create(std::move(record), std::move(key));
    // An answer without an id gives 0, as the task's result has no empty value.
    co_return (co_await pending).id.value_or(0);
}

// Returns no value when the text is accepted and the message to show otherwise. A name made only
// of blanks is refused, which matches buildRecord trimming it to nothing.
std::optional<QString> requiredValidator(const QString& value)
{
    if (value.trimmed().isEmpty())
        return QStringLiteral("Champ requis");
    return std::nullopt;
}

// A key missing from the map gives an empty string, not a failure: the default QVariant converts
// to one.
QString trimmedValue(const QVariantMap& values, const QString& key)
{
    return values.value(key).toString().trimmed();
}

// The keys that buildFields copies into the edit page's value map. Each one needs a field made by
// addField beforehand, since that loop uses the looked-up pointer without a check; buildRecord
// reads the same keys back.
const char* const kTextKeys[]
    = { "firstName", "lastName", "phoneNumber", "position", "department", "salary", "dailyRate" };

} // namespace

EmployeeFormPage::EmployeeFormPage(
    ProviderContainer& container, std::optional<Employee> employee, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_employee(std::move(employee))
{
    setObjectName(QStringLiteral("employeeFormPage"));
    m_type = m_employee ? m_employee->employeeType : QString::fromLatin1(EmployeeTypes::office);
    if (m_employee) {
        // An employee without a hire date leaves m_hireDate empty, so buildRecord sends none. Only
        // the day is kept: a stored time of day is dropped.
        if (m_employee->hireDate)
            m_hireDate = m_employee->hireDate->date();
        m_activeValue = m_employee->active;
        m_id = m_employee->id;
    }
    GenericEditPage<Employee>::Params params;
    params.title = m_employee ? QStringLiteral("Modifier l'employé") : QStringLiteral("Nouvel employé");
    params.fieldsBuilder = [this](QWidget* context, SetFieldValue set) { return buildFields(context, set); };
    params.toEntity = [this](const QVariantMap& values) { return buildRecord(values); };
    params.onSave = [this](Employee record, IdempotencyKey key) { return save(std::move(record), key); };
    // The id is read when the callback runs, not when the page is built. A record from buildRecord
    // has no id after a creation, so the adopted one is put in before asking whether the server
    // holds it.
    params.readBack = [this](Employee record) {
        record.id = m_id;
        return m_container.notifier(employeeControllerProvider)->holds(std::move(record));
    };
    // The test is on the id, not on m_employee: an employee passed in without an id is also
    // treated as a creation.
    if (!m_id) {
        // Kept in the user's unconfirmed writes, so they may run after the page is gone: the
        // container and the record only.
        params.create = [container = &m_container](Employee record, IdempotencyKey key) {
            return createEmployee(container, std::move(record), std::move(key));
        };
        // Looks for a record equal to the one sent. The id is cleared because the creation was
        // sent before any was given.
        params.findCreated = [container = &m_container](Employee record) {
            record.id.reset();
            return container->notifier(employeeControllerProvider)->findAsSent(std::move(record));
        };
        // From here on this form edits the stored employee: save takes its update branch, so a
        // further save does not create a second one. Unlike the two callbacks above, this one
        // captures the page.
        params.adopt = [this](qint64 id) { m_id = id; };
        params.writes = m_container.read(unconfirmedWritesProvider);
        params.creationTarget = QStringLiteral("payroll/employees/create");
    }
    // The callbacks must all be in place by now, as the params are moved into the edit page.
    m_edit = new GenericEditPage<Employee>(std::move(params), this);
    // Its pairs of fields side by side are made before their row: Tab reads them as placed.
    tabInReadingOrder(m_edit);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_edit);
}

EmployeeFormPage::~EmployeeFormPage() = default;

// Typing starts with the first name.
void EmployeeFormPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again when the page is hidden and shown, so the flag keeps a later one from
    // taking the focus away from the field the user was in.
    if (m_focusedOnce)
        return;
    m_focusedOnce = true;
    m_fields.value(QStringLiteral("firstName"))->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Makes the input widgets in display order and registers the text fields in m_fields under their
// keys. For a new employee an empty Employee stands behind the fields, so the same code serves
// both cases.
QList<QWidget*> EmployeeFormPage::buildFields(QWidget* context, const SetFieldValue& set)
{
    const Employee shown = m_employee.value_or(Employee {});
    const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
    QList<QWidget*> fields;

    auto* typeBox = new QWidget(context);
    auto* typeColumn = new QVBoxLayout(typeBox);
    typeColumn->setContentsMargins(0, 0, 0, 0);
    typeColumn->setSpacing(4);
    auto* typeLabel = new QLabel(QStringLiteral("Type d'employé"), typeBox);
    setRole(typeLabel, Role::fieldLabel);
    m_typeCombo = new QComboBox(typeBox);
    m_typeCombo->setObjectName(QStringLiteral("employee_form_type"));
    for (const EmployeeTypeOption& option : employeeTypeOptions()) {
        // The code travels as item data beside the label, so the selection and the save work on
        // codes and never on the shown text. The item just added is at count minus one, which is
        // the index to select when it matches.
        m_typeCombo->addItem(option.label, option.code);
        if (option.code == m_type)
            m_typeCombo->setCurrentIndex(m_typeCombo->count() - 1);
    }
    // A type the picker does not offer stays the employee's until another is chosen.
    if (m_typeCombo->findData(m_type) < 0) {
        m_typeCombo->addItem(employeeTypeLabel(m_type), m_type);
        m_typeCombo->setCurrentIndex(m_typeCombo->count() - 1);
    }
    typeLabel->setBuddy(m_typeCombo);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // preselecting an item above cannot call showType while the salary and rate fields are still
    // missing.
    connect(m_typeCombo, &QComboBox::activated, this, [this](int index) {
        m_type = m_typeCombo->itemData(index).toString();
        showType();
    });
    typeColumn->addWidget(typeLabel);
    typeColumn->addWidget(m_typeCombo);
    fields << typeBox;

    CustomFormTextFieldForm* first
        = addField(QStringLiteral("firstName"), QStringLiteral("Prénom"), shown.firstName, set, context);
    CustomFormTextFieldForm* last
        = addField(QStringLiteral("lastName"), QStringLiteral("Nom"), shown.lastName, set, context);
    fields << pair(first, last, context);
    CustomFormTextFieldForm* phone = addField(
        QStringLiteral("phoneNumber"), QStringLiteral("Téléphone"), text(shown.phoneNumber), set, context);
    phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    fields << phone;
    fields << pair(
        addField(QStringLiteral("position"), QStringLiteral("Poste"), text(shown.position), set, context),
        addField(QStringLiteral("department"), QStringLiteral("Département"), text(shown.department), set,
            context),
        context);
    // A new employee gets an empty salary field instead of the entity's default figure; an edited
    // one shows its stored salary, even when that is zero. The daily rate is optional, so its
    // absence shows as empty in both cases.
    const QString salary = m_employee ? fixedDecimals(shown.salary, 3) : QString();
    const QString rate = shown.dailyRate ? fixedDecimals(*shown.dailyRate, 3) : QString();
    fields << pair(addField(QStringLiteral("salary"), QStringLiteral("Salaire mensuel (TND)"), salary, set,
                       context, true),
        addField(
            QStringLiteral("dailyRate"), QStringLiteral("Tarif journalier (TND)"), rate, set, context, true),
        context);

    m_hireButton = new QPushButton(context);
    m_hireButton->setObjectName(QStringLiteral("employee_form_hire_date"));
    m_hireButton->setIcon(MaterialIcons::icon(QStringLiteral("calendar_today"), AppTheme::colors().primary));
    m_hireButton->setProperty("variant", QStringLiteral("outlined"));
    m_hireButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(m_hireButton, &QPushButton::clicked, this, &EmployeeFormPage::openHireDatePicker);
    fields << m_hireButton;

    m_active = new QCheckBox(QStringLiteral("Actif"), context);
    m_active->setObjectName(QStringLiteral("employee_form_active"));
    m_active->setChecked(m_activeValue);
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_activeValue = on; });
    fields << m_active;

    // Puts the starting texts into the value map, so a field the user never touches still reaches
    // buildRecord with its shown value. Without this, that would rest on setText reporting a
    // change.
    for (const char* key : kTextKeys)
        set(QString::fromLatin1(key), m_fields.value(QString::fromLatin1(key))->text());
    // These two calls come last because they need what was built above: the button for the date
    // text, and both pay fields for the label and visibility.
    setHireDate(m_hireDate);
    showType();
    return fields;
}

// Creates one text field, fills it and registers it under its key. Amount fields get the payroll
// input rule and validator, the two names must not be blank, and the remaining fields have no
// validator.
CustomFormTextFieldForm* EmployeeFormPage::addField(const QString& key, const QString& label,
    const QString& text, const SetFieldValue& set, QWidget* parent, bool amount)
{
    // Both the setter and the key are captured by copy, because the field keeps this callback long
    // after the references passed in have ended.
    const auto write = [set, key](const QString& value) { set(key, value); };
    CustomFormTextFieldForm::Params params { .label = label, .onSaved = write, .onChanged = write };
    if (amount) {
        params.keyboardType = FieldKeyboard::decimal;
        params.amount = payroll_ui::payRule();
        params.textAlign = Qt::AlignRight;
        params.validator = payroll_ui::payProblem;
    } else if (key == QLatin1String("firstName") || key == QLatin1String("lastName")) {
        params.validator = requiredValidator;
    }
    auto* field = new CustomFormTextFieldForm(std::move(params), parent);
    field->setObjectName(QStringLiteral("employee_field_") + key);
    field->setText(text);
    m_fields.insert(key, field);
    return field;
}

// Puts two fields in one row with equal stretch, aligned at the top so that a taller one does not
// shift its neighbour. The row becomes their parent and deletes them with itself.
QWidget* EmployeeFormPage::pair(QWidget* first, QWidget* second, QWidget* parent)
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

// A site worker is paid by the day, a salary optional; the rate typed stays for the save.
void EmployeeFormPage::showType()
{
    const bool site = m_type == QLatin1String(EmployeeTypes::siteWorker);
    m_fields.value(QStringLiteral("salary"))
        ->setLabel(site ? QStringLiteral("Salaire (facultatif)") : QStringLiteral("Salaire mensuel (TND)"));
    m_fields.value(QStringLiteral("dailyRate"))->setVisible(site);
}

void EmployeeFormPage::setHireDate(std::optional<QDate> date)
{
    m_hireDate = date;
    // Callers may set a date before buildFields has made the button. The date is kept in the
    // member, and buildFields writes the text when it calls this method at its end.
    if (!m_hireButton)
        return;
    m_hireButton->setText(date
            ? QStringLiteral("Embauché le : ") + date->toString(QStringLiteral("yyyy-MM-dd"))
            : QStringLiteral("Date d'embauche"));
}

void EmployeeFormPage::openHireDatePicker()
{
    // The page can be closed while the picker is open, so the answer goes through a guarded
    // pointer and is dropped when the page is gone.
    QPointer<EmployeeFormPage> self = this;
    pickDay(this, { m_hireDate.value_or(QDate::currentDate()), QDate(1980, 1, 1), QDate(2100, 1, 1) },
        [self](QDate picked) {
            if (self)
                self->setHireDate(picked);
        });
}

Employee EmployeeFormPage::buildRecord(const QVariantMap& values) const
{
    // Start from the edited employee, so what the form does not show goes back unchanged.
    Employee record = m_employee.value_or(Employee {});
    record.firstName = trimmedValue(values, QStringLiteral("firstName"));
    record.lastName = trimmedValue(values, QStringLiteral("lastName"));
    // A cleared optional text is sent as an empty string, not as an absent value.
    record.phoneNumber = trimmedValue(values, QStringLiteral("phoneNumber"));
    record.position = trimmedValue(values, QStringLiteral("position"));
    record.department = trimmedValue(values, QStringLiteral("department"));
    record.employeeType = m_type;
    // Where payOf gives no amount, the salary falls back to 0.0, since the field is not optional.
    // The daily rate keeps the difference: no amount there stays absent. It is taken for any type,
    // even while showType hides its field.
    record.salary = payroll_ui::payOf(values.value(QStringLiteral("salary")).toString()).value_or(0.0);
    record.dailyRate = payroll_ui::payOf(values.value(QStringLiteral("dailyRate")).toString());
    // The entity holds a date and time, so the day goes back as midnight in local time. A form
    // without a date clears whatever the copied employee had.
    if (m_hireDate)
        record.hireDate = QDateTime(*m_hireDate, QTime(0, 0));
    else
        record.hireDate.reset();
    record.active = m_activeValue;
    return record;
}

// Chooses by m_id at the time of the call, so a form whose creation was adopted updates that
// employee. The id returned by a creation is not stored here; m_id changes through adopt.
QCoro::Task<> EmployeeFormPage::save(Employee record, IdempotencyKey key)
{
    EmployeeController* controller = m_container.notifier(employeeControllerProvider);
    if (m_id) {
        QCoro::Task<Employee> pending = controller->update(*m_id, std::move(record), std::move(key));
        co_await pending;
    } else {
        QCoro::Task<qint64> pending = createEmployee(&m_container, std::move(record), std::move(key));
        co_await pending;
    }
}

} // namespace zantiro
