// The project sheet's site-cost tabs: its service expenses and its stock allocations.
#include "features/real_estate/presentation/site/site_cost_sheet_tabs.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/data/real_estate_site_cost_models.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/site/service_expense_form_page.h"
#include "features/real_estate/presentation/site/service_expense_payment_dialog.h"
#include "features/real_estate/presentation/site/site_cost_parts.h"
#include "features/real_estate/presentation/site/site_cost_widgets.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVariantMap>

#include <exception>

namespace zantiro {

namespace {

// Builds the tab's message line, shared by the error and empty cases. The label has no parent yet;
// adding it to m_list, whose layout sits in a widget, gives it one. Word wrap matters because an
// error text can be longer than the tab is wide.
QLabel* centredGrey(const QString& text, const char* name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1StringView(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    setRole(label, Role::muted);
    return label;
}

// The list's column inside a scroll area, its rows at their natural height from the top.
QScrollArea* scrolledList(QVBoxLayout*& list)
{
    // Two nested layouts on purpose: the stretch that pushes rows to the top sits in the outer
    // one, so clearing `list` takes the rows and leaves the stretch in place. `list` is an out
    // parameter, set here for the caller to fill later.
    auto* holder = new QWidget;
    auto* outer = new QVBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 0);
    list = new QVBoxLayout;
    list->setSpacing(8);
    outer->addLayout(list);
    outer->addStretch(1);
    auto* scroll = new QScrollArea;
    // The holder follows the viewport's width, so wrapped labels break their lines instead of
    // asking for the horizontal scrolling that is switched off below.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(holder);
    return scroll;
}

QPushButton* addButton(const QString& text, const char* name)
{
    // The plus is the button's icon, not a character of its text: right to left it stays at the
    // label's start.
    auto* button = new QPushButton(kit::icon(QStringLiteral("add"), AppTheme::colors().primary), text);
    button->setObjectName(QLatin1StringView(name));
    button->setFlat(true);
    return button;
}

} // namespace

ServiceExpensesSheetTab::ServiceExpensesSheetTab(
    ProviderContainer& container, qint64 projectId, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_projectId(projectId)
    , m_onChanged(std::move(onChanged))
{
    // Builds the tool row and the empty list, then subscribes to the expense controller, which
    // publishes the rows. The project id is not part of that subscription and no row is filtered
    // by it: m_projectId is only handed to the form that adds an expense.
    setObjectName(QStringLiteral("servicesTab"));
    QPushButton* add = addButton(QStringLiteral("Nouvelle prestation"), "addServiceExpense");
    connect(add, &QPushButton::clicked, this, [this] { fireAndForget(openAddServiceExpense()); });
    auto* tools = new QHBoxLayout;
    tools->addStretch(1);
    tools->addWidget(add);
    auto* column = new QVBoxLayout(this);
    column->addLayout(tools);
    column->addWidget(scrolledList(m_list), 1);
    // Must come after scrolledList() has set m_list, since showState() writes into it whenever the
    // controller publishes. Keeping the subscription in a member ties the listening to the tab's
    // lifetime.
    m_subscription = std::make_unique<ProviderSubscription>(m_container.listen(
        realEstateServiceExpenseControllerProvider,
        [this](const AsyncValue<PaginatedResponse<RealEstateProjectServiceExpense>>& state) {
            showState(state);
        },
        true));
}

ServiceExpensesSheetTab::~ServiceExpensesSheetTab() = default;

QList<ServiceExpenseTile*> ServiceExpensesSheetTab::tiles() const
{
    // Walks the layout rather than the child widgets: clearSiteCostList() takes a tile out of the
    // layout at once but deletes it later, so a replaced tile is no longer returned. The cast
    // drops the busy bar and the message labels; with any of those on screen the result is empty,
    // which showState() relies on.
    QList<ServiceExpenseTile*> out;
    for (int i = 0; i < m_list->count(); ++i)
        if (auto* tile = qobject_cast<ServiceExpenseTile*>(m_list->itemAt(i)->widget()))
            out << tile;
    return out;
}

void ServiceExpensesSheetTab::showState(
    const AsyncValue<PaginatedResponse<RealEstateProjectServiceExpense>>& state)
{
    // A reload keeps the cards on screen until its answer, so an open history stays open.
    if (state.isLoading() && !tiles().isEmpty())
        return;
    // Past this point the list is rebuilt from nothing: one busy bar, one message or the tiles. A
    // reload that ends in an error therefore replaces the cards with the error text, and the next
    // reload shows the bar again, because no tile is left.
    clearSiteCostList(m_list);
    if (state.isLoading()) {
        auto* busy = new QProgressBar;
        busy->setObjectName(QStringLiteral("listLoading"));
        busy->setRange(0, 0);
        busy->setMaximumWidth(200);
        m_list->addWidget(busy, 0, Qt::AlignCenter);
        return;
    }
    if (state.hasError()) {
        m_list->addWidget(centredGrey(
            QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(state.error()), "listError"));
        return;
    }
    // The value is read only here, once loading and error are ruled out. The reference points into
    // `state`, so it must not be kept beyond this call; each tile takes its own expense.
    const QList<RealEstateProjectServiceExpense>& expenses = state.value()->content;
    if (expenses.isEmpty()) {
        m_list->addWidget(centredGrey(QStringLiteral("Aucune prestation pour ce projet."), "listEmpty"));
        return;
    }
    for (const RealEstateProjectServiceExpense& expense : expenses) {
        // The new tile opens its history if the one it replaces had it open. For example, with 7
        // in m_openHistories, the rebuilt tile of expense 7 starts expanded. An expense without an
        // id has no key to remember, so it starts closed.
        const bool open = expense.id && m_openHistories.contains(*expense.id);
        auto* tile = new ServiceExpenseTile(m_container, expense, m_onChanged, open);
        if (expense.id) {
            // Copied because the handler runs long after `expense`, a reference into the state,
            // has gone. The handler only keeps the set in step with the user's toggles: a tile
            // that is cleared away emits nothing, so its id stays for the next rebuild.
            const qint64 id = *expense.id;
            connect(tile->history(), &ServiceExpensePaymentHistorySection::expandedChanged, this,
                [this, id](bool expanded) {
                    if (expanded)
                        m_openHistories.insert(id);
                    else
                        m_openHistories.remove(id);
                });
        }
        m_list->addWidget(tile);
    }
}

QCoro::Task<> ServiceExpensesSheetTab::openAddServiceExpense()
{
    QPointer<ServiceExpensesSheetTab> self = this;
    // The navigator around this tab is preferred, with the application-wide one as the fallback.
    // With neither there is nowhere to push the form, and the request ends without effect.
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        navigator = m_container.read(navServiceProvider)->navigator();
    if (!navigator)
        co_return;
    auto page = std::make_unique<RealEstateServiceExpenseFormPage>(m_container, m_projectId);
    navigator->push(std::move(page));
    // The caller is told when the tab is shown again, whatever was done in the form, since no
    // result is looked at. m_onChanged may be empty, and calling an empty std::function throws,
    // hence the test.
    onceShownAgain(this, [this] {
        if (m_onChanged)
            m_onChanged();
    });
}

StockAllocationsSheetTab::StockAllocationsSheetTab(
    ProviderContainer& container, qint64 projectId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_projectId(projectId)
{
    // Same build order as the services tab: m_list has to exist before the subscription, whose
    // callback fills it. The project id goes only to the form's route, and nothing here waits for
    // the return: the rows change when the controller publishes a new state.
    setObjectName(QStringLiteral("stockTab"));
    QPushButton* add = addButton(QStringLiteral("Nouvelle affectation"), "addStockAllocation");
    connect(add, &QPushButton::clicked, this, [this] {
        m_container.read(navServiceProvider)
            ->pushRoute(QString::fromLatin1(kRealEstateStockAllocationFormRoute),
                { { QStringLiteral("projectId"), m_projectId } });
    });
    auto* tools = new QHBoxLayout;
    tools->addStretch(1);
    tools->addWidget(add);
    auto* column = new QVBoxLayout(this);
    column->addLayout(tools);
    column->addWidget(scrolledList(m_list), 1);
    m_subscription = std::make_unique<ProviderSubscription>(m_container.listen(
        realEstateStockAllocationControllerProvider,
        [this](const AsyncValue<PaginatedResponse<RealEstateStockAllocation>>& state) {
            // Every state clears the list, loading included. Unlike the expense tiles, these rows
            // hold nothing the user opened, so a reload has nothing to preserve and shows the busy
            // bar in their place.
            clearSiteCostList(m_list);
            if (state.isLoading()) {
                auto* busy = new QProgressBar;
                busy->setRange(0, 0);
                busy->setMaximumWidth(200);
                m_list->addWidget(busy, 0, Qt::AlignCenter);
                return;
            }
            if (state.hasError()) {
                m_list->addWidget(centredGrey(
                    QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(state.error()), "listError"));
                return;
            }
            const QList<RealEstateStockAllocation>& allocations = state.value()->content;
            if (allocations.isEmpty()) {
                m_list->addWidget(
                    centredGrey(QStringLiteral("Aucune affectation de stock pour ce projet."), "listEmpty"));
                return;
            }
            for (const RealEstateStockAllocation& allocation : allocations) {
                // A tap anywhere on the row, or Enter on it, opens the allocation's sheet.
                const QJsonObject json = RealEstateStockAllocationModel::toPageJson(allocation);
                // Holds the allocation as JSON by value: the tap comes after the state that
                // supplied the row may have been replaced. The detail route thus shows the
                // allocation as it was when the row was built.
                const auto openDetail = [this, json] {
                    m_container.read(navServiceProvider)
                        ->pushRoute(QString::fromLatin1(kRealEstateStockAllocationDetailRoute),
                            { { QStringLiteral("allocation"), json } });
                };
                auto* row = new TapArea(openDetail);
                row->setObjectName(QStringLiteral("stockAllocationTile"));
                row->setFrameShape(QFrame::StyledPanel);
                // Without a focus policy the row could not be reached by Tab, and Enter would have
                // nothing to act on.
                row->setFocusPolicy(Qt::StrongFocus);
                row->setCursor(Qt::PointingHandCursor);
                auto* line = new QHBoxLayout(row);
                auto* texts = new QVBoxLayout;
                auto* title = new QLabel(allocation.sourceWarehouseLabel());
                title->setObjectName(QStringLiteral("title"));
                setRole(title, Role::emphasis);
                auto* subtitle = new QLabel(stockAllocationSubtitle(allocation));
                subtitle->setObjectName(QStringLiteral("subtitle"));
                subtitle->setWordWrap(true);
                setRole(subtitle, Role::muted);
                texts->addWidget(title);
                texts->addWidget(subtitle);
                // The arrow points towards the reading direction, ‹ for right to left and ›
                // otherwise. It is chosen when the row is built, so a change of direction shows
                // with the next rebuild of the list.
                auto* chevron = new QLabel(
                    layoutDirection() == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›"));
                setRole(chevron, Role::muted);
                QFont large = chevron->font();
                large.setPixelSize(20);
                chevron->setFont(large);
                line->addLayout(texts, 1);
                line->addWidget(chevron);
                // Each row is added as a widget, not as a bare layout: clearSiteCostList() deletes
                // the widgets it finds directly in the list, and would leave behind those of a
                // nested layout.
                m_list->addWidget(row);
            }
        },
        true));
}

StockAllocationsSheetTab::~StockAllocationsSheetTab() = default;

} // namespace zantiro
