#pragma once

#include "features/real_estate/domain/real_estate_prospect.h"
#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/domain/real_estate_unit.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace zantiro {

class EntityHeader;
class ProviderContainer;

// The units the server matches to a prospect's stored requirement: the exact matches, then the
// partial ones. A unit is reserved for the prospect from here, one reservation dialog at a time.
class RealEstateMatchingUnitsPage final : public QWidget {
    Q_OBJECT

public:
    enum class Load { loading, failed, noRequirement, loaded };

    RealEstateMatchingUnitsPage(
        ProviderContainer& container, RealEstateProspect prospect, QWidget* parent = nullptr);
    ~RealEstateMatchingUnitsPage() override;

    void refresh();
    Load loadState() const { return m_load; }
    int exactCount() const { return m_exact; }
    int partialCount() const { return m_partial; }
    bool bannerShown() const;
    // The matches shown, in order.
    QList<RealEstateUnitMatch> shownMatches() const { return m_shown; }
    QList<QPushButton*> reserveButtons() const { return m_reserveButtons; }
    QList<QPushButton*> viewButtons() const { return m_viewButtons; }
    std::optional<qint64> unitUnderReservation() const { return m_reserving; }
    // The guided state's title and text, empty while the list or the progress shows.
    QString guidedTitle() const { return m_guidedTitle; }
    QString guidedText() const { return m_guidedText; }
    EntityHeader* header() const { return m_header; }

    QCoro::Task<> reserveUnit(RealEstateUnitMatch match);
    QCoro::Task<> viewUnit(RealEstateUnitMatch match);

    // The page's number format: French grouping, decimal comma, at most three decimals.
    static QString numberText(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show(QList<RealEstateUnitMatch> matches);
    void showGuided(const QString& icon, const QString& title, const QString& text);
    QWidget* matchCard(const RealEstateUnitMatch& match, QWidget* parent);
    QWidget* countCard(
        const QString& icon, const QColor& color, int count, const QString& label, QWidget* parent);
    void updateReserveButtons();
    void close();

    ProviderContainer& m_container;
    RealEstateProspect m_prospect;
    Load m_load = Load::loading;
    int m_generation = 0;
    int m_exact = 0;
    int m_partial = 0;
    std::optional<qint64> m_reserving;
    QList<RealEstateUnitMatch> m_shown;
    QList<QPushButton*> m_reserveButtons;
    QList<QPushButton*> m_viewButtons;
    QString m_guidedTitle;
    QString m_guidedText;
    QWidget* m_banner = nullptr;
    EntityHeader* m_header = nullptr;
    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_guided = nullptr;
};

} // namespace zantiro
