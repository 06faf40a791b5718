#pragma once

#include "core/async/widget_task.h"
#include "core/state/provider_base.h"
#include "features/real_estate/domain/real_estate_unit.h"
#include "features/real_estate/presentation/units/units_browse_logic.h"
#include "features/real_estate/presentation/units/units_browse_query.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class QLineEdit;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class ProviderContainer;
class RealEstateRepository;
class UnitsPlanView;
class UnitsTableCard;
struct UnitPhotoCache;

// The units of every project or of one: key figures by status, the filters (server side: project,
// block, floor, type, status, search; local: price and surface bounds), the list with its pages,
// and the selected unit's panel beside the list from a body of 1000 px, under it below. Every
// filter change reloads from the server; the latest answer is the one shown.
class RealEstateUnitsBrowsePage : public QWidget {
    Q_OBJECT

public:
    enum class ViewMode { list, plan, grid };
    enum class Load { loading, failed, loaded };
    static constexpr int kSidePanelFrom = 1000;
    static constexpr int kPanelWidth = 320;

    explicit RealEstateUnitsBrowsePage(ProviderContainer& container, QWidget* parent = nullptr);
    ~RealEstateUnitsBrowsePage() override;

    Load loadState() const { return m_load; }
    // The server's answer, and the rows left by the local bounds.
    const QList<RealEstateUnitListItem>& loadedUnits() const { return m_units; }
    QList<RealEstateUnitListItem> shownUnits() const { return applyUnitBounds(m_units, m_query.bounds); }
    const std::optional<RealEstateUnitListItem>& selectedUnit() const { return m_selected; }
    std::optional<qint64> projectId() const { return m_query.projectId; }
    std::optional<QString> block() const { return m_query.block; }
    std::optional<qint64> floor() const { return m_query.floor; }
    std::optional<QString> unitType() const { return m_query.unitType; }
    std::optional<QString> status() const { return m_query.status; }
    const UnitBounds& bounds() const { return m_query.bounds; }
    int page() const { return m_query.page; }
    int pageSize() const { return m_query.pageSize; }
    ViewMode viewMode() const { return m_viewMode; }
    std::optional<QString> planBlock() const { return m_planBlock; }
    std::optional<qint64> planFloor() const { return m_planFloor; }
    double zoom() const { return m_zoom; }
    // Null outside the plan mode.
    UnitsPlanView* planView() const;
    QLineEdit* searchField() const { return m_search; }
    // Null while loading, failed or with no rows shown.
    QTableWidget* table() const;
    // Null without a selected unit.
    QWidget* detailPanel() const { return m_panel; }
    bool panelBeside() const { return m_wide; }
    bool hasActiveFilters() const;

    void reload();
    void setProject(std::optional<qint64> projectId);
    void setBlock(std::optional<QString> block);
    void setFloor(std::optional<qint64> floor);
    void setUnitType(std::optional<QString> unitType);
    void setStatus(std::optional<QString> status);
    void applyBounds(UnitBounds bounds);
    void resetFilters();
    void setViewMode(ViewMode mode);
    void setPage(int page);
    void setPageSize(int size);
    void selectUnit(const RealEstateUnitListItem& unit);
    void openPlanForUnit(const RealEstateUnitListItem& unit);
    // The editor of one block's floor; the units again once it closes, whatever it did.
    QCoro::Task<> openFloorPlanEditor(QString block, qint64 floor, QList<RealEstateUnitListItem> units);
    // The floor's drawing over the whole window, unzoomed; a unit tapped there is selected here.
    void openFullscreenPlan(const QString& block, qint64 floor, QList<RealEstateUnitListItem> units);
    // The dialog of the four bounds; "Appliquer" reads them with the app's amount reader.
    void openAdvancedFilters();
    static UnitBounds readBounds(const QString& minPrice, const QString& maxPrice, const QString& minSurface,
        const QString& maxSurface);

    // The CSV of project, search, status and type, saved where the user says.
    QCoro::Task<> exportCsv();
    // "Importer": the wizard over the projects loaded now, preset on the project filter; an
    // accepted import reloads the list.
    QCoro::Task<> openImport();
    // The unit's form on its full record; the list again once it closes.
    QCoro::Task<> openUnitDetail(RealEstateUnitListItem unit);

    // The unit whose operation runs; while set, every action on every unit is refused.
    std::optional<qint64> busyUnitId() const { return m_busyUnitId; }
    // Every operation of the menus, cards and panel comes here: "reserve", "contract",
    // "viewReservation", "viewContract", "deliver", "delete"; another key does nothing.
    QCoro::Task<> handleUnitAction(QString action, RealEstateUnitListItem unit);
    // "Choisir le projet", then the unit form for it; the list again once it closes.
    QCoro::Task<> openAddUnit();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void rebuildPanel();
    void markSelection();
    QWidget* buildLoaded();
    QWidget* buildKpiRow(const QList<RealEstateUnitListItem>& units);
    QWidget* buildFilters();
    QWidget* buildViewTabs();
    QWidget* buildBody(const QList<RealEstateUnitListItem>& units);
    QWidget* buildListView(const QList<RealEstateUnitListItem>& units, bool paginate);
    QWidget* buildDetailPanel(const RealEstateUnitListItem& unit);
    void keepToolsAside();
    QWidget* buildGridView(const QList<RealEstateUnitListItem>& units);
    void runAction(const QString& action, const RealEstateUnitListItem& unit);
    void setBusy(std::optional<qint64> unitId);
    QCoro::Task<> deleteUnit(RealEstateUnitListItem unit);
    QCoro::Task<> deliverUnit(RealEstateUnitListItem unit);
    QCoro::Task<> showContractDetail(RealEstateUnitListItem unit);
    QCoro::Task<> showReservationDialog(RealEstateUnitListItem unit);
    void openCreateContract(const RealEstateUnitListItem& unit);
    QCoro::Task<> openProjectForReservation(RealEstateUnitListItem unit);
    void handleActionError(const std::exception_ptr& error);

    ProviderContainer& m_container;
    std::shared_ptr<RealEstateRepository> m_repository;
    std::shared_ptr<UnitPhotoCache> m_photos;

    ViewMode m_viewMode = ViewMode::list;
    UnitsBrowseQuery m_query;
    std::optional<RealEstateUnitListItem> m_selected;
    std::optional<QString> m_planBlock;
    std::optional<qint64> m_planFloor;
    double m_zoom = 1.0;

    Load m_load = Load::loading;
    std::exception_ptr m_error;
    QList<RealEstateUnitListItem> m_units;
    QList<RealEstateUnitListItem> m_projectUnits;
    LatestAnswer m_unitsLoad;
    LatestAnswer m_projectUnitsLoad;
    bool m_wide = false;
    bool m_opening = false;
    std::optional<qint64> m_busyUnitId;

    QObject* m_wheelGuard = nullptr;
    QVBoxLayout* m_host = nullptr;
    QPointer<QWidget> m_content;
    QLineEdit* m_search = nullptr;
    QToolButton* m_refresh = nullptr;
    QPointer<UnitsTableCard> m_tableCard; // the current content's, reset by each rebuild
    QPointer<QWidget> m_panel;
    QPointer<UnitsPlanView> m_planView; // the current content's, reset by each rebuild
    QPointer<QVBoxLayout> m_panelSlot;
    ProviderSubscription m_projectsSubscription;
};

} // namespace zantiro
