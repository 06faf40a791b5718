/*
 * Lets the user pick a project and shows two paged lists for it, stock allocations and service
 * expenses, under two tabs. The project list comes from a provider and fills the picker; a choice
 * is passed to both list controllers before the lists are built, because their pages are fetched
 * through those controllers. Until the first choice there are no lists, just an invitation. After
 * a visit to an add form, a shared counter is raised, and the page's listener passes its new value
 * to both lists as their reload key.
 */
#include "features/real_estate/presentation/site/real_estate_site_page.h"

#include "common/dates/day_text.h"
#include "common/money/money3.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/joined_fields.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/data/real_estate_site_cost_models.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/site/service_expense_form_page.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"
#include "features/real_estate/public/real_estate_project.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

#include <stdexcept>

namespace zantiro {

using namespace real_estate_ui;

// Only a change of this number matters, not its value. It is shared through the container, so a
// change made elsewhere reaches this page too.
const StateProvider<int> realEstateSiteReloadTriggerProvider(userScoped, [](Ref&) { return 0; });

RealEstateSitePage::RealEstateSitePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("realEstateSitePage"));
    auto* header = new EntityHeader(QStringLiteral("Chantier"),
        QStringLiteral("Affectations de stock et prestations de services par projet"), {});

    m_loading = new QProgressBar;
    // An empty range turns the bar into a moving busy indicator without a percentage.
    m_loading->setRange(0, 0);
    m_loading->setMaximumHeight(3);
    m_loading->setTextVisible(false);
    m_projectsError = new QLabel;
    m_projectsError->setObjectName(QStringLiteral("projectsError"));
    m_projectsError->setWordWrap(true);
    setInk(m_projectsError, kRed);
    auto* pickerLabel = new QLabel(QStringLiteral("Projet"));
    m_picker = new QComboBox;
    m_picker->setObjectName(QStringLiteral("projectPicker"));
    m_picker->setAccessibleName(QStringLiteral("Projet"));
    m_picker->setFixedWidth(360);
    // Without a choice yet, the menu laid over the box came out cut short with scroll arrows: a
    // plain list below it shows every choice.
    setRole(m_picker, Role::plainChoices);
    m_picker->setPlaceholderText(QStringLiteral("Projet"));
    pickerLabel->setBuddy(m_picker);
    auto* pickerRow = new QHBoxLayout;
    pickerRow->addWidget(pickerLabel);
    pickerRow->addWidget(m_picker);
    pickerRow->addStretch(1);
    // activated is emitted for a choice by the user and not for setCurrentIndex, so the index set
    // inside selectProject doesn't call back into it.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_picker->itemData(index);
        if (id.isValid())
            selectProject(id.toLongLong());
    });

    m_tabBar = new QTabBar;
    m_tabBar->setObjectName(QStringLiteral("siteTabs"));
    m_tabBar->addTab(QStringLiteral("Affectations stock"));
    m_tabBar->addTab(QStringLiteral("Prestations de services"));
    m_tabBar->setExpanding(false);
    setRole(m_tabBar, Role::lineTabs);
    // Stays hidden until rebuildLists has two lists to switch between.
    m_tabBar->hide();
    m_views = new QStackedWidget;
    m_invitation = new QLabel(QStringLiteral("Sélectionnez un projet pour afficher son chantier."));
    m_invitation->setObjectName(QStringLiteral("invitation"));
    m_invitation->setAlignment(Qt::AlignCenter);
    m_invitation->setWordWrap(true);
    setRole(m_invitation, Role::muted);
    m_views->addWidget(m_invitation);
    // Both lists are missing until a project is chosen, hence the check. Index 0 is the
    // allocations and any other index the expenses, following the order of the addTab calls.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (m_allocations && m_expenses)
            m_views->setCurrentWidget(index == 0 ? static_cast<QWidget*>(m_allocations) : m_expenses);
    });

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 8, 20, 0);
    body->addWidget(m_loading);
    body->addWidget(m_projectsError);
    body->addLayout(pickerRow);
    body->addWidget(m_tabBar);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(header);
    column->addLayout(body);
    column->addWidget(m_views, 1);

    // The callback ignores the value it is given and showProjects reads the provider again. It
    // uses this page, so the subscription must not outlive it.
    m_projects = std::make_unique<ProviderSubscription>(m_container.listen(
        realEstateProjectControllerProvider, [this](const auto&) { showProjects(); }, true));
    // Before the first choice there is nothing to reload, and the new value isn't lost: lists
    // built later read the current one in their parameters.
    m_trigger = std::make_unique<ProviderSubscription>(
        m_container.listen(realEstateSiteReloadTriggerProvider, [this](int key) {
            if (m_allocations)
                m_allocations->setReloadKey(key);
            if (m_expenses)
                m_expenses->setReloadKey(key);
        }));
}

RealEstateSitePage::~RealEstateSitePage() = default;

void RealEstateSitePage::showProjects()
{
    const auto state = m_container.read(realEstateProjectControllerProvider);
    m_loading->setVisible(state.isLoading());
    m_projectsError->setVisible(state.hasError());
    // The picker is offered only when the projects are neither loading nor in error.
    m_picker->setVisible(!state.isLoading() && !state.hasError());
    if (state.hasError()) {
        m_projectsError->setText(QStringLiteral("Erreur de chargement des projets : ")
            + SnackbarUtil::extractMessage(state.error()));
        return;
    }
    // Leaves the entries in place during a reload; they are replaced once the new list is there.
    if (state.isLoading() || !state.value())
        return;
    // Clearing and refilling changes the current index several times; the blocker keeps these
    // steps from being signalled as choices.
    const QSignalBlocker quiet(m_picker);
    m_picker->clear();
    // A project without an id is skipped, since the id is what a choice is recognised by.
    for (const RealEstateProject& project : state.value()->content)
        if (project.id)
            m_picker->addItem(shownField(project.name), QVariant::fromValue(*project.id));
    // The choice is found again by id because its position may differ in the new list. With no
    // choice, or when the project isn't in the list, the index is -1 and the placeholder shows.
    m_picker->setCurrentIndex(m_projectId ? m_picker->findData(QVariant::fromValue(*m_projectId)) : -1);
}

void RealEstateSitePage::selectProject(qint64 projectId)
{
    // Compared before the member is overwritten. An empty m_projectId differs from any id, so the
    // first choice counts as a change; choosing the same project again keeps the lists and their
    // pages.
    const bool changed = m_projectId != projectId;
    m_projectId = projectId;
    m_picker->setCurrentIndex(m_picker->findData(QVariant::fromValue(projectId)));
    // Both controllers must know the project before rebuildLists runs, or the new lists could
    // fetch rows of the former one.
    m_container.notifier(realEstateStockAllocationControllerProvider)->setProject(projectId);
    m_container.notifier(realEstateServiceExpenseControllerProvider)->setProject(projectId);
    if (changed)
        rebuildLists();
}

// New lists for a new project: each starts from its first page.
void RealEstateSitePage::rebuildLists()
{
    // Remembers the open tab across projects: someone reading the expenses stays on the expenses.
    // The first build starts on tab 0.
    const int tab = m_allocations ? m_tabBar->currentIndex() : 0;
    for (QWidget* old : { static_cast<QWidget*>(m_allocations), static_cast<QWidget*>(m_expenses) })
        if (old) {
            // removeWidget takes the list out of the stack without deleting it. deleteLater does
            // that from the event loop, after any code of the old list still running has returned.
            m_views->removeWidget(old);
            old->deleteLater();
        }
    m_allocations = new GenericListPage<RealEstateStockAllocation>(allocationParams());
    m_allocations->setObjectName(QStringLiteral("allocationsList"));
    m_expenses = new GenericListPage<RealEstateProjectServiceExpense>(expenseParams());
    m_expenses->setObjectName(QStringLiteral("expensesList"));
    m_views->addWidget(m_allocations);
    m_views->addWidget(m_expenses);
    m_tabBar->show();
    m_tabBar->setCurrentIndex(tab);
    // Needed besides setCurrentIndex, which signals only a real change: when tab 1 was open and
    // stays open, currentChanged is silent and the stack would not move to the new expenses list.
    m_views->setCurrentWidget(tab == 0 ? static_cast<QWidget*>(m_allocations) : m_expenses);
}

GenericListPage<RealEstateStockAllocation>::Params RealEstateSitePage::allocationParams() const
{
    // The list's callbacks can run after the controller is destroyed. The QPointer then reads as
    // null, and the fetch throws instead of using a dead object.
    QPointer<RealEstateStockAllocationController> controller
        = m_container.notifier(realEstateStockAllocationControllerProvider);
    // Points to const because this method is const, hence the const_cast in onAdd, where the page
    // is to be changed.
    QPointer<const RealEstateSitePage> self = this;
    GenericListPage<RealEstateStockAllocation>::Params p;
    p.title = QStringLiteral("Affectations stock chantier");
    p.subtitle = QStringLiteral(
        "Matériaux envoyés du dépôt vers ce chantier — cliquez une ligne pour voir le détail.");
    p.fetchPage = [controller](int page, int size) {
        if (!controller)
            throw std::logic_error("the stock allocation holder is gone");
        return controller->fetchPage(page, size);
    };
    // Columns, the cells in rowCells and columnPriorities are matched by position: a column added
    // or moved here must be added or moved in all three.
    p.columns = { QStringLiteral("Date"), QStringLiteral("Dépôt source"), QStringLiteral("Responsable"),
        QStringLiteral("Nb matériaux"), QStringLiteral("Coût total") };
    p.rowCells = [](const RealEstateStockAllocation& a) {
        // A name made only of spaces is trimmed to nothing and shows "-", like a missing one.
        const QString responsible = a.responsible.value_or(QString()).trimmed();
        return QList<GenericListCell> { a.allocationDate ? DayText::slashed(*a.allocationDate)
                                                         : QStringLiteral("-"),
            a.sourceWarehouseLabel(), responsible.isEmpty() ? QStringLiteral("-") : responsible,
            QString::number(a.lines.size()), moneyTnd(a.totalCost()) };
    };
    // The cost stays in view on a medium width; the person in charge goes first.
    p.columnPriorities = { GenericListColumnPriority::essential, GenericListColumnPriority::essential,
        GenericListColumnPriority::expandedOnly, GenericListColumnPriority::secondary,
        GenericListColumnPriority::essential };
    // The search looks at the person in charge alone; the warehouse and the amounts aren't part of
    // its text.
    p.searchTextOf = [](const RealEstateStockAllocation& a) { return a.responsible.value_or(QString()); };
    p.onAdd = [self] {
        if (self)
            fireAndForget(const_cast<RealEstateSitePage*>(self.data())->openAddStockAllocation());
    };
    // The row buttons hold the container itself rather than the page, so it must outlive them.
    ProviderContainer* container = &m_container;
    p.rowActionsBuilder = [container](QWidget* parent, const RealEstateStockAllocation& a) -> QWidget* {
        auto* view = new QToolButton(parent);
        view->setObjectName(QStringLiteral("viewAllocation"));
        // The eye the other lists draw, not a character the font may lack.
        view->setIcon(MaterialIcons::icon(QStringLiteral("visibility"), AppTheme::colors().primary));
        view->setAutoRaise(true);
        view->setToolTip(QStringLiteral("Voir le détail"));
        view->setAccessibleName(QStringLiteral("Voir le détail"));
        // The row is turned into JSON now and captured by value, because the reference to it may
        // not be valid any more when the button is clicked.
        const QJsonObject json = RealEstateStockAllocationModel::toPageJson(a);
        // The button is also the context object, so the connection ends when its row is destroyed.
        QObject::connect(view, &QToolButton::clicked, view, [container, json] {
            container->read(navServiceProvider)
                ->pushRoute(QString::fromLatin1(kRealEstateStockAllocationDetailRoute),
                    { { QStringLiteral("allocation"), json } });
        });
        return view;
    };
    // The list starts from the counter's present value. If it stands at 3, the list begins with 3,
    // and the next bump brings 4 through the m_trigger listener.
    p.reloadKey = m_container.read(realEstateSiteReloadTriggerProvider);
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

GenericListPage<RealEstateProjectServiceExpense>::Params RealEstateSitePage::expenseParams() const
{
    // Same protection as for the allocations: a destroyed controller makes the fetch throw.
    QPointer<RealEstateServiceExpenseController> controller
        = m_container.notifier(realEstateServiceExpenseControllerProvider);
    QPointer<const RealEstateSitePage> self = this;
    GenericListPage<RealEstateProjectServiceExpense>::Params p;
    p.title = QStringLiteral("Prestations de services chantier");
    p.fetchPage = [controller](int page, int size) {
        if (!controller)
            throw std::logic_error("the service expense holder is gone");
        return controller->fetchPage(page, size);
    };
    // The four titles match the four cells of rowCells by position.
    p.columns = { QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Montant"),
        QStringLiteral("Statut") };
    p.rowCells = [](const RealEstateProjectServiceExpense& e) {
        // The date is written year first, so 5 March 2024 reads 2024-03-05.
        return QList<GenericListCell> { e.expenseDate.toString(QStringLiteral("yyyy-MM-dd")), e.description,
            moneyTnd(e.amount), e.statusLabel() };
    };
    p.searchTextOf = [](const RealEstateProjectServiceExpense& e) { return e.description; };
    p.onAdd = [self] {
        if (self)
            fireAndForget(const_cast<RealEstateSitePage*>(self.data())->openAddServiceExpense());
    };
    p.reloadKey = m_container.read(realEstateSiteReloadTriggerProvider);
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

void RealEstateSitePage::bumpTrigger()
{
    // Going from 4 to 5 notifies the m_trigger listener, which hands 5 to both lists; an added
    // expense therefore reloads the allocations as well.
    m_container.setState(
        realEstateSiteReloadTriggerProvider, m_container.read(realEstateSiteReloadTriggerProvider) + 1);
}

QCoro::Task<> RealEstateSitePage::openAddServiceExpense()
{
    // Both forms add to the chosen project, so without one there is nothing to open.
    if (!m_projectId)
        co_return;
    QPointer<RealEstateSitePage> self = this;
    // The navigation service's navigator comes first; the one found from this widget is the
    // fallback, and with neither the method ends quietly.
    Navigator* navigator = m_container.read(navServiceProvider)->navigator();
    if (!navigator)
        navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    auto page = std::make_unique<RealEstateServiceExpenseFormPage>(m_container, *m_projectId);
    // The navigator takes over ownership of the form, so page is empty after this line.
    navigator->push(std::move(page));
    // The coroutine doesn't wait for the form. The counter is raised when this page is shown
    // again, whether or not anything was saved there.
    onceShownAgain(this, [this] { bumpTrigger(); });
}

QCoro::Task<> RealEstateSitePage::openAddStockAllocation()
{
    if (!m_projectId)
        co_return;
    QPointer<RealEstateSitePage> self = this;
    NavService* nav = m_container.read(navServiceProvider);
    // Unlike the expense form, this one is opened by route name, and the project id travels under
    // the key "projectId", which the route's receiver must read by the same name.
    nav->pushRoute(QString::fromLatin1(kRealEstateStockAllocationFormRoute),
        { { QStringLiteral("projectId"), *m_projectId } });
    // As for expenses, coming back to this page triggers the reload, not the result of the form.
    onceShownAgain(this, [this] { bumpTrigger(); });
}

} // namespace zantiro
