#pragma once

#include "core/state/providers.h"
#include "features/analytics/public/analytics_tab_data.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QButtonGroup;
class QVBoxLayout;

namespace zantiro {

class AnalyticsScreenScaffoldBase;
class ChoiceChip;
class LowStockCard;
class ProviderContainer;

// The stock split by one dimension: four chips ("Dépôt", "Catégorie", "Marque", "Fournisseur")
// over the chosen one's rows. A dimension left is released: coming back to it asks again.
class StockDimensionTabs : public QWidget {
    Q_OBJECT

public:
    enum class Shown { loading, error, empty, rows };

    StockDimensionTabs(ProviderContainer& container, QString segment, QWidget* parent = nullptr);

    QString segment() const { return m_segment; }
    void choose(const QString& segment);
    ChoiceChip* chip(const QString& segment) const;
    Shown shown() const { return m_shown; }
    // The rows' labels, or the error or empty text.
    QStringList shownTexts() const;

Q_SIGNALS:
    void segmentChosen(const QString& segment);

private:
    void watch();
    void render(const AsyncValue<QList<StockDimensionRow>>& state);
    void show(Shown shown, QWidget* content);

    ProviderContainer& m_container;
    QString m_segment;
    QButtonGroup* m_chips;
    QVBoxLayout* m_list;
    QWidget* m_content = nullptr;
    Shown m_shown = Shown::loading;
    ProviderSubscription m_subscription;
};

// "Stock": the stock's value and quantity, its movements in and out, the alerts and the split by
// dimension, for the published filter. A refresh reloads the figures only; the chosen dimension
// stays until the filter changes.
class AnalyticsStockPage : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsStockPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~AnalyticsStockPage() override;

    AnalyticsScreenScaffoldBase* scaffold() const { return m_scaffold; }
    // The parts of the figures shown; null before they are.
    StockDimensionTabs* dimensionTabs() const;
    LowStockCard* lowStockCard() const;

private:
    QWidget* build(const AnalyticsStockData& data);

    ProviderContainer& m_container;
    // The chosen dimension, shared with the body of the moment.
    std::shared_ptr<QString> m_segment;
    AnalyticsScreenScaffoldBase* m_scaffold;
    ProviderSubscription m_filterChanges;
};

} // namespace zantiro
