#pragma once

#include "features/articles/domain/article_pricing.h"
#include "features/articles/presentation/article_sector_rules.h"
#include "features/articles/public/product_details.h"
#include "features/company/public/profitability_settings.h"

#include <QCoroTask>
#include <QFrame>
#include <QHash>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;

namespace zantiro {

class ArticleFormGrid;
class CustomFormTextFieldForm;

// The prices of the article editor: selling price and reference cost with and without tax kept
// consistent through the tax factor, the server's last purchase price and average cost, the cost
// basis and warehouse of the estimate, and the mark-up margin. The fields the reactions write do
// not react in turn.
class ArticlePricesSection : public QFrame {
    Q_OBJECT

public:
    // The details of the product for a cost basis and a warehouse (none: global).
    using Reload
        = std::function<QCoro::Task<ProductDetails>(QString basis, std::optional<qint64> warehouseId)>;

    struct Params {
        ArticleSectorRules sector;
        std::optional<ProductDetails> details; // none when creating
        ProfitabilityCostBasis requestedBasis = ProfitabilityCostBasis::PMP;
        std::function<TaxRates()> rates;
        Reload reload; // empty when creating: a choice of basis or view is only recorded
    };

    explicit ArticlePricesSection(Params params, QWidget* parent = nullptr);

    ArticleFormGrid* grid() const { return m_grid; }
    // "sellingPriceHt", "sellingPriceTtc", "standardCostHt", "standardCostTtc", "lastPurchaseHt",
    // "lastPurchaseTtc", "pmpHt", "pmpTtc", "margin"; those of the full prices absent in restaurant.
    const QHash<QString, CustomFormTextFieldForm*>& fields() const { return m_fields; }
    // The number a field spells, 0 when empty, invalid or absent.
    double number(const QString& key) const;

    // The company's cost basis has arrived.
    void setRequestedBasis(ProfitabilityCostBasis basis);
    ProfitabilityCostBasis requestedBasis() const { return m_requested; }
    std::optional<ProfitabilityCostBasis> appliedBasis() const { return m_applied; }
    // VAT or FODEC changed: the read-only TTCs, the selling price and the reference cost follow.
    void followRates();
    double currentCost() const;

    QComboBox* basisBox() const { return m_basisBox; }
    QComboBox* viewBox() const { return m_viewBox; }
    QProgressBar* reloadingBar() const { return m_reloading; }
    QLabel* viewLine() const { return m_viewLine; }
    QLabel* globalFallbackLine() const { return m_globalFallback; }
    QLabel* fallbackLine() const { return m_fallback; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CustomFormTextFieldForm* addPrice(const QString& key, const QString& label, const QString& help,
        bool readOnly, std::function<void(const QString&)> onChanged);
    void addCostView();
    void fill(const ProductDetails& details);
    void fillReadOnlyTtc();
    void write(const QString& key, double value, int scale = 3);
    void recomputeMargin();
    void onMarginTyped(const QString& text);
    void showWarehouses();
    void showCostLines();
    void reloadProfitability();
    void takeSnapshotBases();

    ArticleSectorRules m_sector;
    std::optional<ProductDetails> m_details;
    std::function<TaxRates()> m_rates;
    Reload m_reload;
    ProfitabilityCostBasis m_requested;
    std::optional<ProfitabilityCostBasis> m_applied;
    bool m_fallbackApplied = false;
    std::optional<qint64> m_viewWarehouseId;

    ArticleFormGrid* m_grid = nullptr;
    QHash<QString, CustomFormTextFieldForm*> m_fields;
    QComboBox* m_basisBox = nullptr;
    QComboBox* m_viewBox = nullptr;
    QProgressBar* m_reloading = nullptr;
    QLabel* m_viewLine = nullptr;
    QLabel* m_globalFallback = nullptr;
    QLabel* m_fallback = nullptr;
};

} // namespace zantiro
