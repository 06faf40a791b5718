/*
 * Shows manufacturing orders in a paged list and runs their steps from a menu on each row. The
 * whole list description, with its loaders, columns, filter chips and row menu, is built by
 * params() from the page's current filter, quotation and reload key. A filter change or a finished
 * step therefore ends in reload(), which builds that description anew and hands it to the list.
 * The wide bar, the narrow sheet and the status chip all set the filter through setStatusFilter().
 * A step runs as a coroutine that may outlive the page, so it checks a guarded pointer before
 * touching it again.
 */
#include "features/manufacturing/presentation/manufacturing_order_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/joined_fields.h"
#include "features/manufacturing/controllers/manufacturing_order_controller.h"
#include "features/manufacturing/presentation/manufacturing_order_detail_page.h"
#include "features/manufacturing/presentation/manufacturing_order_status.h"
#include "features/manufacturing/presentation/mfg_row_actions.h"
#include "features/manufacturing/providers.h"
#include "features/manufacturing/public/manufacturing_routes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace zantiro {

namespace {

// Their order here is their order in the drop-down, after "Tous". The same strings go to the
// server as the filter, so the spelling matters.
const char* const kStatuses[] = { "DRAFT", "RELEASED", "IN_PROGRESS", "DONE", "CANCELED" };

// The holder's trailing stretch takes the spare width, so the badge keeps its own size at the left
// of the cell instead of filling it.
QWidget* statusChip(const QString& status, QWidget* parent)
{
    auto* chip
        = new StatusBadge(mfgStatusLabel(status), mfgStatusTone(status), parent, StatusBadge::Edge::bordered);
    chip->setObjectName(QStringLiteral("mfgStatusChip"));
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(chip);
    row->addStretch(1);
    return holder;
}

} // namespace

QComboBox* mfgStatusDropDown(const std::optional<QString>& current, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("mfgStatusFilter"));
    box->setAccessibleName(QStringLiteral("Statut"));
    // The empty string stored with "Tous" is what mfgStatusOf() reads back as no filter.
    box->addItem(QStringLiteral("Tous"), QString());
    for (const char* status : kStatuses)
        box->addItem(mfgStatusLabel(QString::fromLatin1(status)), QString::fromLatin1(status));
    // No filter selects index 0; "DONE" is found at 4, after "Tous", "DRAFT", "RELEASED" and
    // "IN_PROGRESS". A status outside the list gives -1 and falls back to "Tous".
    const int index = current ? box->findData(*current) : 0;
    box->setCurrentIndex(index < 0 ? 0 : index);
    return box;
}

std::optional<QString> mfgStatusOf(const QComboBox* dropDown)
{
    const QString value = dropDown->currentData().toString();
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

// The drop-down is made without a parent because it is an argument of the base constructor, before
// this widget exists. The first callback reads the box only when it is called, so it reports the
// choice made by then; the second reports no filter whatever the box shows.
DesktopMfgFilters::DesktopMfgFilters(const std::optional<QString>& current,
    std::function<void(std::optional<QString>)> onChosen, QWidget* parent)
    : DropDownFilterBar(
        QStringLiteral("Statut"), mfgStatusDropDown(current, nullptr), 200, current.has_value(),
        QStringLiteral("mfgFiltersReset"), [this, onChosen] { onChosen(mfgStatusOf(dropDown())); },
        [onChosen] { onChosen(std::nullopt); }, parent)
{
    setObjectName(QStringLiteral("desktopMfgFilters"));
}

// The two levels of optional matter here. emplace(std::nullopt) makes a result that holds "no
// filter", where assigning std::nullopt would leave no result at all, as if the sheet had been
// dismissed. Applying "Tous" also gives a result holding no filter.
MfgFiltersSheet::MfgFiltersSheet(const std::optional<QString>& current, QWidget* parent)
    : DropDownFilterSheet(
        QStringLiteral("mfgFiltersSheet"), QStringLiteral("Statut"), mfgStatusDropDown(current, nullptr),
        [this] { m_result.emplace(std::nullopt); }, [this] { m_result = mfgStatusOf(dropDown()); }, parent)
{
    AppTheme::applyTextStyle(titleLabel(), TextStyle::titleMedium);
}

// The order is that of the columns in params(). A missing name is replaced by its id, so product
// 12 without a name reads "Produit #12"; a missing number reads "-".
QStringList ManufacturingOrderPage::cellTexts(const ManufacturingOrder& order)
{
    return { order.number.value_or(QStringLiteral("-")),
        order.productName ? shownField(*order.productName)
                          : QStringLiteral("Produit #") + QString::number(order.productId),
        order.warehouseName ? shownField(*order.warehouseName)
                            : QStringLiteral("Dépôt #") + QString::number(order.warehouseId),
        fixedDecimals(order.quantityToProduce, 2), fixedDecimals(order.quantityProduced, 2),
        fixedDecimals(order.totalProductionCostHt, 3) + QStringLiteral(" DT"), mfgStatusLabel(order.status) };
}

ManufacturingOrderPage::ManufacturingOrderPage(
    ProviderContainer& container, std::optional<qint64> quotationId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(*container.notifier(manufacturingOrderControllerProvider))
    , m_quotationId(quotationId)
    , m_steps(container.read(unconfirmedWritesProvider))
{
    setObjectName(QStringLiteral("mfgOrderPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // params() runs here while m_list is still null, so it must not use the list. The members it
    // does read are already initialised.
    m_list = new GenericListPage<ManufacturingOrder>(params(), this);
    m_list->setObjectName(QStringLiteral("mfgOrderList"));
    column->addWidget(m_list);
}

// Status and quotation are copied into the loaders, which keep the filter they were built with.
// Changing m_status alone has no effect on the list until reload() passes new parameters.
GenericListPage<ManufacturingOrder>::Params ManufacturingOrderPage::params()
{
    ManufacturingOrderController* controller = &m_controller;
    const std::optional<QString> status = m_status;
    const std::optional<qint64> quotation = m_quotationId;
    GenericListPage<ManufacturingOrder>::Params p;
    p.title = quotation ? QStringLiteral("OF — Devis #") + QString::number(*quotation)
                        : QStringLiteral("Ordres de fabrication");
    p.subtitle = QStringLiteral("Gérez vos ordres de fabrication");
    p.hasActiveFilters = status.has_value();
    p.onOpenFilters = [this] { openFiltersSheet(); };
    p.inlineFilters = new DesktopMfgFilters(
        status, [this](std::optional<QString> chosen) { setStatusFilter(std::move(chosen)); }, this);
    p.filterChips = filterChips();
    // The controller lives with the signed-in user's state; the page's loads end before it goes.
    p.fetchPage = [controller, status, quotation](int page, int size) {
        return controller->searchPage(page, size, std::nullopt, status, quotation);
    };
    p.searchPage = [controller, status, quotation](int page, int size, QString query) {
        // A query of spaces only is sent as no keyword, which gives the same request as fetchPage.
        const QString keyword = query.trimmed();
        return controller->searchPage(page, size,
            keyword.isEmpty() ? std::nullopt : std::optional<QString>(keyword), status, quotation);
    };
    // Columns, priorities and cellTexts() are matched by position: a column added or moved here
    // must be added or moved in all three, and in the loop of rowCells.
    p.columns = { QStringLiteral("N° OF"), QStringLiteral("Produit"), QStringLiteral("Dépôt"),
        QStringLiteral("À produire"), QStringLiteral("Fabriqué"), QStringLiteral("Coût total HT"),
        QStringLiteral("Statut") };
    // Narrower, what was made, its cost and the status stay; the deposit goes to the table.
    p.columnPriorities = { GenericListColumnPriority::essential, GenericListColumnPriority::essential,
        GenericListColumnPriority::expandedOnly, GenericListColumnPriority::secondary,
        GenericListColumnPriority::secondary, GenericListColumnPriority::essential,
        GenericListColumnPriority::essential };
    p.rowCells = [](const ManufacturingOrder& order) {
        const QStringList texts = cellTexts(order);
        const QString code = order.status;
        QList<GenericListCell> cells;
        // Only the first six texts become plain cells; the seventh, the status label, is drawn as
        // a chip instead.
        for (int i = 0; i < 6; ++i)
            cells.append(texts.at(i));
        // The status is captured by copy, so the chip can be built after the order passed to
        // rowCells is gone.
        cells.append(GenericListCell::control([code](QWidget* parent) { return statusChip(code, parent); }));
        return cells;
    };
    // Absent parts are skipped without leaving a gap: number "A1", no product name and warehouse
    // "Nord" give "A1 Nord".
    p.searchTextOf = [](const ManufacturingOrder& order) {
        QStringList parts;
        for (const std::optional<QString>& part : { order.number, order.productName, order.warehouseName })
            if (part)
                parts.append(*part);
        return parts.join(QLatin1Char(' '));
    };
    p.onAdd = [this] { openDetail(std::nullopt); };
    p.reloadKey = m_reload;
    p.rowActionsBuilder
        = [this](QWidget* parent, const ManufacturingOrder& order) { return rowActions(parent, order); };
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

void ManufacturingOrderPage::reload()
{
    // The key goes up before params() copies it, so the new description differs from the last one
    // even when the filter is unchanged.
    ++m_reload;
    m_list->setParams(params());
}

QList<QWidget*> ManufacturingOrderPage::filterChips()
{
    QList<QWidget*> chips;
    // This chip gets an empty callback: the quotation is fixed by the constructor and nothing on
    // the page can clear it.
    if (m_quotationId) {
        QWidget* chip = dropDownFilterChip(QStringLiteral("mfgQuotationChip"),
            QStringLiteral("Devis #") + QString::number(*m_quotationId), {}, this);
        auto* icon = new QLabel(chip);
        icon->setPixmap(
            MaterialIcons::icon(QStringLiteral("request_quote"), AppTheme::colors().primary).pixmap(14, 14));
        // The cast relies on the chip having a horizontal layout; index 0 puts the icon before the
        // text.
        static_cast<QHBoxLayout*>(chip->layout())->insertWidget(0, icon);
        chips.append(chip);
    }
    if (m_status) {
        chips.append(dropDownFilterChip(
            QStringLiteral("mfgStatusChipFilter"), QStringLiteral("Statut : ") + mfgStatusLabel(*m_status),
            [this] { setStatusFilter(std::nullopt); }, this));
    }
    return chips;
}

void ManufacturingOrderPage::setStatusFilter(std::optional<QString> status)
{
    // Stored before reload(), since params() reads it for the loaders, the bar and the chips.
    m_status = std::move(status);
    reload();
}

void ManufacturingOrderPage::openFiltersSheet()
{
    openFilterSheet(new MfgFiltersSheet(m_status, this), this,
        [this](const std::optional<QString>& chosen) { setStatusFilter(chosen); });
}

QWidget* ManufacturingOrderPage::rowActions(QWidget* parent, const ManufacturingOrder& order)
{
    const MfgRowActions actions = mfgRowActions(QStringLiteral("mfg"), parent);
    QPointer<ManufacturingOrderPage> self = this;
    mfgOnView(actions, order.id, this, [this](qint64 id) { openDetail(id); });
    QMenu* menu = actions.menu;
    // Compared exactly, while the label ignores case: "draft" would read "Brouillon" and yet leave
    // "Lancer" disabled.
    const QString status = order.status;
    // Each entry keeps its own copy of the order and action, because both references end with this
    // call while the menu is used later.
    const auto entry = [&](const QString& label, const char* action, bool enabled) {
        mfgMenuEntry(menu, QStringLiteral("mfg"), label, action, enabled, this,
            [self, order, chosen = QString::fromLatin1(action)] {
                if (self)
                    self->runAction(order, chosen);
            });
    };
    entry(QStringLiteral("Lancer"), "release", status == QLatin1StringView("DRAFT"));
    entry(QStringLiteral("Démarrer"), "start", status == QLatin1StringView("RELEASED"));
    entry(QStringLiteral("Terminer"), "complete", status == QLatin1StringView("IN_PROGRESS"));
    // Open to every status but the two final ones, so an unknown status can still be cancelled
    // though no other step is enabled.
    entry(QStringLiteral("Annuler"), "cancel",
        status != QLatin1StringView("DONE") && status != QLatin1StringView("CANCELED"));
    return actions.box;
}

// An order without an id is ignored. Any text other than the first three means cancel, so a new
// action needs its own case here before the menu offers it.
void ManufacturingOrderPage::runAction(const ManufacturingOrder& order, const QString& action)
{
    if (!order.id)
        return;
    const qint64 id = *order.id;
    const MfgStep step = action == QLatin1StringView("release") ? MfgStep::release
        : action == QLatin1StringView("start")                  ? MfgStep::start
        : action == QLatin1StringView("complete")               ? MfgStep::complete
                                                                : MfgStep::cancel;
    fireAndForget(stepNow(id, order.status, step));
}

// As on the sheet: a lost answer or a refusal as done is settled by the order read again, and the
// list reads its page again whenever the order may no longer be at the status its row shows.
QCoro::Task<> ManufacturingOrderPage::stepNow(qint64 id, QString shown, MfgStep step)
{
    // Taken before the first suspension: the page may be closed while the server answers, and then
    // no member may be used.
    QPointer<ManufacturingOrderPage> self = this;
    QCoro::Task<WriteResult<ManufacturingOrder>> stepping
        = stepOrder(&m_controller, m_steps.forStep(id, step), id, step);
    const WriteResult<ManufacturingOrder> result = co_await stepping;
    if (!self)
        co_return;
    // With a record, its status is compared with the row's: shown "DRAFT" and read "RELEASED"
    // means moved. Without one, only a refusal counts as unmoved; a lost answer may have changed
    // the order, so the list is read again.
    const bool moved = result.record ? result.record->status != shown : result.status != WriteStatus::refused;
    if (result.isSaved() || moved)
        reload();
    // Success is told by the write's result, not by the move: an order moved by someone else
    // reloads the list but still shows the failure.
    if (result.isSaved())
        SnackbarUtil::showSuccess(this, QStringLiteral("Action effectuée avec succès."));
    else if (step == MfgStep::cancel)
        SnackbarUtil::showError(
            this, writeFailureWords(result.failure, QStringLiteral("L'annulation n'est pas confirmée")));
    else
        SnackbarUtil::showError(this, writeFailureWords(result.failure));
}

// No id opens the sheet for a new order. The return without a navigator comes before
// onceShownAgain(), so no reload is left waiting for a sheet that was never opened.
void ManufacturingOrderPage::openDetail(std::optional<qint64> id)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The sheet moves the order on (launched, started, done), the new order's sheet too: the list
    // reads it again however the sheet is left.
    onceShownAgain(this, [this] { reload(); });
    // The sheet's callback can come after this page is gone, hence the guarded pointer.
    QPointer<ManufacturingOrderPage> self = this;
    navigator->push(std::make_unique<ManufacturingOrderDetailPage>(m_container, id,
                        [self](bool created) {
                            if (self && created)
                                self->reload();
                        }),
        QString::fromLatin1(kManufacturingOrderDetailRoute));
}

} // namespace zantiro
