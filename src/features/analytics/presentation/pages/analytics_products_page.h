#pragma once

#include "core/state/provider_container.h"
#include "features/analytics/presentation/widgets/tab_body.h"
#include "features/analytics/public/analytics_stock_models.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace zantiro {

class AnalyticsScreenScaffoldBase;

// "Articles jamais vendus": asked for when it is made and released with it, so every return to
// it asks again.
class NeverSoldSection : public QWidget {
    Q_OBJECT

public:
    enum class Shown { loading, error, empty, rows };

    explicit NeverSoldSection(ProviderContainer& container, QWidget* parent = nullptr);

    Shown shown() const { return m_shown; }
    // The names listed, or the error or empty text.
    QStringList shownTexts() const;

private:
    void render(const AsyncValue<QList<NeverSoldRow>>& state);
    void show(Shown shown, QWidget* content);

    analytics::ListSlot m_slot;
    Shown m_shown = Shown::loading;
    ProviderSubscription m_subscription;
};

// The ABC analysis of the loaded answer, or the products never sold, as the chips choose.
class ProductsBody : public QWidget {
    Q_OBJECT

public:
    ProductsBody(ProviderContainer& container, const ProductsAbc& abc, bool& showNeverSold);

    QPushButton* abcChip() const { return m_abcChip; }
    QPushButton* neverSoldChip() const { return m_neverSoldChip; }
    // Null while the other view is shown.
    QWidget* abcSection() const { return m_abc; }
    NeverSoldSection* neverSoldSection() const { return m_neverSold; }

private:
    void showView(bool neverSold);

    ProviderContainer& m_container;
    ProductsAbc m_data;
    bool& m_showNeverSold;
    QPushButton* m_abcChip;
    QPushButton* m_neverSoldChip;
    QVBoxLayout* m_column;
    QWidget* m_abc = nullptr;
    NeverSoldSection* m_neverSold = nullptr;
};

// "Produits (ABC)": the server's classes of the products by revenue, their Pareto curve and the
// first 30, or the products never sold. The chosen view stays while the page lives.
class AnalyticsProductsPage : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsProductsPage(ProviderContainer& container, QWidget* parent = nullptr);

    AnalyticsScreenScaffoldBase* scaffold() const { return m_scaffold; }
    ProductsBody* body() const;
    bool showsNeverSold() const { return m_showNeverSold; }

    // "A" green, "B" amber, "C" red, any other slate.
    static QColor classColor(const QString& abcClass);
    static constexpr int kListedRows = 30;

private:
    ProviderContainer& m_container;
    bool m_showNeverSold = false;
    AnalyticsScreenScaffoldBase* m_scaffold;
};

} // namespace zantiro
