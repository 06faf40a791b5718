/*
 * Shows a warehouse's counts page by page, filtered by status, and creates new ones. The
 * controller holds what is shown: the chips, arrows and refresh button only set its filters or ask
 * it for a page, and render() draws its state again when the subscription fires. Creation goes
 * round the controller: createInventory() guards the button, createNow() writes under a key kept
 * among the user's unconfirmed writes, and the warehouse's drafts, read before and after, tell
 * which count a lost answer made.
 */
#include "features/inventory/presentation/inventory_list_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/floating_button.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/inventory/controllers/inventory_list_controller.h"
#include "features/inventory/domain/inventory_use_cases.h"
#include "features/inventory/presentation/inventory_detail_page.h"
#include "features/inventory/presentation/inventory_texts.h"
#include "features/inventory/presentation/status_chip.h"
#include "features/inventory/providers.h"
#include "features/inventory/public/inventory_routes.h"
#include "features/inventory/public/inventory_use_cases.h"
#include "features/inventory/public/providers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>

namespace zantiro {

namespace {

// The stored preference the constructor reads the warehouse from; under another key the value
// would not be found and the page would fall back to warehouse 1.
const QString kWarehousePreference = QStringLiteral("currentWarehouseId");

// Builds one row, which calls onOpen when activated. The parent owns it, but showPage() deletes it
// directly when the next page is drawn, and a deleted widget leaves its layout by itself.
TapArea* countRow(const Inventory& inventory, std::function<void()> onOpen, QWidget* parent)
{
    auto* row = new TapArea(std::move(onOpen), parent);
    row->setObjectName(QStringLiteral("inventoryRow"));
    row->setFocusPolicy(Qt::StrongFocus);
    // The row takes the focus, not the labels in it, so it carries the title as its own accessible
    // name.
    row->setAccessibleName(InventoryListPage::rowTitle(inventory));
    setRole(row, Role::listRow);
    auto* title = new ElidedLabel(InventoryListPage::rowTitle(inventory), row);
    title->setObjectName(QStringLiteral("inventoryRowTitle"));
    title->setTextStyle(14, QFont::DemiBold);
    title->setColor(AppTheme::colors().textPrimary);
    // The date leads: a mark keeps the French text in its own order under a right-to-left layout.
    const QString mark = row->isRightToLeft() ? QString(QChar(0x200E)) : QString();
    auto* subtitle = new ElidedLabel(mark + InventoryListPage::rowSubtitle(inventory), row);
    subtitle->setObjectName(QStringLiteral("inventoryRowSubtitle"));
    subtitle->setTextStyle(12, QFont::Normal);
    subtitle->setColor(AppTheme::colors().subtitleText);
    auto* chevron = new QLabel(row);
    const bool rtl = row->layoutDirection() == Qt::RightToLeft;
    // A pixmap is not mirrored by the layout, so the arrow is chosen by hand. It cannot follow a
    // later change of direction; the rows are made again for that.
    chevron->setPixmap(
        AppIcons::icon(rtl ? AppIcon::chevronLeft : AppIcon::chevronRight, AppTheme::colors().textSecondary)
            .pixmap(20, 20));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    // The row, then the rule under it.
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(16, 8, 16, 8);
    line->setSpacing(12);
    line->addLayout(texts, 1);
    line->addWidget(chevron);
    column->addLayout(line, 1);
    column->addWidget(kit::divider(row));
    return row;
}

} // namespace

// Code "A12" in status "DRAFT" gives "A12 • DRAFT"; the same text serves as the row's accessible
// name.
QString InventoryListPage::rowTitle(const Inventory& inventory)
{
    return inventory.code + QStringLiteral(" • ") + inventory.status;
}

QString InventoryListPage::rowSubtitle(const Inventory& inventory)
{
    return InventoryTexts::day(inventory) + QStringLiteral("  • Dépôt #")
        + QString::number(inventory.warehouseId);
}

InventoryListPage::InventoryListPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(inventoryListControllerProvider))
{
    setObjectName(QStringLiteral("inventoryListPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageAppBar(QStringLiteral("Inventaires"), {}, false, this);
    m_refresh = bar->addAction(AppIcon::refresh, QStringLiteral("Rafraîchir"), [this] { reload(); });
    m_refresh->setObjectName(QStringLiteral("inventoryListRefresh"));
    column->addWidget(bar);

    auto* chips = new QWidget(this);
    auto* flow = new FlowLayout(chips, 8);
    flow->setContentsMargins(16, 4, 16, 12);
    for (const QString& status : kStatuses) {
        auto* chip = new StatusChip(
            status, false, [this, status](bool selected) { toggle(status, selected); }, chips);
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    column->addWidget(chips);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("inventoryListProgress"));
    // An empty range makes Qt draw a busy bar, as the length of a load is not known.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    // The hidden bar keeps its 3 pixels, so the list does not jump at the start and end of each
    // load.
    QSizePolicy keepRoom = m_progress->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keepRoom);
    column->addWidget(m_progress);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("inventoryListError"));
    m_error->setWordWrap(true);
    m_error->setContentsMargins(16, 16, 16, 16);
    keepAlignedToLayout(m_error, Qt::AlignTop | Qt::AlignLeft);
    setTone(m_error, Tone::danger);
    // The error and the list area have the same stretch; render() shows at most one of them, which
    // then takes the room.
    column->addWidget(m_error, 1);

    m_listArea = new QStackedWidget(this);
    m_empty
        = new AppEmptyState(QStringLiteral("Aucun inventaire."), QString(), AppIcon::inventory, m_listArea);
    m_scroll = new QScrollArea(m_listArea);
    m_scroll->setObjectName(QStringLiteral("inventoryListScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* rows = new QWidget(m_scroll);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setSpacing(0);
    // Keeps a short page at the top. showPage() inserts its rows before this stretch, so it has to
    // stay the last item.
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(rows);
    m_listArea->addWidget(m_empty);
    m_listArea->addWidget(m_scroll);
    column->addWidget(m_listArea, 1);

    m_pager = new QWidget(this);
    m_pager->setObjectName(QStringLiteral("inventoryListPager"));
    auto* pager = new QHBoxLayout(m_pager);
    pager->setContentsMargins(16, 6, 16, 6);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_previous = iconToolButton(rtl ? AppIcon::chevronRight : AppIcon::chevronLeft,
        QStringLiteral("Page précédente"), QStringLiteral("inventoryListPrevious"), m_pager);
    m_next = iconToolButton(rtl ? AppIcon::chevronLeft : AppIcon::chevronRight,
        QStringLiteral("Page suivante"), QStringLiteral("inventoryListNext"), m_pager);
    m_pageLabel = new QLabel(m_pager);
    m_pageLabel->setObjectName(QStringLiteral("inventoryListPageLabel"));
    // The target is reckoned from the page the state holds, so a press does nothing while there is
    // none. The limits are not tested here: showPage() disables the arrow that would pass them.
    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (m_controller && m_controller->state().value())
            reload(m_controller->state().value()->number - 1);
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_controller && m_controller->state().value())
            reload(m_controller->state().value()->number + 1);
    });
    pager->addStretch(1);
    pager->addWidget(m_previous);
    pager->addWidget(m_pageLabel);
    pager->addWidget(m_next);
    pager->addStretch(1);
    column->addWidget(m_pager);

    m_new = new QPushButton(AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary),
        QStringLiteral("Nouvel inventaire"), this);
    m_new->setObjectName(QStringLiteral("inventoryListNew"));
    m_new->setProperty("variant", QStringLiteral("fab"));
    connect(m_new, &QPushButton::clicked, this, &InventoryListPage::createInventory);
    FloatingButton::install(m_new, m_pager);
    // Leaves room under the last row, so that it can be scrolled clear of the floating button.
    m_rowsLayout->setContentsMargins(0, 0, 0, FloatingButton::room(m_new));

    // The rows are drawn again too, since their chevron and the mark before the date are settled
    // when a row is made.
    followLayoutDirection(this, [this] {
        pointPager();
        render();
    });
    // Subscribed before the first load, so that its changes reach render(); the call that ends the
    // constructor draws the state as it already stands.
    m_subscription = container.listen(inventoryListControllerProvider, [this](const auto&) { render(); });
    // The holder has started on warehouse 1 already; the stored one takes over (its answer wins).
    m_warehouseId = container.read(preferencesProvider)->getInt(kWarehousePreference).value_or(1);
    // Comes before reload(0), so that the page asked for below is one of the stored warehouse.
    if (m_controller)
        m_controller->setWarehouseId(m_warehouseId);
    reload(0);
    render();
}

InventoryListPage::~InventoryListPage() = default;

// The arrows point the way the pages go in the layout's direction.
void InventoryListPage::pointPager()
{
    const bool rtl = isRightToLeft();
    // Only the drawing changes sides: m_previous still asks for the page before and m_next for the
    // one after.
    m_previous->setIcon(
        AppIcons::icon(rtl ? AppIcon::chevronRight : AppIcon::chevronLeft, AppTheme::colors().primary));
    m_next->setIcon(
        AppIcons::icon(rtl ? AppIcon::chevronLeft : AppIcon::chevronRight, AppTheme::colors().primary));
}

void InventoryListPage::toggle(const QString& status, bool selected)
{
    // Removed first in either case, so a status stands at most once in the filter even if a chip
    // reports the same state twice.
    m_selected.removeAll(status);
    if (selected)
        m_selected.append(status);
    // A chip is matched to its status by its text, so that text must stay the raw status: a
    // translated label would leave the chip unchecked.
    for (StatusChip* chip : std::as_const(m_chips))
        chip->setChecked(m_selected.contains(chip->text()));
    if (m_controller)
        m_controller->setStatuses(m_selected);
    // Back to the first page, because the page being read may not exist under the new filter: page
    // 5 of every count may have no counterpart among the drafts.
    reload(0);
}

// Nothing is awaited: the outcome comes back as a change of the controller's state, which the
// subscription hands to render(). Without a page number, the choice of page is left to the
// controller.
void InventoryListPage::reload(std::optional<int> page)
{
    if (m_controller)
        fireAndForget(m_controller->loadPage(page));
}

void InventoryListPage::render()
{
    if (!m_controller)
        return;
    const InventoryListController::State& state = m_controller->state();
    m_progress->setVisible(state.isLoading());
    m_error->setVisible(state.hasError());
    // A value is not enough: one still held during a reload or after an error stays hidden, so
    // that a row of an outdated page cannot be opened. The rows themselves are kept until
    // showPage() replaces them.
    const bool data = !state.isLoading() && !state.hasError() && state.value();
    m_listArea->setVisible(data);
    m_pager->setVisible(data);
    if (state.hasError())
        m_error->setText(QStringLiteral("Erreur: ") + failureWords(state.error()));
    if (data)
        showPage();
}

// Called by render() once the state is known to hold a value; the dereference below relies on it.
void InventoryListPage::showPage()
{
    const InventoryListController::Page& page = *m_controller->state().value();
    // m_rows is emptied before the deletions begin, so it holds no dangling pointer while they
    // run.
    for (TapArea* row : std::exchange(m_rows, {}))
        delete row;
    QWidget* holder = m_rowsLayout->parentWidget();
    for (const Inventory& inventory : page.content) {
        // The row keeps the id alone: the count belongs to the controller's state, which the next
        // load may replace.
        const qint64 id = inventory.id;
        TapArea* row = countRow(
            inventory, [this, id] { openInventory(id); }, holder);
        // The number of rows placed so far is the next index: with two in place, the third goes in
        // at 2 and the stretch moves to 3.
        m_rowsLayout->insertWidget(int(m_rows.size()), row);
        m_rows.append(row);
    }
    // Rows made now go last in the window's chain: Tab takes them where the list stands.
    tabInPlace(m_scroll, { m_rows.cbegin(), m_rows.cend() });
    m_listArea->setCurrentWidget(page.content.isEmpty() ? static_cast<QWidget*>(m_empty) : m_scroll);
    // Page numbers start at 0. The first of three pages reads "Page 1/3" with only the next arrow
    // enabled (0 < 2); the last has number 2 and only the previous one. With no pages at all, both
    // are off.
    m_pageLabel->setText(QStringLiteral("Page %1/%2").arg(page.number + 1).arg(page.totalPages));
    m_previous->setEnabled(page.number >= 1);
    m_next->setEnabled(page.number < page.totalPages - 1);
}

void InventoryListPage::createInventory()
{
    if (m_creating)
        return;
    // Holds through the whole of createNow(), its readings included, so a second press cannot
    // start a second creation; done() gives the button back on both endings.
    m_creating = true;
    m_new->setEnabled(false);
    const auto done = [this] {
        m_creating = false;
        m_new->setEnabled(true);
    };
    // This error callback is for an exception that leaves createNow(); an outcome that comes back
    // as a WriteResult is told there.
    startTask(this, createNow(), done, [this, done](const std::exception_ptr& error) {
        done();
        SnackbarUtil::showError(this, QStringLiteral("Erreur création: ") + failureWords(error));
    });
}

namespace {

// Asks exactly what madeSince() asks (page 0, drafts, one warehouse): the two readings are
// compared id by id, so a change to one search has to be made in the other. The shared pointer is
// taken by value to keep the search alive across the wait.
QCoro::Task<QSet<qint64>> draftIds(std::shared_ptr<SearchInventories> search, qint64 warehouseId)
{
    QCoro::Task<PaginatedResponse<Inventory>> reading
        = search->call(0, QStringList { QStringLiteral("DRAFT") }, warehouseId);
    const PaginatedResponse<Inventory> page = co_await reading;
    QSet<qint64> ids;
    for (const Inventory& inventory : page.content)
        ids.insert(inventory.id);
    co_return ids;
}

// The newest draft of the warehouse that was not there before the press: the one it made.
QCoro::Task<std::optional<Inventory>> madeSince(
    std::shared_ptr<SearchInventories> search, qint64 warehouseId, std::optional<QSet<qint64>> before)
{
    // Without the earlier ids an old draft could not be told from the new one, so none is named
    // rather than a wrong count being opened.
    if (!before)
        co_return std::nullopt;
    QCoro::Task<PaginatedResponse<Inventory>> reading
        = search->call(0, QStringList { QStringLiteral("DRAFT") }, warehouseId);
    const PaginatedResponse<Inventory> page = co_await reading;
    // With 4 and 7 known from before and 9, 7, 4 read now, 9 is returned. The first unknown id
    // wins, so "newest" depends on the order in which the search lists the drafts.
    for (const Inventory& inventory : page.content)
        if (!before->contains(inventory.id))
            co_return inventory;
    co_return std::nullopt;
}

} // namespace

// One press of "Nouveau" is one count: a lost answer is settled by the warehouse's drafts, and
// the retry goes under the same key.
QCoro::Task<> InventoryListPage::createNow()
{
    // The page can be closed during each wait below. What is needed afterwards is therefore copied
    // into locals, and self is tested before a member is used again.
    QPointer<InventoryListPage> self = this;
    const std::shared_ptr<CreateInventory> create = m_container.read(createInventoryUC);
    const std::shared_ptr<SearchInventories> search = m_container.read(searchInventoriesUC);
    const qint64 warehouseId = m_warehouseId;
    // In the user's unconfirmed writes, with the warehouse's drafts before its first attempt (the
    // read-back tells the one it made by them): the page left and opened again makes it once.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    // One target for each warehouse, such as "inventories/create:3": an unsettled creation in one
    // does not lend its key to another.
    const QString target = QStringLiteral("inventories/create:%1").arg(warehouseId);
    std::optional<QSet<qint64>> before = writes.first<QSet<qint64>>(target);
    const WriteIntent intent = writes.take(target);
    // Ids kept from an unsettled attempt are used as they are. If 4 and 7 were there and that
    // attempt made 9, a fresh reading would already hold 9, and madeSince() would no longer see it
    // as new.
    if (!before) {
        try {
            QCoro::Task<QSet<qint64>> reading = draftIds(search, warehouseId);
            before = co_await reading;
        } catch (const std::exception&) {
            // Without them a lost answer waits for the retry under the same key.
        }
        // Closed before anything was sent: no count is made.
        if (!self)
            co_return;
    }
    // The first function sends the creation under the intent's key, the second looks for its
    // result among the drafts. Both work on copies, so neither needs the page to be still open.
    QCoro::Task<WriteResult<Inventory>> creating = writeOnce(
        intent,
        [create, warehouseId](
            IdempotencyKey key) { return create->call(warehouseId, std::nullopt, std::move(key)); },
        [search, warehouseId, before] { return madeSince(search, warehouseId, before); });
    const WriteResult<Inventory> result = co_await creating;
    // Settled before self is tested: even if the page was closed during the write, a known outcome
    // must release the key and an unknown one must keep the ids for the retry.
    if (!intent.isPending())
        writes.forget(target);
    else if (before)
        writes.keep(target, *before);
    if (!self)
        co_return;
    if (result.isSaved() && result.record) {
        openInventory(result.record->id);
        co_return;
    }
    // Unknown is no failure: the retry goes under the same key.
    if (result.status == WriteStatus::unknown)
        SnackbarUtil::showError(this,
            writeFailureWords(result, QStringLiteral("La création de l'inventaire n'est pas confirmée")));
    else
        SnackbarUtil::showError(this, QStringLiteral("Erreur création: ") + writeFailureWords(result));
}

// Does nothing when the page stands under no navigator. The sheet is built here with the id
// itself, whereas the registered route reads it from its arguments; both go by the name kDetail.
void InventoryListPage::openInventory(qint64 id)
{
    if (Navigator* navigator = Navigator::of(this))
        navigator->push(std::make_unique<InventoryDetailPage>(m_container, id), InventoryRoutes::kDetail);
}

} // namespace zantiro
