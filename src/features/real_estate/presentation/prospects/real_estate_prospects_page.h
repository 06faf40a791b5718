#pragma once

#include "core/state/provider_base.h"
#include "features/real_estate/presentation/prospects/prospect_kpi_tiles.h"
#include "features/real_estate/presentation/prospects/prospect_pipeline_rules.h"
#include "features/real_estate/presentation/prospects/prospect_row_actions.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace zantiro {

class ProspectDetailPanel;
class ProspectFilterCard;
class ProspectView;
class ProviderContainer;
class RealEstateProspectController;
struct ProspectViewHooks;

// The prospect pipeline: every prospect of the company, filtered in memory, with four key figures
// and a list or a board. The list and its archived flag are the shared controller's; filters,
// search, view and selection are the page's and survive every reload.
class RealEstateProspectsPage : public QWidget {
    Q_OBJECT

public:
    enum class ViewMode { list, kanban };
    static constexpr int kPanelFrom = 1000; // page body width from which the side panel shows
    static constexpr int kPanelWidth = 400;
    static constexpr int kNarrowBelow = 600; // list area width

    explicit RealEstateProspectsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~RealEstateProspectsPage() override;

    const ProspectFilters& filters() const { return m_filters; }
    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode);
    std::optional<qint64> selectedProspectId() const { return m_selected; }
    // Today from the container's clock.
    QDate today() const;
    // The view shown, null while loading, failed or empty.
    ProspectView* view() const { return m_view; }
    QWidget* sidePanel() const { return m_sidePanel; }
    QWidget* listArea() const;
    bool isListAreaNarrow() const;

    QList<RealEstateProspect> applyFilters(const QList<RealEstateProspect>& prospects) const;
    int activeFilterCount() const;
    void resetFilters();

    void selectProspect(const RealEstateProspect& prospect);
    void openCreate();
    void openEdit(const RealEstateProspect& prospect);
    void changeStatus(const RealEstateProspect& prospect, const QString& target);
    void showHistoryDialog(const RealEstateProspect& prospect);
    void confirmArchive(const RealEstateProspect& prospect);
    void archiveProspect(const RealEstateProspect& prospect);
    void confirmDelete(const RealEstateProspect& prospect);
    // The counts are taken now and do not follow.
    void showAllKpisDialog();

    // The action buttons the views place.
    QWidget* primaryButton(QWidget* parent, const RealEstateProspect& prospect);
    QWidget* rowActions(QWidget* parent, const RealEstateProspect& prospect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Opens a route and reads the list again once it shows next, however the page opened is left.
    void pushThenReload(const QString& route, const QVariantMap& params);

    enum class ViewKind { none, table, cards, board, boardNarrow, empty, filteredEmpty };

    void showControllerState();
    QWidget* buildContent(const QList<RealEstateProspect>& all, bool includeArchived);
    QWidget* buildKpiRow();
    QWidget* buildFilters(const QList<RealEstateProspect>& all, bool includeArchived);
    QWidget* buildViewModeTabs();
    QWidget* buildGuidedEmptyState(const QString& buttonLabel, const QString& iconName,
        const QString& message, std::function<void()> action, QWidget* parent);
    void fillProjectChoices();
    void refresh();
    void refreshViewContent(const QList<RealEstateProspect>& filtered);
    void updateLayout();
    void reload();
    void reloadSoon();
    ProspectViewHooks hooks();
    ProspectActionHooks actionHooks();
    QList<RealEstateProspect> loaded() const;
    void reportFailure(const std::exception_ptr& error);
    QCoro::Task<> moveProspect(qint64 prospectId, QString target);
    QCoro::Task<> archiveNow(RealEstateProspect prospect);
    QCoro::Task<> deleteNow(RealEstateProspect prospect);

    ProviderContainer& m_container;
    QPointer<RealEstateProspectController> m_controller;
    ViewMode m_viewMode = ViewMode::list;
    ProspectFilters m_filters;
    std::optional<qint64> m_selected;
    bool m_firstShown = false;

    QWidget* m_body = nullptr;
    QStackedWidget* m_listArea = nullptr;
    QWidget* m_sidePanel = nullptr;
    QPointer<ProspectDetailPanel> m_detailPanel;
    QWidget* m_content = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_viewHolder = nullptr;
    QToolButton* m_fab = nullptr;

    QList<ProspectKpiTile*> m_tiles;
    ProspectFilterCard* m_filterCard = nullptr; // the current content's
    QPushButton* m_listTab = nullptr;
    QPushButton* m_kanbanTab = nullptr;
    QLabel* m_hint = nullptr;
    ProspectView* m_view = nullptr;
    QWidget* m_viewContent = nullptr;
    ViewKind m_viewKind = ViewKind::none;

    ProviderSubscription m_prospectsSubscription;
    ProviderSubscription m_projectsSubscription;
};

} // namespace zantiro
