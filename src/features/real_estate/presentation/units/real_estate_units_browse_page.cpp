#include "features/real_estate/presentation/units/real_estate_units_browse_page.h"

#include "common/money/parse_amount.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/number_field.h"
#include "common/widgets/refresh_action.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/alive_guard.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/platform/file_saver.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_export_datasource.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/presentation/floor_plan/real_estate_floor_plan_editor_page.h"
#include "features/real_estate/presentation/public/deliver_unit_flow.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/unit_import/real_estate_unit_import_wizard.h"
#include "features/real_estate/presentation/units/real_estate_unit_form_page.h"
#include "features/real_estate/presentation/units/units_plan_view.h"
#include "features/real_estate/presentation/units/units_widgets.h"
#include "features/real_estate/presentation/widgets/responsive_rows.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCompleter>
#include <QCoroSignal>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <utility>

namespace zantiro {

namespace {

const QString kTotalTooltip
    = QStringLiteral("Toutes les unités du périmètre filtré actuel, y compris les unités annulées.");

QColor hex(int rgb) { return QColor::fromRgb(QRgb(rgb)); }

QLabel* smallLabel(const QString& text, QWidget* parent, const char* objectName = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    label->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 11px;"));
    return label;
}

QWidget* labelledControl(const QString& label, QWidget* control, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* title = smallLabel(label, box);
    title->setBuddy(control);
    control->setParent(box);
    column->addWidget(title);
    column->addWidget(control);
    return box;
}

QLabel* unitStatusChip(const QString& status, QWidget* parent)
{
    auto* chip = new QLabel(unitStatusText(status), parent);
    chip->setObjectName(QStringLiteral("unit_status_chip"));
    chip->setAlignment(Qt::AlignCenter);
    chip->setStyleSheet(QStringLiteral("background: %1; color: white; font-size: 11px; font-weight: 600;"
                                       " border-radius: 8px; padding: 1px 8px;")
                            .arg(unitStatusColor(status).name()));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

QString moneyOr(const std::optional<double>& amount, const QString& none = QStringLiteral("-"))
{
    return amount ? realEstateUnitMoney(*amount) : none;
}

QString floorDigits(const std::optional<qint64>& floor)
{
    return floor ? QString::number(*floor) : QStringLiteral("-");
}

QString textOr(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

// "Tous" first (no value), then the choices; the current one selected.
QComboBox* choiceBox(const char* objectName, const QString& allLabel,
    const QList<QPair<QString, QVariant>>& choices, const QVariant& current, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(objectName));
    combo->addItem(allLabel);
    for (const auto& [label, value] : choices) {
        combo->addItem(label, value);
        if (current.isValid() && value == current)
            combo->setCurrentIndex(combo->count() - 1);
    }
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMaximumWidth(260);
    combo->setFocusPolicy(Qt::StrongFocus);
    return combo;
}

// Each cell reads in its own text's direction: a French figure ("18 000,000 TND", "-1") keeps its
// order in a right-to-left page, where the cell stays where the mirrored table puts it.
class CellDirectionDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const Qt::LayoutDirection own = option->text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        if (own == option->direction)
            return;
        option->displayAlignment
            = QStyle::visualAlignment(option->direction, option->displayAlignment) | Qt::AlignAbsolute;
        option->direction = own;
    }
};

} // namespace

RealEstateUnitsBrowsePage::RealEstateUnitsBrowsePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_repository(container.read(realEstateRepositoryProvider))
    , m_photos(container.read(unitPhotoCacheProvider))
{
    setObjectName(QStringLiteral("realEstateUnitsBrowsePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<RealEstateUnitsBrowsePage> self = this;
    auto* header = new EntityHeader(QStringLiteral("Unités immobilières"),
        QStringLiteral("Gérez toutes les unités de vos projets"),
        {
            { .label = QStringLiteral("Exporter"),
                .icon = QStringLiteral("arrow_downward"),
                .onPressed =
                    [self] {
                        if (self)
                            fireAndForget(self->exportCsv());
                    } },
            { .label = QStringLiteral("Importer"),
                .icon = QStringLiteral("upload_file"),
                .onPressed =
                    [self] {
                        if (self)
                            fireAndForget(self->openImport());
                    } },
            { .label = QStringLiteral("Nouvelle unité"),
                .icon = QStringLiteral("add"),
                .onPressed =
                    [self] {
                        if (self)
                            fireAndForget(self->openAddUnit());
                    },
                .primary = true },
        },
        nullptr, this);
    header->setObjectName(QStringLiteral("units_header"));
    column->addWidget(header);
    m_host = new QVBoxLayout;
    m_host->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_host, 1);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("units_search"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher une unité..."));
    m_search->addAction(
        AppIcons::icon(AppIcon::search, AppTheme::colors().mutedText), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(260);
    m_search->hide();
    // Only Enter searches: the server is asked once per submitted text.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        m_page = 0;
        reload();
    });
    m_refresh = installRefreshAction(this, [this] { reload(); });
    m_refresh->setObjectName(QStringLiteral("units_refresh"));
    m_refresh->setParent(this);
    m_refresh->hide();

    m_projectsSubscription = m_container.listen(realEstateProjectControllerProvider, [this](const auto&) {
        if (m_load == Load::loaded)
            rebuild();
    });
    reload();
    // The projects of the filter, once the page is on screen.
    QTimer::singleShot(0, this, [this] {
        if (RealEstateProjectController* projects = m_container.notifier(realEstateProjectControllerProvider))
            fireAndForget(projects->loadPage());
    });
}

RealEstateUnitsBrowsePage::~RealEstateUnitsBrowsePage() = default;

UnitsPlanView* RealEstateUnitsBrowsePage::planView() const { return m_planView; }

bool RealEstateUnitsBrowsePage::hasActiveFilters() const
{
    return m_block || m_floor || m_unitType || m_status || m_bounds.count() > 0
        || !m_search->text().trimmed().isEmpty();
}

// Two requests with a project: the filtered rows, and all of its units for the block and floor
// choices. Each keeps only its latest answer.
void RealEstateUnitsBrowsePage::reload()
{
    m_load = Load::loading;
    m_planBlock.reset();
    m_planFloor.reset();
    const QString search = m_search->text().trimmed();
    RealEstateUnitFilters filters { .block = m_block,
        .floor = m_floor ? std::optional<int>(int(*m_floor)) : std::nullopt,
        .unitType = m_unitType,
        .status = m_status,
        .search = search.isEmpty() ? std::nullopt : std::optional<QString>(search) };
    m_unitsLoad.start(
        this, m_repository->browseUnits(m_projectId, filters),
        [this](QList<RealEstateUnitListItem> units) {
            m_units = std::move(units);
            m_error = nullptr;
            m_load = Load::loaded;
            // Found again in the whole answer, before the local bounds.
            m_selected
                = reselectUnit(m_units, m_selected ? std::optional<qint64>(m_selected->id) : std::nullopt);
            rebuild();
        },
        [this](const std::exception_ptr& error) {
            m_error = error;
            m_load = Load::failed;
            rebuild();
        });
    if (m_projectId) {
        m_projectUnitsLoad.start(
            this, m_repository->browseUnits(m_projectId),
            [this](QList<RealEstateUnitListItem> units) {
                m_projectUnits = std::move(units);
                if (m_load == Load::loaded)
                    rebuild();
            },
            [this](const std::exception_ptr&) { m_projectUnits.clear(); });
    } else {
        m_projectUnitsLoad.cancel();
        m_projectUnits.clear();
    }
    rebuild();
}

void RealEstateUnitsBrowsePage::setProject(std::optional<qint64> projectId)
{
    m_projectId = projectId;
    m_block.reset();
    m_floor.reset();
    m_page = 0;
    reload();
}

void RealEstateUnitsBrowsePage::setBlock(std::optional<QString> block)
{
    m_block = std::move(block);
    m_page = 0;
    reload();
}

void RealEstateUnitsBrowsePage::setFloor(std::optional<qint64> floor)
{
    m_floor = floor;
    m_page = 0;
    reload();
}

void RealEstateUnitsBrowsePage::setUnitType(std::optional<QString> unitType)
{
    m_unitType = std::move(unitType);
    m_page = 0;
    reload();
}

void RealEstateUnitsBrowsePage::setStatus(std::optional<QString> status)
{
    m_status = std::move(status);
    m_page = 0;
    reload();
}

void RealEstateUnitsBrowsePage::applyBounds(UnitBounds bounds)
{
    m_bounds = bounds;
    m_page = 0;
    rebuild();
}

void RealEstateUnitsBrowsePage::resetFilters()
{
    m_projectId.reset();
    m_block.reset();
    m_floor.reset();
    m_unitType.reset();
    m_status.reset();
    m_bounds = {};
    m_search->clear();
    m_page = 0;
    reload();
}

void RealEstateUnitsBrowsePage::setViewMode(ViewMode mode)
{
    m_viewMode = mode;
    rebuild();
}

void RealEstateUnitsBrowsePage::setPage(int page)
{
    m_page = std::max(0, page);
    rebuild();
}

void RealEstateUnitsBrowsePage::setPageSize(int size)
{
    m_pageSize = size;
    m_page = 0;
    rebuild();
}

void RealEstateUnitsBrowsePage::selectUnit(const RealEstateUnitListItem& unit)
{
    m_selected = unit;
    markSelection();
    if (m_planView)
        m_planView->setSelectedId(unit.id);
    rebuildPanel();
}

void RealEstateUnitsBrowsePage::openPlanForUnit(const RealEstateUnitListItem& unit)
{
    m_viewMode = ViewMode::plan;
    m_planBlock = unit.block;
    m_planFloor = unit.floor.value_or(0);
    rebuild();
}

QCoro::Task<> RealEstateUnitsBrowsePage::openFloorPlanEditor(
    QString block, qint64 floor, QList<RealEstateUnitListItem> units)
{
    if (!m_projectId)
        co_return;
    QPointer<RealEstateUnitsBrowsePage> self = this;
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        navigator = m_container.read(navServiceProvider)->navigator();
    if (!navigator)
        co_return;
    auto editor = std::make_unique<RealEstateFloorPlanEditorPage>(
        m_container, std::move(block), unitFloorLabel(floor), std::move(units));
    QWidget* shown = editor.get();
    navigator->push(std::move(editor), QString::fromLatin1(kRealEstateFloorPlanEditorRoute));
    QCoro::Task<> closing = untilPopped(navigator, shown);
    co_await closing;
    // The positions saved there are read again; the plan starts over on the first block.
    if (self)
        reload();
}

void RealEstateUnitsBrowsePage::openFullscreenPlan(
    const QString& block, qint64 floor, QList<RealEstateUnitListItem> units)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        navigator = m_container.read(navServiceProvider)->navigator();
    if (!navigator)
        return;
    QPointer<RealEstateUnitsBrowsePage> self = this;
    navigator->push(std::make_unique<UnitsPlanFullScreenPage>(block, floor, std::move(units),
        m_selected ? std::optional<qint64>(m_selected->id) : std::nullopt,
        [self](const RealEstateUnitListItem& unit) {
            if (self)
                self->selectUnit(unit);
        }));
}

UnitBounds RealEstateUnitsBrowsePage::readBounds(
    const QString& minPrice, const QString& maxPrice, const QString& minSurface, const QString& maxSurface)
{
    return { parseAmountOrNull(minPrice), parseAmountOrNull(maxPrice), parseAmountOrNull(minSurface),
        parseAmountOrNull(maxSurface) };
}

void RealEstateUnitsBrowsePage::openAdvancedFilters()
{
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("units_advanced_dialog"));
    dialog->setWindowTitle(QStringLiteral("Filtres avancés"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("Filtres avancés"), dialog);
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px;"));
    column->addWidget(title);
    const auto shown = [](const std::optional<double>& bound) {
        return bound ? QString::number(std::llround(*bound)) : QString();
    };
    struct Entry {
        const char* name;
        QString label;
        std::optional<double> value;
    };
    const Entry entries[] = {
        { "units_min_price", QStringLiteral("Prix min (TND)"), m_bounds.minPrice },
        { "units_max_price", QStringLiteral("Prix max (TND)"), m_bounds.maxPrice },
        { "units_min_surface", QStringLiteral("Surface min (m²)"), m_bounds.minSurface },
        { "units_max_surface", QStringLiteral("Surface max (m²)"), m_bounds.maxSurface },
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    QList<NumberField*> fields;
    for (int i = 0; i < 4; ++i) {
        auto* field
            = new NumberField({ .label = entries[i].label, .isDecimal = true, .decimals = 3 }, dialog);
        field->setObjectName(QString::fromLatin1(entries[i].name));
        field->lineEdit()->setText(shown(entries[i].value));
        field->setMinimumWidth(180);
        grid->addWidget(field, i / 2, i % 2);
        fields << field;
    }
    column->addLayout(grid);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("units_advanced_cancel"));
    QPushButton* apply = buttons->addButton(QStringLiteral("Appliquer"), QDialogButtonBox::AcceptRole);
    apply->setObjectName(QStringLiteral("units_advanced_apply"));
    apply->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    column->addWidget(buttons);
    QPointer<RealEstateUnitsBrowsePage> self = this;
    connect(dialog, &QDialog::accepted, this, [self, fields] {
        if (!self)
            return;
        self->applyBounds(readBounds(fields[0]->lineEdit()->text(), fields[1]->lineEdit()->text(),
            fields[2]->lineEdit()->text(), fields[3]->lineEdit()->text()));
    });
    dialog->open();
    fields.first()->lineEdit()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> RealEstateUnitsBrowsePage::exportCsv()
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    const std::shared_ptr<RealEstateExportDatasource> exports
        = m_container.read(realEstateExportDatasourceProvider);
    FileSaver* saver = m_container.read(fileSaverProvider);
    const QString search = m_search->text().trimmed();
    std::exception_ptr failure;
    try {
        // Block, floor and the local bounds are not the export's.
        QCoro::Task<QByteArray> download = exports->downloadUnitsCsv(m_projectId,
            search.isEmpty() ? std::nullopt : std::optional<QString>(search), m_status, m_unitType);
        const QByteArray bytes = co_await download;
        if (!self)
            co_return;
        QCoro::Task<std::optional<QString>> choosing
            = saver->chooseSavePath(this, QStringLiteral("Exporter les unités"),
                QStringLiteral("unites-immobilieres.csv"), QStringLiteral("Fichiers CSV (*.csv)"));
        const std::optional<QString> path = co_await choosing;
        if (!self || !path)
            co_return;
        writeWholeFile(*path, bytes);
        SnackbarUtil::showSuccess(this, QStringLiteral("Export enregistré : ") + *path);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A download fails on the raw pipeline: said in words, never as the transport's own text.
    if (self)
        SnackbarUtil::showError(this, failureWords(failure));
}

QCoro::Task<> RealEstateUnitsBrowsePage::openImport()
{
    QList<RealEstateProject> projects;
    const RealEstateProjectController::State state = m_container.read(realEstateProjectControllerProvider);
    if (state.hasValue() && !state.hasError())
        projects = state.value()->content;
    if (projects.isEmpty()) {
        SnackbarUtil::showError(this, QStringLiteral("Aucun projet disponible."));
        co_return;
    }
    QPointer<RealEstateUnitsBrowsePage> self = this;
    // Named before it is awaited: a call's temporaries in a co_await are not safe with GCC 12.
    QCoro::Task<> showing
        = showRealEstateUnitImportWizard(this, m_container, std::move(projects), m_projectId, [self] {
              if (self)
                  self->reload();
          });
    co_await showing;
}

QCoro::Task<> RealEstateUnitsBrowsePage::openUnitDetail(RealEstateUnitListItem item)
{
    // A second click while the unit is read opens no second form.
    if (m_opening)
        co_return;
    m_opening = true;
    QPointer<RealEstateUnitsBrowsePage> self = this;
    const std::shared_ptr<RealEstateRepository> repository = m_repository;
    std::exception_ptr failure;
    try {
        QCoro::Task<RealEstateUnit> reading = repository->getUnitById(item.id);
        RealEstateUnit unit = co_await reading;
        if (!self)
            co_return;
        m_opening = false;
        Navigator* navigator = Navigator::of(this);
        if (!navigator)
            navigator = m_container.read(navServiceProvider)->navigator();
        if (!navigator)
            co_return;
        auto form = std::make_unique<RealEstateUnitFormPage>(m_container, item.projectId, std::move(unit));
        QWidget* shown = form.get();
        navigator->push(std::move(form), QString::fromLatin1(kRealEstateUnitFormRoute));
        QCoro::Task<> closing = untilPopped(navigator, shown);
        co_await closing;
        if (self)
            reload();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_opening = false;
    if (failure)
        SnackbarUtil::showError(this, failureWords(failure));
}

// A wheel over a drop-down the user has not entered scrolls the page: it never changes a filter,
// and so never reloads, by passing over it.
bool RealEstateUnitsBrowsePage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel)
        if (auto* combo = qobject_cast<QComboBox*>(watched); combo && !combo->hasFocus()) {
            for (QWidget* up = combo->parentWidget(); up; up = up->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                    QCoreApplication::sendEvent(scroll->viewport(), event);
                    break;
                }
            return true;
        }
    return QWidget::eventFilter(watched, event);
}

void RealEstateUnitsBrowsePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= kSidePanelFrom;
    if (wide != m_wide && m_load == Load::loaded) {
        m_wide = wide;
        rebuild();
    }
    m_wide = wide;
}

// The search field and the refresh button outlive the rebuilds: a typed search stays.
void RealEstateUnitsBrowsePage::keepToolsAside()
{
    m_search->setParent(this);
    m_search->hide();
    m_refresh->setParent(this);
    m_refresh->hide();
}

void RealEstateUnitsBrowsePage::rebuild()
{
    int scrolled = 0;
    if (m_content)
        if (auto* scroll = m_content->findChild<QScrollArea*>(QStringLiteral("units_scroll")))
            scrolled = scroll->verticalScrollBar()->value();
    const bool hadFocus = m_search->hasFocus();
    keepToolsAside();
    // Out of the page at once, deleted once its own signal (a combo's choice) has returned.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_table = nullptr;
    m_planView = nullptr;
    m_panel = nullptr;
    m_panelSlot = nullptr;
    m_wide = width() >= kSidePanelFrom;
    QWidget* content = nullptr;
    if (m_load == Load::loading) {
        content = new AppLoadingState(QStringLiteral("Chargement des unités..."), this);
        content->setObjectName(QStringLiteral("units_loading"));
    } else if (m_load == Load::failed) {
        content = guidedEmptyState(
            QStringLiteral("error_outline"),
            QStringLiteral("Impossible de charger les unités. Vérifiez votre connexion et réessayez."),
            QStringLiteral("Réessayer"), [this] { reload(); }, "units_failed");
    } else {
        content = buildLoaded();
    }
    m_content = content;
    m_host->addWidget(content);
    content->show();
    if (m_load == Load::loaded) {
        if (hadFocus)
            m_search->setFocus(Qt::OtherFocusReason);
        if (scrolled > 0)
            if (auto* scroll = content->findChild<QScrollArea*>(QStringLiteral("units_scroll")))
                QTimer::singleShot(
                    0, scroll, [scroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
    }
}

QWidget* RealEstateUnitsBrowsePage::buildLoaded()
{
    const QList<RealEstateUnitListItem> shown = shownUnits();
    auto* root = new QWidget(this);
    root->setObjectName(QStringLiteral("units_loaded"));
    auto* row = new QHBoxLayout(root);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* scroll = new QScrollArea(root);
    scroll->setObjectName(QStringLiteral("units_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    QWidget* kpis = buildKpiRow(shown);
    column->addWidget(kpis);
    column->addWidget(buildFilters());
    const QList<UnitKpiTile*> tiles = kpis->findChildren<UnitKpiTile*>();
    if (!tiles.isEmpty())
        QWidget::setTabOrder(tiles.last(), m_search);
    column->addWidget(buildViewTabs());
    QLabel* guidance = smallLabel(m_viewMode == ViewMode::plan
            ? QStringLiteral("Visualiser la disponibilité par bloc et étage.")
            : m_viewMode == ViewMode::grid
            ? QStringLiteral("Comparer les unités sous forme de cartes.")
            : QStringLiteral("Rechercher, trier et gérer rapidement les unités."),
        inner, "units_guidance");
    column->addWidget(guidance);
    column->addWidget(buildBody(shown));
    scroll->setWidget(inner);
    row->addWidget(scroll, 1);

    if (m_wide) {
        auto* side = new QScrollArea(root);
        side->setObjectName(QStringLiteral("units_side"));
        side->setWidgetResizable(true);
        side->setFrameShape(QFrame::NoFrame);
        side->setFixedWidth(kPanelWidth + 16);
        auto* sideInner = new QWidget(side);
        auto* sideColumn = new QVBoxLayout(sideInner);
        sideColumn->setContentsMargins(0, 12, 16, 16);
        sideColumn->addStretch(1);
        m_panelSlot = sideColumn;
        side->setWidget(sideInner);
        row->addWidget(side);
        side->setVisible(m_selected.has_value());
    } else {
        m_panelSlot = column;
    }
    column->addStretch(1);
    rebuildPanel();
    return root;
}

void RealEstateUnitsBrowsePage::rebuildPanel()
{
    if (!m_panelSlot)
        return;
    if (m_panel) {
        m_panel->hide();
        m_panel->setParent(nullptr);
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    if (auto* side = m_content ? m_content->findChild<QScrollArea*>(QStringLiteral("units_side")) : nullptr)
        side->setVisible(m_selected.has_value());
    if (!m_selected)
        return;
    m_panel = buildDetailPanel(*m_selected);
    if (m_wide) {
        m_panelSlot->insertWidget(0, m_panel);
    } else {
        // Under the content, before the closing stretch.
        m_panelSlot->insertWidget(std::max(0, m_panelSlot->count() - 1), m_panel);
    }
    m_panel->show();
}

QWidget* RealEstateUnitsBrowsePage::buildKpiRow(const QList<RealEstateUnitListItem>& units)
{
    const UnitKpis k = unitKpis(units);
    QPointer<RealEstateUnitsBrowsePage> self = this;
    const auto filterOn = [self](std::optional<QString> status) {
        return [self, status] {
            if (self)
                self->setStatus(status);
        };
    };
    const auto statusTile
        = [&](const char* code, const QString& label, int count, const QString& tooltip, const char* icon) {
              const QString status = QString::fromLatin1(code);
              return new UnitKpiTile({ .label = label,
                  .value = QString::number(count),
                  .caption = k.share(count),
                  .tooltip = tooltip,
                  .icon = QString::fromLatin1(icon),
                  .color = unitStatusColor(status),
                  .onTap = filterOn(status),
                  .active = m_status == status });
          };
    QList<QWidget*> tiles {
        new UnitKpiTile({ .label = QStringLiteral("Total unités"),
            .value = QString::number(k.total),
            .caption = QStringLiteral("100%"),
            .tooltip = kTotalTooltip,
            .icon = QStringLiteral("home_work"),
            .color = hex(0x1565C0),
            .onTap = filterOn(std::nullopt),
            .active = !m_status }),
        statusTile("AVAILABLE", QStringLiteral("Disponibles"), k.available,
            QStringLiteral("Unités au statut Disponible : prêtes à être réservées ou vendues."),
            "check_circle_outline"),
        statusTile("RESERVED", QStringLiteral("Réservées"), k.reserved,
            QStringLiteral(
                "Unités actuellement réservées par un prospect ou un client, contrat pas encore signé."),
            "timelapse"),
        statusTile("SOLD", QStringLiteral("Vendues"), k.sold,
            QStringLiteral("Unités vendues (contrat signé), pas encore livrées. Distinct de Livrées."),
            "sell"),
        statusTile("DELIVERED", QStringLiteral("Livrées"), k.delivered,
            QStringLiteral("Unités vendues et déjà remises au client (statut final)."), "handshake"),
        statusTile("CANCELED", QStringLiteral("Non disponibles"), k.canceled,
            QStringLiteral("Unités annulées, non commercialisables actuellement."), "lock"),
        new UnitKpiTile({ .label = QStringLiteral("Taux de vente"),
            .value = k.salesRate(),
            .tooltip
            = QStringLiteral("(Vendues + Livrées) ÷ (Total − Non disponibles) × 100. N'est pas cliquable : "
                             "ne correspond à aucun filtre statut unique."),
            .icon = QStringLiteral("trending_up"),
            .color = unitStatusColor(QStringLiteral("AVAILABLE")) }),
        new UnitKpiTile({ .label = QStringLiteral("Valeur du portefeuille HT"),
            .value = realEstateUnitMoney(k.portfolio),
            .caption = QStringLiteral("HT, portefeuille visible"),
            .tooltip
            = QStringLiteral("Somme du prix HT de toutes les unités du périmètre filtré actuel — pas "
                             "uniquement les unités "
                             "vendues. Toujours HT, y compris en vue multi-projets où certains projets ont "
                             "une TVA renseignée "
                             "et d'autres non (un mélange HT/TTC dans un même total n'aurait pas de sens)."),
            .icon = QStringLiteral("account_balance_wallet"),
            .color = hex(0x7C3AED) }),
    };
    auto* grid = new ResponsiveGrid(tiles, [](int w) {
        return w >= 1300 ? 8 : w >= 1100 ? 4 : w >= 760 ? 3 : w >= 420 ? 2 : 1;
    });
    grid->setObjectName(QStringLiteral("units_kpis"));
    return grid;
}

QWidget* RealEstateUnitsBrowsePage::buildFilters()
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("units_filters"));
    card->setStyleSheet(QStringLiteral("#units_filters { background: white; border: 1px solid #E5E7EB;"
                                       " border-radius: 12px; }"));
    auto* flow = new FlowLayout(card, 12);
    flow->setContentsMargins(12, 10, 12, 10);

    m_search->setParent(card);
    m_search->show();
    flow->addWidget(labelledControl(QStringLiteral("Recherche"), m_search, card));

    QList<QPair<QString, QVariant>> projects;
    const RealEstateProjectController::State state = m_container.read(realEstateProjectControllerProvider);
    if (state.hasValue() && !state.hasError())
        for (const RealEstateProject& project : state.value()->content)
            if (project.id)
                projects.append({ project.name, *project.id });
    QComboBox* project = choiceBox("units_project", QStringLiteral("Tous les projets"), projects,
        m_projectId ? QVariant(*m_projectId) : QVariant(), card);
    connect(project, &QComboBox::activated, this, [this, project](int index) {
        const QVariant id = project->itemData(index);
        setProject(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    flow->addWidget(labelledControl(QStringLiteral("Projet"), project, card));

    QList<QPair<QString, QVariant>> blocks;
    QList<QPair<QString, QVariant>> floors;
    if (m_projectId) {
        for (const QString& block : unitBlockChoices(m_projectUnits))
            blocks.append({ block, block });
        for (const qint64 floor : unitFloorChoices(m_projectUnits))
            floors.append({ unitFloorLabel(floor), floor });
    }
    QComboBox* block = choiceBox(
        "units_block", QStringLiteral("Tous"), blocks, m_block ? QVariant(*m_block) : QVariant(), card);
    block->setEnabled(m_projectId.has_value());
    connect(block, &QComboBox::activated, this, [this, block](int index) {
        const QVariant value = block->itemData(index);
        setBlock(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
    flow->addWidget(labelledControl(QStringLiteral("Bloc"), block, card));
    QComboBox* floor = choiceBox(
        "units_floor", QStringLiteral("Tous"), floors, m_floor ? QVariant(*m_floor) : QVariant(), card);
    floor->setEnabled(m_projectId.has_value());
    connect(floor, &QComboBox::activated, this, [this, floor](int index) {
        const QVariant value = floor->itemData(index);
        setFloor(value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt);
    });
    flow->addWidget(labelledControl(QStringLiteral("Étage"), floor, card));

    QList<QPair<QString, QVariant>> types;
    for (const QString& code : kUnitTypes)
        types.append({ zantiro::unitTypeLabel(code), code });
    QComboBox* type = choiceBox(
        "units_type", QStringLiteral("Tous"), types, m_unitType ? QVariant(*m_unitType) : QVariant(), card);
    connect(type, &QComboBox::activated, this, [this, type](int index) {
        const QVariant value = type->itemData(index);
        setUnitType(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
    flow->addWidget(labelledControl(QStringLiteral("Type"), type, card));
    QList<QPair<QString, QVariant>> statuses;
    for (const QString& code : kUnitStatuses)
        statuses.append({ unitStatusText(code), code });
    QComboBox* status = choiceBox(
        "units_status", QStringLiteral("Tous"), statuses, m_status ? QVariant(*m_status) : QVariant(), card);
    connect(status, &QComboBox::activated, this, [this, status](int index) {
        const QVariant value = status->itemData(index);
        setStatus(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
    flow->addWidget(labelledControl(QStringLiteral("Statut"), status, card));

    auto* advanced = new QPushButton(AppIcons::icon(AppIcon::filter), QStringLiteral("Filtres"), card);
    advanced->setObjectName(QStringLiteral("units_advanced_filters"));
    advanced->setProperty("variant", QStringLiteral("outlined"));
    connect(advanced, &QPushButton::clicked, this, &RealEstateUnitsBrowsePage::openAdvancedFilters);
    if (const int count = m_bounds.count(); count > 0) {
        auto* badge = new QLabel(QString::number(count), advanced);
        badge->setObjectName(QStringLiteral("units_filter_badge"));
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(16, 16);
        badge->setStyleSheet(
            QStringLiteral("background: %1; color: white; border-radius: 8px; font-size: 10px;"
                           " font-weight: 700;")
                .arg(AppTheme::colors().primary.name()));
        badge->move(advanced->sizeHint().width() - 14, 0);
    }
    flow->addWidget(advanced);
    auto* reset = new QPushButton(AppIcons::icon(AppIcon::refresh), QStringLiteral("Réinitialiser"), card);
    reset->setObjectName(QStringLiteral("units_reset"));
    reset->setProperty("variant", QStringLiteral("text"));
    connect(reset, &QPushButton::clicked, this, &RealEstateUnitsBrowsePage::resetFilters);
    flow->addWidget(reset);
    m_refresh->setParent(card);
    m_refresh->show();
    flow->addWidget(m_refresh);
    for (QComboBox* combo : card->findChildren<QComboBox*>())
        combo->installEventFilter(this);
    // The search and refresh outlive the rebuilds: put them back in the bar's reading order.
    const QList<QWidget*> order { m_search, project, block, floor, type, status, advanced, reset, m_refresh };
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    return card;
}

QWidget* RealEstateUnitsBrowsePage::buildViewTabs()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("units_view_tabs"));
    bar->setStyleSheet(QStringLiteral("#units_view_tabs { border-bottom: 1px solid #E5E7EB; }"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    const QString primary = AppTheme::colors().primary.name();
    const std::pair<ViewMode, QString> tabs[] = {
        { ViewMode::list, QStringLiteral("Vue liste") },
        { ViewMode::plan, QStringLiteral("Vue plan") },
        { ViewMode::grid, QStringLiteral("Vue grille") },
    };
    for (const auto& [mode, label] : tabs) {
        auto* tab = new QPushButton(label, bar);
        tab->setObjectName(QStringLiteral("units_view_tab"));
        tab->setFlat(true);
        tab->setCursor(Qt::PointingHandCursor);
        const bool active = mode == m_viewMode;
        tab->setStyleSheet(active
                ? QStringLiteral("QPushButton { color: %1; font-weight: 700; border: none;"
                                 " border-bottom: 2px solid %1; padding: 6px 4px; }")
                      .arg(primary)
                : QStringLiteral("QPushButton { color: #6B7280; border: none; padding: 6px 4px; }"));
        const ViewMode chosen = mode;
        connect(tab, &QPushButton::clicked, this, [this, chosen] { setViewMode(chosen); });
        row->addWidget(tab);
    }
    row->addStretch(1);
    return bar;
}

QWidget* RealEstateUnitsBrowsePage::guidedEmptyState(const QString& icon, const QString& message,
    const QString& action, std::function<void()> onAction, const char* objectName)
{
    auto* box = new QWidget;
    box->setObjectName(QString::fromLatin1(objectName));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 32, 16, 32);
    column->setSpacing(12);
    column->addStretch(1);
    auto* glyph = new QLabel(box);
    glyph->setPixmap(MaterialIcons::icon(icon, QColor(0xBD, 0xBD, 0xBD)).pixmap(64, 64));
    glyph->setAlignment(Qt::AlignCenter);
    column->addWidget(glyph);
    auto* text = new QLabel(message, box);
    text->setObjectName(QStringLiteral("units_state_message"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: #6B7280;"));
    column->addWidget(text);
    if (!action.isEmpty()) {
        auto* button = new QPushButton(action, box);
        button->setObjectName(QStringLiteral("units_state_action"));
        button->setProperty("variant", QStringLiteral("outlined"));
        button->setEnabled(bool(onAction));
        if (onAction)
            connect(button, &QPushButton::clicked, box, [onAction] { onAction(); });
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return box;
}

QWidget* RealEstateUnitsBrowsePage::buildBody(const QList<RealEstateUnitListItem>& units)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    if (units.isEmpty() && hasActiveFilters())
        return guidedEmptyState(
            QStringLiteral("search"),
            QStringLiteral(
                "Aucune unité ne correspond à vos filtres. Modifiez ou réinitialisez les filtres."),
            QStringLiteral("Réinitialiser les filtres"),
            [self] {
                if (self)
                    self->resetFilters();
            },
            "units_empty_filtered");
    if (units.isEmpty())
        return guidedEmptyState(
            QStringLiteral("home_work"),
            QStringLiteral("Aucune unité n'a encore été créée pour ce projet. Créez une unité ou importez un "
                           "fichier CSV."),
            QStringLiteral("Nouvelle unité"),
            [self] {
                if (self)
                    fireAndForget(self->openAddUnit());
            },
            "units_empty");
    if (m_viewMode == ViewMode::plan && !m_projectId)
        return guidedEmptyState(QStringLiteral("domain"),
            QStringLiteral("Sélectionnez un projet pour afficher ses unités et son plan."), {}, {},
            "units_plan_no_project");
    if (m_viewMode == ViewMode::plan) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        UnitsPlanView::Hooks hooks {
            .placed =
                [self](UnitsPlanView::Place place) {
                    if (self) {
                        self->m_planBlock = place.block;
                        self->m_planFloor = place.floor;
                    }
                },
            .zoomed =
                [self](double zoom) {
                    if (self)
                        self->m_zoom = zoom;
                },
            .selected =
                [self](const RealEstateUnitListItem& unit) {
                    if (self)
                        self->selectUnit(unit);
                },
            .editPlan =
                [self](QString block, qint64 floor, QList<RealEstateUnitListItem> floorUnits) {
                    if (self)
                        fireAndForget(
                            self->openFloorPlanEditor(std::move(block), floor, std::move(floorUnits)));
                },
            .fullScreen =
                [self](QString block, qint64 floor, QList<RealEstateUnitListItem> floorUnits) {
                    if (self)
                        self->openFullscreenPlan(block, floor, std::move(floorUnits));
                },
        };
        auto* plan = new UnitsPlanView(units, { m_planBlock, m_planFloor }, m_zoom,
            m_selected ? std::optional<qint64>(m_selected->id) : std::nullopt, std::move(hooks), box);
        m_planView = plan;
        column->addWidget(plan);
        auto* heading = new QLabel(QStringLiteral("Liste des unités"), box);
        heading->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px;"));
        column->addWidget(heading);
        column->addWidget(buildListView(units, false));
        return box;
    }
    if (m_viewMode == ViewMode::grid)
        return buildGridView(units);
    return buildListView(units, true);
}

QWidget* RealEstateUnitsBrowsePage::buildListView(const QList<RealEstateUnitListItem>& units, bool paginate)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("units_list"));
    card->setStyleSheet(QStringLiteral("#units_list { background: white; border: 1px solid #E5E7EB;"
                                       " border-radius: 12px; }"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(8, 8, 8, 8);
    const UnitPageSlice slice = paginate ? unitPageSlice(int(units.size()), m_pageSize, m_page)
                                         : UnitPageSlice { .from = 0, .rows = int(units.size()) };
    m_tableRows = units.mid(slice.from, slice.rows);

    const QStringList headers { QStringLiteral("Référence"), QStringLiteral("Projet"), QStringLiteral("Bloc"),
        QStringLiteral("Étage"), QStringLiteral("Type"), QStringLiteral("Surface hab."),
        QStringLiteral("Surface tot."), QStringLiteral("Prix total"), QStringLiteral("Statut"),
        QStringLiteral("Disponibilité"), QStringLiteral("Client / Réservation"), QStringLiteral("Actions") };
    auto* table = new QTableWidget(int(m_tableRows.size()), int(headers.size()), card);
    table->setObjectName(QStringLiteral("units_table"));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideRight);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->horizontalHeader()->setStretchLastSection(false);
    table->verticalHeader()->setDefaultSectionSize(40);
    table->setItemDelegate(new CellDirectionDelegate(table));
    for (int r = 0; r < m_tableRows.size(); ++r) {
        const RealEstateUnitListItem& unit = m_tableRows.at(r);
        const QStringList cells { unitReference(unit), unit.projectName, textOr(unit.block),
            floorDigits(unit.floor), unit.typologyLabel(), unitSurfaceText(unit.surfaceArea),
            unitSurfaceText(unit.totalSurfaceArea),
            moneyOr(unit.salePriceTtc ? unit.salePriceTtc : unit.salePrice), QString(),
            unit.disponibiliteLabel(), textOr(unit.occupantLabel), QString() };
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (c >= 5 && c <= 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 0) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
            table->setItem(r, c, item);
        }
        auto* chipBox = new QWidget(table);
        auto* chipRow = new QHBoxLayout(chipBox);
        chipRow->setContentsMargins(4, 0, 4, 0);
        chipRow->addWidget(unitStatusChip(unit.status, chipBox));
        chipRow->addStretch(1);
        table->setCellWidget(r, 8, chipBox);
        table->setCellWidget(r, 11, buildRowActions(unit, table));
    }
    table->resizeColumnsToContents();
    table->setColumnWidth(1, std::min(table->columnWidth(1), 180));
    table->setColumnWidth(9, std::min(table->columnWidth(9), 200));
    const int height = table->horizontalHeader()->sizeHint().height() + 40 * int(m_tableRows.size()) + 4
        + table->horizontalScrollBar()->sizeHint().height();
    table->setFixedHeight(height);
    connect(table, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < m_tableRows.size())
            selectUnit(m_tableRows.at(row));
    });
    // The check box selects too, whatever its mark; the selection is never cleared from here.
    connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() != 0 || item->row() >= m_tableRows.size() || !m_selected)
            return;
        const bool isSelected = m_tableRows.at(item->row()).id == m_selected->id;
        if ((item->checkState() == Qt::Checked) != isSelected)
            QTimer::singleShot(0, this, [this, row = item->row()] {
                if (m_table && row < m_tableRows.size())
                    selectUnit(m_tableRows.at(row));
            });
    });
    m_table = table;
    markSelection();
    column->addWidget(table);
    if (paginate)
        column->addWidget(buildPaginationBar(slice));
    return card;
}

void RealEstateUnitsBrowsePage::markSelection()
{
    if (!m_table)
        return;
    const QSignalBlocker quiet(m_table);
    for (int r = 0; r < m_tableRows.size(); ++r) {
        const bool selected = m_selected && m_tableRows.at(r).id == m_selected->id;
        if (QTableWidgetItem* item = m_table->item(r, 0))
            item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
        for (int c = 0; c < m_table->columnCount(); ++c)
            if (QTableWidgetItem* item = m_table->item(r, c))
                item->setBackground(selected ? QColor(0xE3, 0xF2, 0xFD) : QColor(Qt::white));
    }
    m_table->viewport()->update();
}

QWidget* RealEstateUnitsBrowsePage::buildPaginationBar(const UnitPageSlice& slice)
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("units_pagination"));
    auto* flow = new FlowLayout(bar, 8);
    flow->setContentsMargins(4, 4, 4, 4);
    auto* text = new QLabel(slice.text, bar);
    text->setObjectName(QStringLiteral("units_page_text"));
    text->setStyleSheet(QStringLiteral("color: #6B7280;"));
    flow->addWidget(text);
    auto* size = new QComboBox(bar);
    size->setObjectName(QStringLiteral("units_page_size"));
    for (const int choice : { 10, 25, 50 }) {
        size->addItem(QString::number(choice) + QStringLiteral(" / page"), choice);
        if (choice == m_pageSize)
            size->setCurrentIndex(size->count() - 1);
    }
    size->setFocusPolicy(Qt::StrongFocus);
    // "10 / page" reads left to right in every language.
    size->setLayoutDirection(Qt::LeftToRight);
    size->installEventFilter(this);
    connect(size, &QComboBox::activated, this,
        [this, size](int index) { setPageSize(size->itemData(index).toInt()); });
    flow->addWidget(size);
    QToolButton* previous = iconToolButton(
        AppIcon::chevronLeft, QStringLiteral("Page précédente"), QStringLiteral("units_page_previous"), bar);
    previous->setEnabled(slice.previousEnabled);
    connect(previous, &QToolButton::clicked, this, [this, slice] { setPage(slice.shownPage - 1); });
    flow->addWidget(previous);
    const QString primary = AppTheme::colors().primary.name();
    for (int p = 0; p < slice.buttonCount; ++p) {
        auto* button = new QPushButton(QString::number(p + 1), bar);
        button->setObjectName(QStringLiteral("units_page_button"));
        button->setFixedSize(28, 28);
        const bool current = p == slice.shownPage;
        button->setProperty("current", current);
        button->setStyleSheet(current
                ? QStringLiteral("QPushButton { background: %1; color: white; font-weight: 700; padding: "
                                 "0px; min-width: 28px; max-width: 28px; min-height: 28px; max-height: 28px;"
                                 " border: none; border-radius: 6px; }")
                      .arg(primary)
                : QStringLiteral("QPushButton { background: #F3F4F6; color: #4B5563; padding: 0px; "
                                 "min-width: 28px; max-width: 28px; min-height: 28px; max-height: 28px;"
                                 " font-weight: 700; border: none; border-radius: 6px; }"));
        connect(button, &QPushButton::clicked, this, [this, p] { setPage(p); });
        flow->addWidget(button);
    }
    if (slice.ellipsis) {
        auto* more = new QLabel(QStringLiteral("..."), bar);
        more->setObjectName(QStringLiteral("units_page_more"));
        flow->addWidget(more);
    }
    QToolButton* next = iconToolButton(
        AppIcon::chevronRight, QStringLiteral("Page suivante"), QStringLiteral("units_page_next"), bar);
    next->setEnabled(slice.nextEnabled);
    connect(next, &QToolButton::clicked, this, [this, slice] { setPage(slice.shownPage + 1); });
    flow->addWidget(next);
    return bar;
}

QWidget* RealEstateUnitsBrowsePage::buildRowActions(const RealEstateUnitListItem& unit, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("unit_row_actions"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    QToolButton* view = iconToolButton(
        AppIcon::visibility, QStringLiteral("Voir le détail"), QStringLiteral("unit_row_view"), box);
    connect(view, &QToolButton::clicked, this, [this, unit] { selectUnit(unit); });
    row->addWidget(view);
    if (unit.canEdit()) {
        QToolButton* edit
            = iconToolButton(AppIcon::edit, QStringLiteral("Modifier"), QStringLiteral("unit_row_edit"), box);
        connect(edit, &QToolButton::clicked, this, [this, unit] { fireAndForget(openUnitDetail(unit)); });
        row->addWidget(edit);
    }
    const QList<UnitAction> entries = unitMenuActions(unit);
    if (!entries.isEmpty()) {
        QToolButton* more
            = iconToolButton(MaterialIcons::icon(QStringLiteral("more_vert"), AppTheme::colors().mutedText),
                QStringLiteral("Plus d'actions"), QStringLiteral("unit_row_more"), box);
        more->setPopupMode(QToolButton::InstantPopup);
        more->setProperty("actionUnit", unit.id);
        more->setEnabled(m_busyUnitId != unit.id);
        auto* menu = new QMenu(more);
        menu->setObjectName(QStringLiteral("unit_row_menu"));
        for (const UnitAction& entry : entries) {
            QAction* action = menu->addAction(entry.label);
            action->setData(entry.key);
            if (entry.key == u"delete")
                action->setIcon(MaterialIcons::icon(QStringLiteral("delete_outline"), hex(0xB91C1C)));
            connect(
                action, &QAction::triggered, this, [this, key = entry.key, unit] { runAction(key, unit); });
        }
        more->setMenu(menu);
        row->addWidget(more);
    }
    row->addStretch(1);
    return box;
}

QWidget* RealEstateUnitsBrowsePage::buildDetailPanel(const RealEstateUnitListItem& unit)
{
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("unit_detail_panel"));
    panel->setStyleSheet(QStringLiteral("#unit_detail_panel { background: white; border: 1px solid #E5E7EB;"
                                        " border-radius: 12px; }"));
    if (m_wide)
        panel->setFixedWidth(kPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* heading = new QLabel(QStringLiteral("Détails de l'unité"), panel);
    heading->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px;"));
    column->addWidget(heading);
    column->addWidget(new UnitPhotoView(m_photos, unit.photoUrl.value_or(QString()), panel));
    auto* chipRow = new QHBoxLayout;
    chipRow->addWidget(unitStatusChip(unit.status, panel));
    chipRow->addStretch(1);
    column->addLayout(chipRow);
    auto* reference = new QLabel(unitReference(unit), panel);
    reference->setObjectName(QStringLiteral("unit_detail_reference"));
    reference->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 20px;"));
    column->addWidget(reference);
    QString subtitleText = unit.typologyLabel();
    if (unit.floor)
        subtitleText += QStringLiteral(" - ") + unitFloorWording(*unit.floor);
    auto* subtitle = new QLabel(subtitleText, panel);
    subtitle->setObjectName(QStringLiteral("unit_detail_subtitle"));
    subtitle->setStyleSheet(QStringLiteral("color: #6B7280;"));
    column->addWidget(subtitle);
    auto* divider = new QFrame(panel);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E5E7EB;"));
    column->addWidget(divider);

    QList<QPair<QString, QString>> lines {
        { QStringLiteral("Disponibilité"), unit.disponibiliteLabel() },
        { QStringLiteral("Projet"), unit.projectName },
        { QStringLiteral("Bloc"), textOr(unit.block) },
        { QStringLiteral("Étage"), floorDigits(unit.floor) },
        { QStringLiteral("Type"), unit.typologyLabel() },
        { QStringLiteral("Surface habitable"), unitSurfaceText(unit.surfaceArea) },
        { QStringLiteral("Surface totale"), unitSurfaceText(unit.totalSurfaceArea) },
        { QStringLiteral("Orientation"), textOr(unit.orientation) },
        { QStringLiteral("Prix unitaire"), unitPriceLabel(unit) },
        { QStringLiteral("Prix HT"), moneyOr(unit.salePrice) },
        { QStringLiteral("Prix total TTC"),
            moneyOr(unit.salePriceTtc, QStringLiteral("- (TVA projet non renseignée)")) },
    };
    if (unit.occupantLabel && !unit.occupantLabel->isEmpty())
        lines.append({ QStringLiteral("Client"), *unit.occupantLabel });
    if (unit.occupantReference && !unit.occupantReference->isEmpty())
        lines.append({ QStringLiteral("Contrat"), *unit.occupantReference });
    for (const auto& [label, value] : lines) {
        auto* row = new QWidget(panel);
        row->setObjectName(QStringLiteral("unit_detail_row"));
        row->setProperty("rowLabel", label);
        row->setProperty("rowValue", value);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLabel(label, row);
        name->setStyleSheet(QStringLiteral("color: #6B7280;"));
        auto* shown = new QLabel(value, row);
        shown->setStyleSheet(QStringLiteral("font-weight: 600;"));
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        shown->setWordWrap(true);
        layout->addWidget(name);
        layout->addWidget(shown, 1);
        column->addWidget(row);
    }
    column->addSpacing(12);
    QPointer<RealEstateUnitsBrowsePage> self = this;
    if (unit.canEdit()) {
        auto* edit = new QPushButton(QStringLiteral("Modifier"), panel);
        edit->setObjectName(QStringLiteral("unit_detail_edit"));
        edit->setProperty("variant", QStringLiteral("filled"));
        connect(edit, &QPushButton::clicked, this, [self, unit] {
            if (self)
                fireAndForget(self->openUnitDetail(unit));
        });
        column->addWidget(edit);
    }
    // Through the dispatcher like the menu and the cards: one operation at a time.
    const auto actionButton = [&](const UnitAction& action, const QString& variant) {
        auto* button = new QPushButton(action.label, panel);
        button->setObjectName(QStringLiteral("unit_detail_") + action.key);
        button->setProperty("variant", variant);
        button->setProperty("actionUnit", unit.id);
        button->setEnabled(m_busyUnitId != unit.id);
        connect(button, &QPushButton::clicked, this, [self, key = action.key, unit] {
            if (self)
                self->runAction(key, unit);
        });
        return button;
    };
    std::optional<UnitAction> removal;
    for (const UnitAction& action : unitMenuActions(unit)) {
        if (action.key == u"delete")
            removal = action;
        else
            column->addWidget(actionButton(action, QStringLiteral("outlined")));
    }
    auto* plan = new QPushButton(MaterialIcons::icon(QStringLiteral("domain"), AppTheme::colors().primary),
        QStringLiteral("Voir sur le plan"), panel);
    plan->setObjectName(QStringLiteral("unit_detail_plan"));
    plan->setProperty("variant", QStringLiteral("text"));
    connect(plan, &QPushButton::clicked, this, [self, unit] {
        if (self)
            self->openPlanForUnit(unit);
    });
    column->addWidget(plan, 0, Qt::AlignLeading);
    if (removal) {
        QPushButton* remove = actionButton(*removal, QStringLiteral("text"));
        remove->setIcon(MaterialIcons::icon(QStringLiteral("delete_outline"), hex(0xB91C1C)));
        remove->setStyleSheet(QStringLiteral("color: #B91C1C;"));
        column->addWidget(remove, 0, Qt::AlignLeading);
    }
    return panel;
}

// --- Operations on one unit ---------------------------------------------------------------------

void RealEstateUnitsBrowsePage::runAction(const QString& action, const RealEstateUnitListItem& unit)
{
    fireAndForget(handleUnitAction(action, unit));
}

void RealEstateUnitsBrowsePage::setBusy(std::optional<qint64> unitId)
{
    m_busyUnitId = unitId;
    // Only the busy unit's buttons go grey; the others stay, the dispatcher refuses them.
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        const QVariant owner = button->property("actionUnit");
        if (!owner.isValid())
            continue;
        const bool enabled = !unitId || owner.toLongLong() != *unitId;
        // A focused button that greys out hands its focus to the next one, and the scroll
        // follows it away: the card (or row) holding it keeps the focus instead.
        if (!enabled && button->window()->focusWidget() == button)
            if (QWidget* holder = button->parentWidget())
                holder->setFocus(Qt::OtherFocusReason);
        button->setEnabled(enabled);
    }
}

QCoro::Task<> RealEstateUnitsBrowsePage::handleUnitAction(QString action, RealEstateUnitListItem unit)
{
    if (m_busyUnitId)
        co_return;
    if (action == u"reserve") {
        QCoro::Task<> step = openProjectForReservation(std::move(unit));
        co_await step;
    } else if (action == u"contract") {
        QCoro::Task<> step = openCreateContract(std::move(unit));
        co_await step;
    } else if (action == u"viewReservation") {
        QCoro::Task<> step = showReservationDialog(std::move(unit));
        co_await step;
    } else if (action == u"viewContract") {
        QCoro::Task<> step = showContractDetail(std::move(unit));
        co_await step;
    } else if (action == u"deliver") {
        QCoro::Task<> step = deliverUnit(std::move(unit));
        co_await step;
    } else if (action == u"delete") {
        QCoro::Task<> step = deleteUnit(std::move(unit));
        co_await step;
    }
}

void RealEstateUnitsBrowsePage::handleActionError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        QPointer<RealEstateUnitsBrowsePage> self = this;
        if (SnackbarUtil::isConflict(apiError))
            SnackbarUtil::showConflict(this, apiError.toUserMessage(), [self] {
                if (self)
                    self->reload();
            });
        else
            SnackbarUtil::showApiError(this, apiError);
    } catch (...) {
        SnackbarUtil::showException(this, error);
    }
}

QCoro::Task<> RealEstateUnitsBrowsePage::deleteUnit(RealEstateUnitListItem unit)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    const QString label = unitReference(unit);
    QCoro::Task<bool> asking = confirmationAnswer(this,
        { .title = QStringLiteral("Supprimer cette unité"),
            .text
            = QStringLiteral("Supprimer définitivement \"%1\" ? Cette action est irréversible.").arg(label),
            .confirmLabel = QStringLiteral("Supprimer"),
            .objectName = QStringLiteral("unit_delete"),
            .destructive = true,
            // The page's danger red, darker than the theme's error accent.
            .confirmColor = hex(0xB91C1C) });
    const bool yes = co_await asking;
    if (!yes || !self)
        co_return;
    setBusy(unit.id);
    try {
        QCoro::Task<> removing = m_repository->deleteUnit(unit.id);
        co_await removing;
        if (!self)
            co_return;
        if (m_selected && m_selected->id == unit.id)
            m_selected.reset();
        SnackbarUtil::showSuccess(this, QStringLiteral("Unité supprimée."));
        setBusy(std::nullopt);
        reload();
        co_return;
    } catch (...) {
        if (!self)
            co_return;
        handleActionError(std::current_exception());
    }
    setBusy(std::nullopt);
}

QCoro::Task<> RealEstateUnitsBrowsePage::deliverUnit(RealEstateUnitListItem unit)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    // The day's picker goes with the page: its wait may end while the page is being destroyed.
    const AliveGuard alive(this);
    setBusy(unit.id);
    QCoro::Task<bool> flow = deliverUnitFlow(
        this, m_container,
        [self] {
            if (self)
                self->reload();
        },
        unit.id, unitReference(unit));
    co_await flow;
    if (alive)
        setBusy(std::nullopt);
}

QCoro::Task<> RealEstateUnitsBrowsePage::showContractDetail(RealEstateUnitListItem unit)
{
    if (!unit.activeContractId)
        co_return;
    QPointer<RealEstateUnitsBrowsePage> self = this;
    setBusy(unit.id);
    std::optional<RealEstateClientContract> contract;
    std::exception_ptr failure;
    try {
        QCoro::Task<RealEstateClientContract> reading = m_repository->getContractById(*unit.activeContractId);
        contract = co_await reading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setBusy(std::nullopt);
    if (failure) {
        handleActionError(failure);
        co_return;
    }
    NavService* nav = m_container.read(navServiceProvider);
    // The record itself: the request body's JSON leaves out its status, number and amounts.
    nav->pushRoute(QString::fromLatin1(kRealEstateContractDetailRoute),
        { { QStringLiteral("contract"), QVariant::fromValue(*contract) } });
    Navigator* navigator = nav->navigator();
    QCoro::Task<> closing = untilPopped(navigator, navigator ? navigator->currentPage() : nullptr);
    co_await closing;
}

QCoro::Task<> RealEstateUnitsBrowsePage::showReservationDialog(RealEstateUnitListItem unit)
{
    if (!unit.activeReservationId)
        co_return;
    QPointer<RealEstateUnitsBrowsePage> self = this;
    setBusy(unit.id);
    std::optional<RealEstateReservation> reservation;
    std::exception_ptr failure;
    try {
        QCoro::Task<RealEstateReservation> reading
            = m_repository->getReservationById(*unit.activeReservationId);
        reservation = co_await reading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setBusy(std::nullopt);
    if (failure) {
        handleActionError(failure);
        co_return;
    }
    const auto date = [](const std::optional<QDateTime>& at) {
        return at && at->isValid() ? at->date().toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-");
    };
    QList<QPair<QString, QString>> rows {
        { QStringLiteral("Unité"), reservation->unitDisplayLabel() },
        { QStringLiteral("Client / prospect"), reservation->contactLabel() },
        { QStringLiteral("Statut"), reservation->statusLabel() },
        { QStringLiteral("Date de réservation"), date(reservation->reservationDate) },
        { QStringLiteral("Expire le"), date(reservation->expirationDate) },
        { QStringLiteral("Acompte"), realEstateUnitMoney(reservation->depositAmount) },
    };
    if (const std::optional<QString> mode = reservation->depositPaymentModeLabel())
        rows.append({ QStringLiteral("Mode acompte"), *mode });
    if (reservation->notes && !reservation->notes->isEmpty())
        rows.append({ QStringLiteral("Notes"), *reservation->notes });

    auto* dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("unit_reservation_view"));
    dialog->setWindowTitle(QStringLiteral("Réservation"));
    auto* column = new QVBoxLayout(dialog);
    for (const auto& [label, value] : rows) {
        auto* row = new QWidget(dialog);
        row->setObjectName(QStringLiteral("reservation_row"));
        row->setProperty("rowLabel", label);
        row->setProperty("rowValue", value);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLabel(label, row);
        name->setStyleSheet(QStringLiteral("color: #6B7280;"));
        auto* shown = new QLabel(value, row);
        shown->setStyleSheet(QStringLiteral("font-weight: 700;"));
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        shown->setWordWrap(true);
        layout->addWidget(name);
        layout->addWidget(shown, 1);
        column->addWidget(row);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Fermer"), dialog);
    close->setObjectName(QStringLiteral("unit_reservation_view_close"));
    auto* manage = new QPushButton(QStringLiteral("Gérer dans le projet"), dialog);
    manage->setObjectName(QStringLiteral("unit_reservation_view_manage"));
    manage->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(close);
    buttons->addWidget(manage);
    column->addLayout(buttons);
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(manage, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->setMinimumWidth(380 + 48);
    close->setFocus();
    // The answer is kept as it comes, and the dialog held as a plain object: the wait may end
    // while the window, and the dialog with it, is being destroyed.
    const auto accepted = std::make_shared<bool>(false);
    connect(dialog, &QDialog::accepted, dialog, [accepted] { *accepted = true; });
    const QPointer<QObject> held = dialog;
    QCoro::Task<bool> showing = awaitDialog(dialog);
    const bool finished = co_await showing;
    const bool manageIt = finished && *accepted;
    if (held)
        held->deleteLater();
    if (!self || !manageIt)
        co_return;
    QCoro::Task<> opening = openProjectForReservation(std::move(unit));
    co_await opening;
}

QCoro::Task<> RealEstateUnitsBrowsePage::openCreateContract(RealEstateUnitListItem unit)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    NavService* nav = m_container.read(navServiceProvider);
    nav->pushRoute(QString::fromLatin1(kRealEstateContractFormRoute),
        { { QStringLiteral("projectId"), unit.projectId },
            { QStringLiteral("projectName"), unit.projectName }, { QStringLiteral("unitId"), unit.id } });
    Navigator* navigator = nav->navigator();
    QCoro::Task<> closing = untilPopped(navigator, navigator ? navigator->currentPage() : nullptr);
    co_await closing;
    if (self)
        reload();
}

QCoro::Task<> RealEstateUnitsBrowsePage::openProjectForReservation(RealEstateUnitListItem unit)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    try {
        QPointer<RealEstateProjectController> projects
            = m_container.notifier(realEstateProjectControllerProvider);
        QCoro::Task<RealEstateProject> reading = projects->findById(unit.projectId);
        const RealEstateProject project = co_await reading;
        if (!self)
            co_return;
        NavService* nav = m_container.read(navServiceProvider);
        nav->pushRoute(QString::fromLatin1(kRealEstateProjectDetailRoute),
            { { QStringLiteral("project"), RealEstateProjectModel::toJson(project) } });
        Navigator* navigator = nav->navigator();
        QCoro::Task<> closing = untilPopped(navigator, navigator ? navigator->currentPage() : nullptr);
        co_await closing;
        if (self)
            reload();
    } catch (...) {
        if (self)
            SnackbarUtil::showException(this, std::current_exception());
    }
}

QCoro::Task<> RealEstateUnitsBrowsePage::openAddUnit()
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    QList<RealEstateProject> projects;
    const RealEstateProjectController::State state = m_container.read(realEstateProjectControllerProvider);
    if (state.hasValue() && !state.hasError())
        projects = state.value()->content;
    auto* dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("unit_choose_project"));
    dialog->setWindowTitle(QStringLiteral("Choisir le projet"));
    dialog->setMinimumWidth(400 + 48);
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(new QLabel(QStringLiteral("Projet"), dialog));
    auto* choice = new QComboBox(dialog);
    choice->setObjectName(QStringLiteral("unit_choose_project_field"));
    choice->setEditable(true);
    choice->setInsertPolicy(QComboBox::NoInsert);
    for (const RealEstateProject& project : projects)
        if (project.id)
            choice->addItem(project.name, *project.id);
    choice->setCurrentIndex(-1);
    if (choice->completer()) {
        choice->completer()->setFilterMode(Qt::MatchContains);
        choice->completer()->setCompletionMode(QCompleter::PopupCompletion);
    }
    column->addWidget(choice);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), dialog);
    cancel->setObjectName(QStringLiteral("unit_choose_project_cancel"));
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Choosing a project is the answer.
    connect(choice, &QComboBox::activated, dialog, [dialog, choice](int index) {
        if (index >= 0 && choice->itemData(index).isValid())
            dialog->accept();
    });
    choice->setFocus();
    // The answer is kept as it comes, and the dialog held as a plain object: the wait may end
    // while the window, and the dialog with it, is being destroyed.
    const auto chosen = std::make_shared<std::optional<qint64>>();
    connect(dialog, &QDialog::accepted, dialog, [chosen, choice] {
        if (choice->currentIndex() >= 0)
            *chosen = choice->currentData().toLongLong();
    });
    const QPointer<QObject> held = dialog;
    QCoro::Task<bool> showing = awaitDialog(dialog);
    const bool finished = co_await showing;
    std::optional<qint64> projectId;
    if (finished)
        projectId = *chosen;
    if (held)
        held->deleteLater();
    if (!projectId || !self)
        co_return;
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        navigator = m_container.read(navServiceProvider)->navigator();
    if (!navigator)
        co_return;
    auto form = std::make_unique<RealEstateUnitFormPage>(m_container, *projectId, std::nullopt);
    QWidget* shown = form.get();
    navigator->push(std::move(form), QString::fromLatin1(kRealEstateUnitFormRoute));
    QCoro::Task<> closing = untilPopped(navigator, shown);
    co_await closing;
    if (self)
        reload();
}

// --- Grid ----------------------------------------------------------------------------------------

QWidget* RealEstateUnitsBrowsePage::buildGridView(const QList<RealEstateUnitListItem>& units)
{
    QList<QWidget*> cards;
    for (const RealEstateUnitListItem& unit : units)
        cards.append(buildGridCard(unit));
    auto* grid = new ResponsiveGrid(cards, [](int w) { return std::max(1, (w + 12) / (260 + 12)); });
    grid->setObjectName(QStringLiteral("units_grid"));
    return grid;
}

QWidget* RealEstateUnitsBrowsePage::buildGridCard(const RealEstateUnitListItem& unit)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    auto* card = new TapArea([self, unit] {
        if (self) {
            self->selectUnit(unit);
            self->rebuild();
        }
    });
    card->setObjectName(QStringLiteral("unit_card"));
    card->setProperty("unitId", unit.id);
    card->setMaximumWidth(260);
    card->setFixedHeight(246);
    const bool chosen = m_selected && m_selected->id == unit.id;
    card->setStyleSheet(chosen ? QStringLiteral("#unit_card { background: white; border: 2px solid %1;"
                                                " border-radius: 12px; }")
                                     .arg(AppTheme::colors().primary.name())
                               : QStringLiteral("#unit_card { background: white; border: 1px solid #E2E8F0;"
                                                " border-radius: 12px; }"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(unitReference(unit), card);
    title->setObjectName(QStringLiteral("unit_card_title"));
    title->setStyleSheet(QStringLiteral("font-weight: 700;"));
    titleRow->addWidget(title, 1);
    auto* dot = new QLabel(card);
    dot->setFixedSize(10, 10);
    dot->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 5px;").arg(unitStatusColor(unit.status).name()));
    titleRow->addWidget(dot);
    column->addLayout(titleRow);
    auto* project = new QLabel(unit.projectName, card);
    project->setStyleSheet(QStringLiteral("color: #6B7280;"));
    column->addWidget(project);
    column->addWidget(new QLabel(unit.typologyLabel(), card));
    if (unit.surfaceArea)
        column->addWidget(new QLabel(QStringLiteral("%1 m²").arg(qRound64(*unit.surfaceArea)), card));
    auto* availability = new QLabel(card);
    availability->setObjectName(QStringLiteral("unit_card_availability"));
    // One line, its date never cut: a label too long for the card takes a slightly smaller type.
    const QString said = unit.disponibiliteLabel();
    constexpr int room = 260 - 24 - 4;
    QFont bold = availability->font();
    bold.setBold(true);
    const int natural = QFontInfo(bold).pixelSize();
    int pixels = natural;
    bold.setPixelSize(pixels);
    while (pixels > natural - 3 && QFontMetrics(bold).horizontalAdvance(said) > room)
        bold.setPixelSize(--pixels);
    availability->setStyleSheet(QStringLiteral("font-weight: 700; font-size: %1px; color: %2;")
                                    .arg(pixels)
                                    .arg(unitStatusColor(unit.status).name()));
    availability->setText(QFontMetrics(bold).elidedText(said, Qt::ElideRight, room));
    availability->setToolTip(said);
    column->addWidget(availability);
    column->addStretch(1);
    const std::optional<double> price = unit.salePriceTtc ? unit.salePriceTtc : unit.salePrice;
    auto* priceLabel = new QLabel(price ? realEstateUnitMoney(*price) : QStringLiteral("-"), card);
    priceLabel->setObjectName(QStringLiteral("unit_card_price"));
    column->addWidget(priceLabel);
    for (const UnitAction& action : unitCardActions(unit)) {
        auto* button = new QPushButton(action.label, card);
        button->setObjectName(QStringLiteral("unit_card_") + action.key);
        button->setProperty("variant", QStringLiteral("outlined"));
        button->setProperty("actionUnit", unit.id);
        button->setEnabled(m_busyUnitId != unit.id);
        connect(button, &QPushButton::clicked, this, [self, key = action.key, unit] {
            if (self)
                self->runAction(key, unit);
        });
        column->addWidget(button);
    }
    return card;
}

} // namespace zantiro
