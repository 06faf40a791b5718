#pragma once

#include "core/state/provider_base.h"
#include "features/real_estate/domain/real_estate_sale.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QPushButton;
class QVBoxLayout;

namespace zantiro {

class AttachmentsSection;
class EntityHeader;
class EntityTabScaffold;
class ProviderContainer;
class ScheduleTile;
class TabSelection;

// One sale contract's sheet: header with the actions its status allows (validate a draft, cancel
// a draft or a signed contract), four key facts, the overview with the leasing file of a leasing
// sale, the instalment schedule, the documents and the financial summary. Every figure is the
// server's: after each action the sheet shows the contract the server answered.
class RealEstateContractDetailPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kScheduleTab = 1;
    static constexpr int kFirstTiles = 16;
    static constexpr int kTileBatch = 48;

    RealEstateContractDetailPage(
        ProviderContainer& container, RealEstateClientContract contract, QWidget* parent = nullptr);
    ~RealEstateContractDetailPage() override;

    const RealEstateClientContract& contract() const { return m_contract; }
    EntityHeader* header() const { return m_header; }
    TabSelection* tabs() const { return m_tabs; }
    // The banner's value under that label.
    QString bannerValue(const QString& label) const;
    // The overview's value under that label; empty when the item is not shown.
    QString infoValue(const QString& label) const;
    // The summary's amount on that row.
    QString summaryValue(const QString& label) const;
    // Null unless the payment mode is "LEASING".
    QWidget* leasingCard() const { return m_leasingCard; }
    QPushButton* leasingButton() const { return m_leasingButton; }
    bool isLeasingLoading() const { return m_leasingLoading; }
    // What the schedule tab shows now: "spinner", "error", "empty" or "list".
    QString scheduleView() const;
    QLabel* scheduleMessage() const { return m_scheduleMessage; }
    // The tiles of the shown list, in order: the first screen at once, the others soon after.
    QList<ScheduleTile*> tiles() const { return m_tiles; }
    bool allTilesBuilt() const { return m_tiles.size() == m_items.size(); }
    AttachmentsSection* documentsSection() const { return m_documents; }
    bool isValidating() const { return m_validating; }
    bool isCancelling() const { return m_cancelling; }

    void openValidateDialog();
    void cancelContract();
    QCoro::Task<> refreshContract();
    void openLeasingForm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadSchedule();
    void loadLeasing();
    void loadProjectName();
    QCoro::Task<> sign(int count);
    QCoro::Task<> cancel();
    QCoro::Task<> saveLeasing(RealEstateLeasingDetail detail);
    void takeContract(RealEstateClientContract contract);

    EntityHeader* buildHeader();
    void showHeader();
    void showBanner();
    void showOverview();
    void showLeasing();
    void showSummary();
    void showSchedule();
    void buildTiles(int build);
    QWidget* buildOverviewContent();
    QWidget* buildContractInfoCard(QWidget* parent);
    QWidget* buildLeasingCard(QWidget* parent);

    ProviderContainer& m_container;
    RealEstateClientContract m_contract;
    std::optional<QString> m_projectName;
    std::optional<RealEstateLeasingDetail> m_leasing;
    bool m_leasingLoading = false;
    bool m_validating = false;
    bool m_cancelling = false;
    bool m_shownOnce = false;

    TabSelection* m_tabs = nullptr;
    EntityTabScaffold* m_scaffold = nullptr;
    EntityHeader* m_header = nullptr;
    QWidget* m_bannerBox = nullptr;
    QWidget* m_banner = nullptr;
    QScrollArea* m_overviewScroll = nullptr;
    QWidget* m_leasingCard = nullptr;
    QPushButton* m_leasingButton = nullptr;
    QWidget* m_sideBox = nullptr;
    QWidget* m_summary = nullptr;
    QStackedWidget* m_scheduleStack = nullptr;
    QWidget* m_scheduleSpinner = nullptr;
    QLabel* m_scheduleMessage = nullptr;
    QWidget* m_scheduleList = nullptr;
    QVBoxLayout* m_scheduleColumn = nullptr;
    QList<RealEstatePaymentSchedule> m_items; // the list the tiles show, built or still to build
    QList<ScheduleTile*> m_tiles;
    int m_tileBuild = 0;
    AttachmentsSection* m_documents = nullptr;
    ProviderSubscription m_scheduleSubscription;
};

} // namespace zantiro
