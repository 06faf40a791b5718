/*
 * Shows the employee list with a type filter, row actions and, depending on the user's rights, the
 * payroll dashboard and the editing actions. Three subscriptions drive it: the user decides what
 * is offered, the controller's state decides whether a list is shown and builds it anew, and the
 * reload trigger changes the list's reload key. The list's whole configuration comes from
 * params(), which reads the current user, filter and reload counters, so a change to one of these
 * is stored first and the params rebuilt after. Forms and the dashboard are pushed on the nearest
 * navigator, while the detail page is opened by route.
 */
#include "features/payroll/presentation/pages/employee_page.h"
#include "features/payroll/presentation/pay_amount.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/app_context/public/providers.h"
#include "features/payroll/data/models/employee_model.h"
#include "features/payroll/presentation/controllers/employee_controller.h"
#include "features/payroll/presentation/pages/employee_form_page.h"
#include "features/payroll/presentation/pages/payroll_dashboard_page.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <utility>

namespace zantiro {

using payroll_ui::leftToRight;

namespace {

// A text of blanks only also shows as a dash; any other text is returned as stored, untrimmed.
QString orDash(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty() ? *text : QStringLiteral("-");
}

// Search covers the full name, position and department. The spaces between them keep the end of
// one from joining the start of the next, so "Ali" and "Chef" do not match as "AliChef".
QString searchText(const Employee& e)
{
    return e.fullName() + QLatin1Char(' ') + e.position.value_or(QString()) + QLatin1Char(' ')
        + e.department.value_or(QString());
}

// When the widget has no navigator around it, nothing opens and the page is deleted with its
// owning pointer.
void pushPage(QWidget* from, std::unique_ptr<QWidget> page)
{
    if (Navigator* navigator = Navigator::of(from))
        navigator->push(std::move(page));
}

} // namespace

EmployeePage::EmployeePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(employeeControllerProvider))
{
    setObjectName(QStringLiteral("employeePage"));
    // The stack must exist before the subscriptions below, because showControllerState uses it and
    // builds the list inside it.
    m_stack = new ControllerListStack(
        QStringLiteral("employee"),
        [this] {
            if (m_controller)
                fireAndForget(m_controller->loadPage());
        },
        this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stack);

    // While the user is not known, nothing is granted.
    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) {
            // Rights may change while the list is open, for instance when the user becomes known
            // after loading, so the params are rebuilt to add or withdraw the actions. Without a
            // list yet, only m_user changes and buildList picks it up later.
            m_user = user.valueOr(CurrentUser::empty());
            rebuildParams();
        },
        true);
    m_triggerSubscription = m_container.listen(employeeReloadTriggerProvider, [this](int) {
        // Only the key is replaced here, so the filter bar, chip and header button stay as they
        // are. The sum must be the same one params() uses, or the next rebuild would change the
        // key without cause.
        if (m_list)
            m_list->setReloadKey(m_localReload + m_container.read(employeeReloadTriggerProvider));
    });
    m_controllerSubscription = m_container.listen(
        employeeControllerProvider, [this](const EmployeeController::State&) { showControllerState(); },
        true);
}

EmployeePage::~EmployeePage() = default;

// Each page the controller publishes builds the list anew: page 0, no search; the type stays.
void EmployeePage::showControllerState()
{
    // When the stack does not show a list, the pointer is cleared so that user changes and reload
    // triggers skip it. The next list is built with the params of that moment, so nothing missed
    // in between is lost.
    if (m_stack->follow(m_container.read(employeeControllerProvider)))
        buildList();
    else
        m_list = nullptr;
}

void EmployeePage::buildList()
{
    m_list = new GenericListPage<Employee>(params(), m_stack);
    m_list->setObjectName(QStringLiteral("employee_list"));
    m_stack->setList(m_list);
}

// Replaces the whole configuration of the current list, including newly made filter and header
// widgets. Does nothing while there is no list.
void EmployeePage::rebuildParams()
{
    if (m_list)
        m_list->setParams(params());
}

// Collects everything the list needs from the page's present state. It makes new widgets at each
// call, so it is meant to be called once per list built or updated, not to look up a single
// setting.
GenericListPage<Employee>::Params EmployeePage::params()
{
    // The callbacks below take copies of these values. The guarded pointer lets a fetch notice
    // that the controller is gone, and the copied type keeps the filter matched to the chip and
    // combo made in the same call.
    QPointer<EmployeeController> controller = m_controller;
    const std::optional<QString> type = m_type;
    const bool manage = canManage();

    GenericListPage<Employee>::Params p;
    p.title = QStringLiteral("Personnel & paie");
    p.subtitle = QStringLiteral("Personnel bureau et employés chantier");
    if (canViewPayroll()) {
        QToolButton* dashboard
            = iconToolButton(MaterialIcons::icon(QStringLiteral("bar_chart"), AppTheme::colors().primary),
                QStringLiteral("Tableau de bord paie"), QStringLiteral("employee_payroll_dashboard"), this);
        connect(dashboard, &QToolButton::clicked, this, &EmployeePage::openDashboard);
        p.headerActions = { dashboard };
    }
    p.inlineFilters = typeFilterBar();
    p.filterChips = typeChips();
    p.hasActiveFilters = type.has_value();
    p.fetchPage = [controller](int page, int size) -> QCoro::Task<GenericListPage<Employee>::Page> {
        // Without a controller the fetch ends with an empty page instead of reaching a deleted
        // object.
        if (!controller)
            co_return GenericListPage<Employee>::Page {};
        co_return co_await controller->fetchPage(page, size);
    };
    // Titles, priorities and the cells from rowCells are matched by position: five of each, in the
    // same order. A column added or moved in one must be changed in all three.
    p.columns = { QStringLiteral("Nom"), QStringLiteral("Poste"), QStringLiteral("Type"),
        QStringLiteral("Téléphone"), QStringLiteral("Actif") };
    p.columnPriorities = { GenericListColumnPriority::essential, GenericListColumnPriority::secondary,
        GenericListColumnPriority::essential, GenericListColumnPriority::secondary,
        GenericListColumnPriority::secondary };
    p.rowCells = [](const Employee& e) {
        return QList<GenericListCell> {
            e.fullName(),
            orDash(e.position),
            e.typeLabel(),
            e.phoneNumber && !e.phoneNumber->trimmed().isEmpty() ? leftToRight(*e.phoneNumber)
                                                                 : QStringLiteral("-"),
            e.active ? QStringLiteral("Oui") : QStringLiteral("Non"),
        };
    };
    p.searchTextOf = &searchText;
    // The type is not passed to fetchPage; rows are compared by type code after they are fetched.
    // With no type chosen no filter is set and all rows pass.
    if (type)
        p.clientFilter = [type](const Employee& e) { return e.employeeType == *type; };
    // Without the manage right these callbacks stay unset, and rowActions likewise leaves out its
    // edit and delete buttons. Both places must follow the same right.
    if (manage) {
        p.onAdd = [this] { openForm(std::nullopt); };
        p.onEdit = [this](const Employee& e) { openForm(e); };
        p.onDelete = [this](const Employee& e) { askDelete(e); };
    }
    // The sum moves when either counter does: with a local count of 2 and a trigger of 5 the key
    // is 7, and choosing a type makes it 8.
    p.reloadKey = m_localReload + m_container.read(employeeReloadTriggerProvider);
    p.rowActionsBuilder = [this](QWidget* parent, const Employee& e) { return rowActions(parent, e); };
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

// Builds the filter bar with the current type already selected, as a new bar is made for each set
// of params and would otherwise fall back to the first entry.
QWidget* EmployeePage::typeFilterBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("employee_type_filter"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* label = new QLabel(QStringLiteral("Type"), bar);
    auto* combo = new QComboBox(bar);
    combo->setObjectName(QStringLiteral("employee_type_combo"));
    combo->setFixedWidth(200);
    combo->setAccessibleName(QStringLiteral("Type"));
    // This entry carries no item data, so its code reads back as an invalid QVariant, which the
    // handler below turns into no filter.
    combo->addItem(QStringLiteral("Tous"));
    for (const EmployeeTypeOption& option : employeeTypeOptions()) {
        combo->addItem(option.label, option.code);
        if (m_type == option.code)
            combo->setCurrentIndex(combo->count() - 1);
    }
    label->setBuddy(combo);
    QPointer<EmployeePage> self = this;
    connect(combo, &QComboBox::activated, this, [self, combo](int index) {
        if (!self)
            return;
        // The code is copied out of the combo before setTypeFilter, which rebuilds the params and
        // with them a new bar to take this one's place.
        const QVariant code = combo->itemData(index);
        self->setTypeFilter(code.isValid() ? std::optional<QString>(code.toString()) : std::nullopt);
    });
    row->addWidget(label);
    row->addWidget(combo);
    row->addStretch(1);
    return bar;
}

// Gives one chip naming the chosen type, or an empty list when there is no filter. Its close
// button clears the filter the same way as the combo's first entry.
QList<QWidget*> EmployeePage::typeChips()
{
    if (!m_type)
        return {};
    auto* chip = new QFrame(this);
    chip->setObjectName(QStringLiteral("employee_type_chip"));
    setRole(chip, Role::chip);
    setBordered(chip, true);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 4, 2);
    row->setSpacing(6);
    auto* text = new QLabel(employeeTypeLabel(*m_type), chip);
    text->setObjectName(QStringLiteral("employee_type_chip_text"));
    QToolButton* remove = iconToolButton(
        AppIcon::close, QStringLiteral("Effacer"), QStringLiteral("employee_type_chip_delete"), chip, 14);
    QPointer<EmployeePage> self = this;
    connect(remove, &QToolButton::clicked, this, [self] {
        if (self)
            self->setTypeFilter(std::nullopt);
    });
    row->addWidget(text);
    row->addWidget(remove);
    return { chip };
}

// Builds the buttons of one row. The handlers hold a copy of the employee, since the reference may
// end before a click, and are tied to the box, so they disappear with the row.
QWidget* EmployeePage::rowActions(QWidget* parent, const Employee& employee)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("employee_row_actions"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QPointer<EmployeePage> self = this;
    QToolButton* open
        = iconToolButton(MaterialIcons::icon(QStringLiteral("open_in_new"), AppTheme::colors().primary),
            QStringLiteral("Ouvrir (avances / paies)"), QStringLiteral("employee_open"), box);
    connect(open, &QToolButton::clicked, box, [self, employee] {
        if (self)
            self->openDetail(employee);
    });
    row->addWidget(open);
    // The right is read when the row is built, so a change of user shows only once the list builds
    // its rows again.
    if (canManage()) {
        QToolButton* edit
            = iconToolButton(AppIcon::edit, QStringLiteral("Modifier"), QStringLiteral("employee_edit"), box);
        connect(edit, &QToolButton::clicked, box, [self, employee] {
            if (self)
                self->openForm(employee);
        });
        QToolButton* remove = iconToolButton(AppIcons::icon(AppIcon::remove, AppTheme::colors().error),
            QStringLiteral("Supprimer"), QStringLiteral("employee_delete"), box);
        connect(remove, &QToolButton::clicked, box, [self, employee] {
            if (self)
                self->askDelete(employee);
        });
        row->addWidget(edit);
        row->addWidget(remove);
    }
    return box;
}

void EmployeePage::setTypeFilter(std::optional<QString> type)
{
    m_type = std::move(type);
    // The counter must go up before the rebuild, because params() reads it for the reload key;
    // afterwards the list would still get the old key with the new filter.
    ++m_localReload;
    rebuildParams();
}

void EmployeePage::openForm(const std::optional<Employee>& employee)
{
    pushPage(this, std::make_unique<EmployeeFormPage>(m_container, employee));
}

// Sends the full employee as JSON along with the name, so the route's arguments hold plain values.
// The id is left out when there is none, rather than sent as an empty entry.
void EmployeePage::openDetail(const Employee& employee)
{
    QVariantMap arguments;
    if (employee.id)
        arguments.insert(QStringLiteral("id"), *employee.id);
    arguments.insert(QStringLiteral("name"), employee.fullName());
    arguments.insert(QStringLiteral("employee"), EmployeeModel::toJson(employee));
    m_container.read(navServiceProvider)->pushRoute(QString::fromLatin1(kDetailRoute), arguments);
}

void EmployeePage::openDashboard() { pushPage(this, std::make_unique<PayrollDashboardPage>(m_container)); }

void EmployeePage::askDelete(const Employee& employee)
{
    // An employee the server has given no id cannot be deleted there, so no question is asked.
    if (!employee.id)
        return;
    // The id is copied because the answer comes later, when the employee reference may no longer
    // be valid.
    const qint64 id = *employee.id;
    Confirmation question;
    question.title = QStringLiteral("Confirmation");
    question.text = QStringLiteral("Supprimer \"%1\" ?").arg(employee.fullName());
    question.confirmLabel = QStringLiteral("Supprimer");
    question.objectName = QStringLiteral("employee_delete_dialog");
    question.destructive = true;
    QPointer<EmployeeController> controller = m_controller;
    askConfirmation(this, question, [this, controller, id] {
        // The controller may have gone while the question was open; the confirmation then has no
        // effect.
        if (!controller)
            return;
        startTask(this, controller->deleteItem(id), [this](const WriteResult<void>& result) {
            // Only an outcome other than saved is reported, worded from the result, with the given
            // sentence for a deletion that could not be confirmed. A saved deletion shows no
            // message here.
            if (!result.isSaved())
                SnackbarUtil::showError(
                    this, writeFailureWords(result, QStringLiteral("La suppression n'est pas confirmée")));
        });
    });
}

} // namespace zantiro
