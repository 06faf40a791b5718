/*
 * Shows the product bills as a list page with an activity filter, a search, row actions and a way
 * to the detail page. params() is the centre: it turns the current filter into the list's columns,
 * cells, loaders and callbacks, and reload() hands a fresh set to the list under a new key. Filter
 * changes, deletes, activations and saves in the detail page lead back to reload(). Deletes and
 * activations run as tasks and go through the container's unconfirmed writes. The menu, delete and
 * detail callbacks check a QPointer, as the page may be gone when they run.
 */
#include "features/manufacturing/presentation/product_bom_page.h"

#include "core/util/joined_fields.h"
#include "features/manufacturing/presentation/mfg_row_actions.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/manufacturing/controllers/product_bom_controller.h"
#include "features/manufacturing/presentation/manufacturing_order_status.h"
#include "features/manufacturing/presentation/product_bom_detail_page.h"
#include "features/manufacturing/providers.h"
#include "features/manufacturing/public/manufacturing_writes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace zantiro {

namespace {

using BomPage = PaginatedResponse<ProductBom>;

// The trailing stretch keeps the chip at its own width at the start of the cell; placed there
// directly, it could be stretched over the whole column.
QWidget* bomStatusChip(const QString& status, QWidget* parent)
{
    const QColor color = ProductBomPage::statusColor(status);
    auto* chip
        = new StatusBadge(ProductBomPage::statusLabel(status), color, parent, StatusBadge::Edge::bordered);
    chip->setObjectName(QStringLiteral("bomStatusChip"));
    chip->setProperty("chipColor", color);
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(chip);
    row->addStretch(1);
    return holder;
}

// Every bill of the filter, those whose product matches the query, as one page.
QCoro::Task<BomPage> searchBoms(ProductBomController* controller, std::optional<bool> active, QString query)
{
    // The query came by value and lives in the coroutine's frame, so it is still there after the
    // wait; controller is a bare pointer and must outlive the task.
    QCoro::Task<BomPage> pending = controller->searchPage(active);
    const BomPage all = co_await pending;
    BomPage page;
    for (const ProductBom& bom : all.content)
        if (ProductBomPage::matches(bom, query))
            page.content.append(bom);
    // The totals count the matches, not what the controller returned: 3 hits out of 40 bills give
    // one page with 3 elements.
    page.totalPages = 1;
    page.totalElements = page.content.size();
    page.number = 0;
    co_return page;
}

} // namespace

QComboBox* bomActivityDropDown(std::optional<bool> current, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("bomActivityFilter"));
    box->setAccessibleName(QStringLiteral("Activité"));
    // The item data carries the choice, and bomActivityOf() reads it back: an empty string for no
    // filter, else "true" or "false". The labels can change freely, but the index set below relies
    // on the order of the three items.
    box->addItem(QStringLiteral("Toutes"), QString());
    box->addItem(QStringLiteral("Active seulement"), QStringLiteral("true"));
    box->addItem(QStringLiteral("Inactive seulement"), QStringLiteral("false"));
    box->setCurrentIndex(!current ? 0 : (*current ? 1 : 2));
    QFont small = box->font();
    small.setPixelSize(13);
    box->setFont(small);
    return box;
}

std::optional<bool> bomActivityOf(const QComboBox* dropDown)
{
    const QString value = dropDown->currentData().toString();
    if (value.isEmpty())
        return std::nullopt;
    return value == QLatin1StringView("true");
}

// The first callback reads the drop-down when it runs, not when it is made, since the bar is still
// under construction at that point.
DesktopBomFilters::DesktopBomFilters(
    std::optional<bool> current, std::function<void(std::optional<bool>)> onChosen, QWidget* parent)
    : DropDownFilterBar(
        QStringLiteral("Activité"), bomActivityDropDown(current, nullptr), 200, current.has_value(),
        QStringLiteral("bomFiltersReset"), [this, onChosen] { onChosen(bomActivityOf(dropDown())); },
        [onChosen] { onChosen(std::nullopt); }, parent)
{
    setObjectName(QStringLiteral("desktopBomFilters"));
}

// The result has two levels: resetting stores a choice whose value is empty, meaning no filter,
// while a sheet without a choice holds nothing at all. Assigning std::nullopt would empty the
// outer level, so the reset uses emplace().
BomFiltersSheet::BomFiltersSheet(std::optional<bool> current, QWidget* parent)
    : DropDownFilterSheet(
        QStringLiteral("bomFiltersSheet"), QStringLiteral("Activité"), bomActivityDropDown(current, nullptr),
        [this] { m_result.emplace(std::nullopt); }, [this] { m_result = bomActivityOf(dropDown()); }, parent)
{
    QFont bold = titleLabel()->font();
    bold.setPixelSize(18);
    bold.setBold(true);
    titleLabel()->setFont(bold);
}

// Codes are compared upper-cased, but an unknown status comes back exactly as given: "draft" gives
// "Brouillon", while "Pending" stays "Pending".
QString ProductBomPage::statusLabel(const QString& status)
{
    const QString code = status.toUpper();
    if (code == QLatin1StringView("ACTIVE"))
        return QStringLiteral("Active");
    if (code == QLatin1StringView("DRAFT"))
        return QStringLiteral("Brouillon");
    if (code == QLatin1StringView("VALIDATED"))
        return QStringLiteral("Validée");
    if (code == QLatin1StringView("ARCHIVED"))
        return QStringLiteral("Archivée");
    if (code == QLatin1StringView("CANCELED"))
        return QStringLiteral("Annulée");
    return status;
}

// DRAFT and unknown codes are neutral. The header card's chip has its own mapping in
// ProductBomHeaderCard::statusTone(), where ACTIVE is info and DRAFT is warning, so a change here
// does not reach it.
QColor ProductBomPage::statusColor(const QString& status)
{
    const QString code = status.toUpper();
    if (code == QLatin1StringView("ACTIVE") || code == QLatin1StringView("VALIDATED"))
        return AppTheme::toneColor(Tone::success);
    if (code == QLatin1StringView("ARCHIVED") || code == QLatin1StringView("CANCELED"))
        return AppTheme::toneColor(Tone::danger);
    return AppTheme::toneColor(Tone::neutral);
}

QString ProductBomPage::productText(const ProductBom& bom)
{
    if (bom.productName)
        return shownField(*bom.productName);
    if (bom.product)
        return shownField(bom.product->name);
    return QStringLiteral("Produit #") + QString::number(bom.productId);
}

bool ProductBomPage::matches(const ProductBom& bom, const QString& query)
{
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return true;
    // The name is chosen in the same order as in productText(), but its "Produit #" fallback is
    // not searched. The query "vis" finds a name "Vis M6" or a code "AVIS-2".
    const QString name = bom.productName ? *bom.productName : (bom.product ? bom.product->name : QString());
    return name.toLower().contains(wanted) || bom.productCode.value_or(QString()).toLower().contains(wanted);
}

ProductBomPage::ProductBomPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(*container.notifier(productBomControllerProvider))
{
    setObjectName(QStringLiteral("productBomPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // params() reads the container, the controller and the filter, so the list can only be built
    // once those members are set.
    m_list = new GenericListPage<ProductBom>(params(), this);
    m_list->setObjectName(QStringLiteral("productBomList"));
    column->addWidget(m_list);
}

// Runs for each reload, not once: the loaders copy the filter as it is now, and the filter bar and
// chip are built again to match. A load already running thus keeps the filter it began with.
GenericListPage<ProductBom>::Params ProductBomPage::params()
{
    ProductBomController* controller = &m_controller;
    const std::optional<bool> active = m_activeFilter;
    GenericListPage<ProductBom>::Params p;
    p.title = QStringLiteral("Nomenclatures produit");
    p.subtitle = QStringLiteral("Gérez vos nomenclatures (BOM)");
    p.hasActiveFilters = active.has_value();
    p.onOpenFilters = [this] { openFiltersSheet(); };
    p.inlineFilters = new DesktopBomFilters(
        active, [this](std::optional<bool> chosen) { setActiveFilter(chosen); }, this);
    if (active)
        p.filterChips = { filterChip() };
    // The controller lives with the signed-in user's state; the page's loads end before it goes.
    p.searchPage = [controller, active](
                       int, int, QString query) { return searchBoms(controller, active, std::move(query)); };
    // Neither loader uses the page number and size it is given; only the search one narrows the
    // bills by product.
    p.fetchPage = [controller, active](int, int) { return controller->searchPage(active); };
    // Six titles, matched by position with the six priorities and the six cells below; a column
    // added or moved here needs the same change in both.
    p.columns = { QStringLiteral("Produit"), QStringLiteral("Code"), QStringLiteral("Version"),
        QStringLiteral("Composants"), QStringLiteral("Statut"), QStringLiteral("Active") };
    // Narrower, the status and whether the version is the active one stay.
    p.columnPriorities = { GenericListColumnPriority::essential, GenericListColumnPriority::secondary,
        GenericListColumnPriority::essential, GenericListColumnPriority::secondary,
        GenericListColumnPriority::essential, GenericListColumnPriority::essential };
    p.rowCells = [](const ProductBom& bom) {
        // Copied out of the bill, because the cell's builder may run after this call, when the
        // reference is no longer good.
        const QString status = bom.status;
        return QList<GenericListCell> { productText(bom), bom.productCode.value_or(QStringLiteral("-")),
            bom.version, QString::number(bom.lines.size()),
            GenericListCell::control([status](QWidget* parent) { return bomStatusChip(status, parent); }),
            bom.active ? QStringLiteral("Oui") : QStringLiteral("Non") };
    };
    p.onAdd = [this] { openDetail(std::nullopt); };
    p.reloadKey = m_reload;
    p.rowActionsBuilder = [this](QWidget* parent, const ProductBom& bom) { return rowActions(parent, bom); };
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

void ProductBomPage::reload()
{
    // Raised before params() copies it, so the list receives a new key even when the filter is
    // unchanged.
    ++m_reload;
    m_list->setParams(params());
}

QWidget* ProductBomPage::filterChip()
{
    // Called only with a filter set: without one, value_or(false) would label the chip as
    // inactive.
    return dropDownFilterChip(
        QStringLiteral("bomActivityChip"),
        m_activeFilter.value_or(false) ? QStringLiteral("Active seulement")
                                       : QStringLiteral("Inactive seulement"),
        [this] { setActiveFilter(std::nullopt); }, this);
}

void ProductBomPage::setActiveFilter(std::optional<bool> active)
{
    m_activeFilter = active;
    reload();
}

void ProductBomPage::openFiltersSheet()
{
    openFilterSheet(new BomFiltersSheet(m_activeFilter, this), this,
        [this](const std::optional<bool>& chosen) { setActiveFilter(chosen); });
}

QWidget* ProductBomPage::rowActions(QWidget* parent, const ProductBom& bom)
{
    const MfgRowActions actions = mfgRowActions(QStringLiteral("bom"), parent);
    QPointer<ProductBomPage> self = this;
    mfgOnView(actions, bom.id, this, [this](qint64 id) { openDetail(id); });
    QMenu* menu = actions.menu;
    const auto entry = [&](const QString& label, const char* value, bool enabled) {
        // The bill and the action's name are copied into the handler, as it runs when the entry is
        // chosen, after this method has returned; self covers a page gone by then.
        return mfgMenuEntry(menu, QStringLiteral("bom"), label, value, enabled, this,
            [self, bom, chosen = QString::fromLatin1(value)] {
                if (self)
                    self->onAction(bom, chosen);
            });
    };
    entry(QStringLiteral("Modifier"), "edit", bom.id.has_value());
    entry(QStringLiteral("Activer"), "activate", !bom.active);
    menu->addSeparator();
    QAction* remove = entry(QStringLiteral("Supprimer"), "delete", true);
    remove->setIcon(AppIcons::icon(AppIcon::remove, AppTheme::toneColor(Tone::danger)));
    return actions.box;
}

void ProductBomPage::onAction(const ProductBom& bom, const QString& value)
{
    // The values are those given to entry() in rowActions(), so the two must change together;
    // another value does nothing.
    if (value == QLatin1StringView("edit")) {
        if (bom.id)
            openDetail(bom.id);
    } else if (value == QLatin1StringView("activate")) {
        activateBom(bom);
    } else if (value == QLatin1StringView("delete")) {
        deleteBom(bom);
    }
}

void ProductBomPage::deleteBom(const ProductBom& bom)
{
    if (!bom.id)
        return;
    // Only the id goes into the dialog's callback, as the bill's reference may be dead by the time
    // the user answers.
    const qint64 id = *bom.id;
    QPointer<ProductBomPage> self = this;
    askConfirmation(this,
        { QStringLiteral("Supprimer la nomenclature"),
            QStringLiteral("Voulez-vous vraiment supprimer la nomenclature ") + bom.version
                + QStringLiteral(" ?"),
            QStringLiteral("Supprimer"), QStringLiteral("Annuler"), QStringLiteral("bomDeleteDialog"), true,
            AppIcons::icon(AppIcon::remove, AppTheme::colors().onPrimary) },
        [self, id] {
            if (!self)
                return;
            // The delete lives in the user's unconfirmed writes: the list left and opened again
            // after a lost answer retries under the same key.
            UnconfirmedWrites writes = self->m_container.read(unconfirmedWritesProvider);
            const WriteIntent intent = writes.take(mfgBomDeleteTarget(id));
            startTask(self.data(), removeBom(&self->m_controller, intent, id),
                [self, writes, intent, id](const WriteResult<void>& result) mutable {
                    // The intent is forgotten only once it is settled; while it is pending, a
                    // later try for the same id takes it up again.
                    if (!intent.isPending())
                        writes.forget(mfgBomDeleteTarget(id));
                    // Reloaded on failure as well: after a lost answer the list shows whether the
                    // bill is still there.
                    self->reload();
                    if (result.isSaved())
                        SnackbarUtil::showSuccess(self.data(), QStringLiteral("Nomenclature supprimée."));
                    else
                        SnackbarUtil::showError(self.data(),
                            writeFailureWords(result, QStringLiteral("La suppression n'est pas confirmée")));
                });
        });
}

void ProductBomPage::activateBom(const ProductBom& bom)
{
    if (!bom.id)
        return;
    // The zantiro:: prefix is needed: inside the class the bare name finds this method, not the
    // free function that does the write.
    startTask(
        this, zantiro::activateBom(&m_controller, m_container.read(unconfirmedWritesProvider), *bom.id),
        [this] {
            reload();
            SnackbarUtil::showSuccess(this, QStringLiteral("Nomenclature activée."));
        },
        [this](const std::exception_ptr& error) {
            // An activation sets a state: after an unknown outcome the list shows the one the
            // server holds.
            if (classifyWriteFailure(error) == WriteFailure::unknown)
                reload();
            SnackbarUtil::showError(this, writeFailureWords(error));
        });
}

void ProductBomPage::openDetail(std::optional<qint64> id)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    QPointer<ProductBomPage> self = this;
    navigator->push(std::make_unique<ProductBomDetailPage>(m_container, id,
                        [self](bool saved) {
                            // A detail page that reports no save leaves the list as it is; self
                            // covers a list page destroyed meanwhile.
                            if (self && saved)
                                self->reload();
                        }),
        QStringLiteral("productBomDetail"));
}

} // namespace zantiro
