#pragma once

#include "core/state/provider_container.h"
#include "features/analytics/public/analytics_stock_models.h"

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QStackedWidget;
class QToolButton;

namespace zantiro {

class ChoiceChip;
class FilterBar;

// "Intelligence artificielle": the server's recommendations or anomalies for the filter, and a
// waiting panel while its models are not trained.
class AnalyticsAiPage : public QWidget {
    Q_OBJECT

public:
    enum class Shown { loading, error, comingSoon, insights };

    explicit AnalyticsAiPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~AnalyticsAiPage() override;

    QString kind() const { return m_kind; }
    // "recommendations" or "anomalies"; the kind already chosen stays.
    void chooseKind(const QString& kind);
    Shown shown() const { return m_shown; }
    QToolButton* refreshButton() const { return m_refresh; }
    ChoiceChip* kindChip(const QString& kind) const;
    // The cards' titles, in the order shown.
    QStringList shownTitles() const;

    // What is listed: the insights whose model is trained, in the order received.
    static QList<AiInsight> trainedOf(const QList<AiInsight>& insights);

private:
    void watchKind();
    void render(const AsyncValue<QList<AiInsight>>& state);
    void showPage(Shown shown, QWidget* page);

    ProviderContainer& m_container;
    QString m_kind = QStringLiteral("recommendations");
    QToolButton* m_refresh;
    FilterBar* m_filterBar;
    QButtonGroup* m_kinds;
    QStackedWidget* m_body;
    QWidget* m_loading;
    QWidget* m_comingSoon;
    QWidget* m_current = nullptr; // the error view or the list, rebuilt each time
    Shown m_shown = Shown::loading;
    bool m_held = false;
    ProviderSubscription m_subscription;
    ProviderSubscription m_filterChanges;
};

} // namespace zantiro
