/*
 * Shows the reference products in a paged list filtered by review status, with header buttons that
 * open the import and bootstrap dialogs. The list is driven by a parameter object: a change of
 * filter or selection mode updates the members, then params() builds a fresh set with new header
 * buttons and callbacks and hands it to the list. reload() also raises the reload key, which it
 * does after a filter change, an accepted dialog or the return from a product's detail. Ticked ids
 * live in the page and not in the check boxes, so rows can be rebuilt without losing them.
 */
#include "features/reference_catalog/presentation/reference_catalog_admin_page.h"

#include "common/dates/day_text.h"
#include "common/widgets/choice_chip.h"
#include "common/widgets/labelled_field.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/reference_catalog/data/reference_catalog_admin_remote_datasource.h"
#include "features/reference_catalog/presentation/reference_bootstrap_dialog.h"
#include "features/reference_catalog/presentation/reference_import_dialog.h"
#include "features/reference_catalog/presentation/reference_status_chip.h"
#include "features/reference_catalog/providers.h"
#include "features/reference_catalog/public/reference_catalog_feature.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

namespace zantiro {

namespace {

using Status = ReferenceCatalogAdminPage::Status;
using Page = PaginatedResponse<ReferenceProductAdminModel>;

// The label is UTF-8, so read it with QString::fromUtf8; as Latin-1 its accents would break.
struct Choice {
    const char* label;
    Status status;
};

// The position in this table is also the index in the drop-down and in the chips, so the order
// links all three. A new entry also needs room in m_chips, which holds four.
const std::array<Choice, 4> kChoices { Choice { "À vérifier", ReferenceStatus::pending },
    Choice { "Approuvés", ReferenceStatus::approved }, Choice { "Rejetés", ReferenceStatus::rejected },
    Choice { "Tous", std::nullopt } };

// Gives a status its position in kChoices: rejected gives 2, and no status, meaning no filter,
// gives 3.
int indexOf(Status status)
{
    for (int i = 0; i < int(kChoices.size()); ++i) {
        if (kChoices[i].status == status)
            return i;
    }
    // A status without an entry falls back to the first choice, which keeps the index valid for
    // the chips and the drop-down.
    return 0;
}

QPushButton* outlinedAction(const QString& text, const QIcon& icon, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(icon, text, parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setIconSize(QSize(18, 18));
    return button;
}

// Treats a missing text and an empty one alike, so the cell is not left blank.
QString orDash(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

} // namespace

ReferenceCatalogAdminPage::ReferenceCatalogAdminPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_datasource(container.read(referenceCatalogAdminDatasourceProvider))
{
    setObjectName(QStringLiteral("referenceCatalogAdminPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Has to come before params(), which passes on both the filter bar and the chips made here.
    // The buttons can wait for showStatus() at the end, since it only marks the current choice.
    m_filterBar = buildStatusFilterBar();
    m_list = new GenericListPage<ReferenceProductAdminModel>(params(), this);
    m_list->setObjectName(QStringLiteral("referenceCatalogList"));
    column->addWidget(m_list);
    showStatus();
}

ChoiceChip* ReferenceCatalogAdminPage::chip(Status status) const { return m_chips[indexOf(status)]; }

QWidget* ReferenceCatalogAdminPage::buildStatusFilterBar()
{
    m_dropDown = new QComboBox;
    m_dropDown->setObjectName(QStringLiteral("referenceStatusDropDown"));
    for (const Choice& choice : kChoices)
        m_dropDown->addItem(QString::fromUtf8(choice.label));
    m_dropDown->setMinimumWidth(190);
    m_dropDown->setMaximumWidth(240);
    // activated fires on the user's choice and not on setCurrentIndex, so showStatus() can move
    // the drop-down without starting another reload.
    connect(
        m_dropDown, &QComboBox::activated, this, [this](int index) { setStatus(kChoices[index].status); });
    QWidget* bar = labelledField(QStringLiteral("Statut"), m_dropDown, nullptr);
    bar->setObjectName(QStringLiteral("referenceStatusFilterBar"));

    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < int(kChoices.size()); ++i) {
        auto* chip = new ChoiceChip(QString::fromUtf8(kChoices[i].label));
        chip->setObjectName(QStringLiteral("referenceStatusChip%1").arg(i));
        group->addButton(chip);
        const Status status = kChoices[i].status;
        // Chosen again even when already selected: it reloads.
        connect(chip, &QPushButton::clicked, this, [this, status] { setStatus(status); });
        m_chips[i] = chip;
    }
    return bar;
}

// Describes the list for the current filter, selection mode and reload key. Each call also
// replaces the header buttons, so call it only to hand the outcome to the list.
GenericListPage<ReferenceProductAdminModel>::Params ReferenceCatalogAdminPage::params()
{
    // The datasource and status are captured by value below. A fetch function therefore keeps the
    // filter it was built with, and a new filter reaches the list only through new params.
    const std::shared_ptr<ReferenceCatalogAdminRemoteDatasource> datasource = m_datasource;
    const Status status = m_status;
    GenericListPage<ReferenceProductAdminModel>::Params p;
    p.title = QStringLiteral("Catalogue de référence");
    p.subtitle
        = QStringLiteral("Produits alimentaires connus d'Zantiro — proposés aux magasins, jamais imposés.");
    p.headerActions = headerActions();
    p.hasActiveFilters = status.has_value();
    p.inlineFilters = m_filterBar;
    p.filterChips = { m_chips.begin(), m_chips.end() };
    p.searchPage = [datasource, status](int page, int size, QString query) {
        return datasource->searchProducts(page, size, status, std::move(query));
    };
    p.fetchPage
        = [datasource, status](int page, int size) { return datasource->searchProducts(page, size, status); };
    p.searchTextOf = [](const ReferenceProductAdminModel& row) {
        return QStringList { row.name, row.barcode, row.brandName.value_or(QString()) }.join(
            QLatin1Char(' '));
    };
    // Seven columns, in the same order as the priorities below and the cells returned by rowCells;
    // change the three together. The first has no title because it holds the tick box.
    p.columns = { QString(), QStringLiteral("Code-barres"), QStringLiteral("Nom"), QStringLiteral("Marque"),
        QStringLiteral("Catégorie"), QStringLiteral("Statut"), QStringLiteral("Créé le") };
    p.columnPriorities = { GenericListColumnPriority::essential, GenericListColumnPriority::secondary,
        GenericListColumnPriority::essential, GenericListColumnPriority::expandedOnly,
        GenericListColumnPriority::expandedOnly, GenericListColumnPriority::essential,
        GenericListColumnPriority::secondary };
    // The callbacks are held by the list, so they check that the page still exists before using
    // it.
    QPointer<ReferenceCatalogAdminPage> self = this;
    p.rowCells = [self](const ReferenceProductAdminModel& row) {
        return self ? self->rowCells(row) : QList<GenericListCell>();
    };
    p.reloadKey = m_reloadKey;
    p.onView = [self](const ReferenceProductAdminModel& row) {
        if (self)
            self->openDetail(row.id);
    };
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

// Makes new buttons at each call, since which ones exist depends on the filter and the selection
// mode. In selection mode under the approved filter there are four: toggle, import selection,
// import all, bootstrap. Under another filter only the last two remain.
QList<QWidget*> ReferenceCatalogAdminPage::headerActions()
{
    QList<QWidget*> actions;
    // Both are cleared first because the branches below may not make them again; otherwise the
    // accessors could still return buttons of the previous header.
    m_selectionButton = nullptr;
    m_importSelected = nullptr;
    const QColor iconColour = AppTheme::colors().primary;
    if (m_status == ReferenceStatus::approved) {
        auto* toggle = new QToolButton(this);
        toggle->setObjectName(QStringLiteral("referenceSelectionToggle"));
        toggle->setAutoRaise(true);
        toggle->setIcon(MaterialIcons::icon(
            m_selectionMode ? QStringLiteral("close") : QStringLiteral("checklist"), iconColour));
        toggle->setToolTip(m_selectionMode ? QStringLiteral("Quitter la sélection")
                                           : QStringLiteral("Sélectionner des produits"));
        toggle->setAccessibleName(toggle->toolTip());
        connect(toggle, &QToolButton::clicked, this, &ReferenceCatalogAdminPage::toggleSelectionMode);
        m_selectionButton = toggle;
        actions.append(toggle);
        if (m_selectionMode) {
            auto* import = new QPushButton(
                AppIcons::icon(AppIcon::download, AppTheme::colors().onPrimary), QString(), this);
            import->setObjectName(QStringLiteral("referenceImportSelected"));
            import->setIconSize(QSize(18, 18));
            connect(import, &QPushButton::clicked, this,
                [this] { openImportDialog(ReferenceImportScope::selected); });
            m_importSelected = import;
            actions.append(import);
            // The button was made without text, so this gives it its first label and enabled
            // state. It works on m_importSelected, which must be set by then.
            refreshImportButton();
        }
    }
    m_importAll = outlinedAction(QStringLiteral("Importer tout le catalogue"),
        MaterialIcons::icon(QStringLiteral("checklist"), iconColour), QStringLiteral("referenceImportAll"),
        this);
    connect(
        m_importAll, &QPushButton::clicked, this, [this] { openImportDialog(ReferenceImportScope::all); });
    m_bootstrap = outlinedAction(QStringLiteral("Initialiser depuis cette société"),
        MaterialIcons::icon(QStringLiteral("cloud_upload"), iconColour), QStringLiteral("referenceBootstrap"),
        this);
    connect(m_bootstrap, &QPushButton::clicked, this, &ReferenceCatalogAdminPage::openBootstrapDialog);
    actions.append(m_importAll);
    actions.append(m_bootstrap);
    return actions;
}

QList<GenericListCell> ReferenceCatalogAdminPage::rowCells(const ReferenceProductAdminModel& row)
{
    // Stays an empty cell outside selection mode and on rows that are not approved, so the other
    // cells keep their columns.
    GenericListCell tick;
    if (m_selectionMode && row.status == ReferenceStatus::approved) {
        QPointer<ReferenceCatalogAdminPage> self = this;
        const qint64 id = row.id;
        tick = GenericListCell::control([self, id](QWidget* parent) -> QWidget* {
            auto* box = new QCheckBox(parent);
            box->setObjectName(QStringLiteral("referenceRowTick"));
            box->setAccessibleName(QStringLiteral("Sélectionner"));
            // Restores the tick from the page's ids when a row is built again. It is set before
            // toggled is connected, so restoring does not count as a change by the user.
            box->setChecked(self && self->m_selectedIds.contains(id));
            QObject::connect(box, &QCheckBox::toggled, box, [self, id](bool on) {
                if (self)
                    self->setTicked(id, on);
            });
            return box;
        });
    }
    // Copied because the function making the chip may run after the row reference is no longer
    // valid.
    const ReferenceStatus status = row.status;
    return { tick, row.barcode, shownField(row.name), orDash(shownField(row.brandName.value_or(QString()))),
        row.category ? orDash(shownField(row.category->name)) : QStringLiteral("-"),
        GenericListCell::control(
            [status](QWidget* parent) -> QWidget* { return new ReferenceStatusChip(status, parent); }),
        row.createdAt ? DayText::slashed(*row.createdAt) : QStringLiteral("-") };
}

// Keeps the ids unique and in ticking order: ticking 7, 3, then 7 again leaves 7, 3. The rows are
// not rebuilt, only the import button follows.
void ReferenceCatalogAdminPage::setTicked(qint64 id, bool ticked)
{
    if (ticked && !m_selectedIds.contains(id))
        m_selectedIds.append(id);
    else if (!ticked)
        m_selectedIds.removeAll(id);
    refreshImportButton();
}

void ReferenceCatalogAdminPage::refreshImportButton()
{
    // The button exists only in selection mode under the approved filter; elsewhere there is
    // nothing to update.
    if (!m_importSelected)
        return;
    // Three ticked products give "Importer (3)"; with none it reads "Importer (0)" and is
    // disabled.
    m_importSelected->setText(
        QStringLiteral("Importer (") + QString::number(m_selectedIds.size()) + QStringLiteral(")"));
    m_importSelected->setEnabled(!m_selectedIds.isEmpty());
}

// Brings the drop-down and the chips in line with m_status, whichever of them was used. setChecked
// does not emit clicked, so this does not call setStatus again. The chips form an exclusive group,
// where checking the new one unchecks the old.
void ReferenceCatalogAdminPage::showStatus()
{
    const int index = indexOf(m_status);
    m_dropDown->setCurrentIndex(index);
    for (int i = 0; i < int(m_chips.size()); ++i)
        m_chips[i]->setChecked(i == index);
}

// Shared by the drop-down and the chips. The status must be stored before the two calls, as both
// read it from m_status.
void ReferenceCatalogAdminPage::setStatus(Status status)
{
    // The selection is kept: its buttons show only under "Approuvés", its boxes on approved rows.
    m_status = status;
    showStatus();
    reload();
}

// Entering and leaving both start from an empty selection. The reload key is left as it is, since
// only the boxes and header buttons change, not the products asked for.
void ReferenceCatalogAdminPage::toggleSelectionMode()
{
    m_selectionMode = !m_selectionMode;
    m_selectedIds.clear();
    m_list->setParams(params());
}

void ReferenceCatalogAdminPage::reload()
{
    // Raised before params() reads it, so that the list receives a key different from the last
    // one.
    ++m_reloadKey;
    m_list->setParams(params());
}

void ReferenceCatalogAdminPage::openImportDialog(ReferenceImportScope scope)
{
    // Stays without a value when everything is imported, which differs from an empty selection.
    // The dialog is given the ids as they stand when it opens.
    std::optional<QList<qint64>> ids;
    if (scope == ReferenceImportScope::selected)
        ids = m_selectedIds;
    auto* dialog = new ReferenceImportDialog(m_container, scope, ids, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // Only an accepted import clears the ticks and leaves selection mode; after a cancel the
    // selection is still there to try again. Both members change before reload(), which builds the
    // header and rows from them.
    connect(dialog, &QDialog::finished, this, [this](int result) {
        if (result != QDialog::Accepted)
            return;
        m_selectedIds.clear();
        m_selectionMode = false;
        reload();
    });
    dialog->open();
}

void ReferenceCatalogAdminPage::openBootstrapDialog()
{
    auto* dialog = new ReferenceBootstrapDialog(m_container, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // An accepted bootstrap has created products, so the list is read again. The selection is left
    // alone.
    connect(dialog, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted)
            reload();
    });
    dialog->open();
}

// Whatever happened on the review, the list is read again once it closes.
void ReferenceCatalogAdminPage::openDetail(qint64 id)
{
    NavService* nav = m_container.read(navServiceProvider);
    // The "id" key must match the one the detail route reads its argument from.
    nav->pushRoute(QString::fromLatin1(kReferenceProductDetailRoute), { { QStringLiteral("id"), id } });
    onceShownAgain(this, [this] { reload(); });
}

} // namespace zantiro
