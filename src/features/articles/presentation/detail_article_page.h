#pragma once

#include "common/widgets/generic_edit/generic_edit_page.h"
#include "common/widgets/picker/searchable_picker.h"
#include "core/state/provider_base.h"
#include "features/articles/presentation/article_sector_rules.h"
#include "features/articles/public/article.h"
#include "features/articles/public/product_details.h"
#include "features/articles/public/product_upsert_model.h"
#include "features/company/public/profitability_settings.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace zantiro {

class AppErrorState;
class ArticleController;
class ArticleFormGrid;
class ArticlePricesSection;
class CustomFormTextFieldForm;
class FamilleController;
class ProviderContainer;
class ReferenceLookupBanner;
class ReferenceLookupController;
class StockHistoryTab;
class TierPricesPanel;

// Creates an article (no product id) or edits one. The company's sector decides labels, defaults
// and which sections show. A failed load shows the error with "Réessayer"; a failed save keeps
// everything typed. onSaved runs after a successful save, before the page closes. An edited article
// has a second tab, its stock movements, on which it opens when asked.
class DetailArticlePage : public QWidget {
    Q_OBJECT

public:
    // What a save sends: none without a family code.
    using Body = std::optional<ProductUpsertModel>;

    DetailArticlePage(ProviderContainer& container, std::optional<qint64> productId,
        std::function<void()> onSaved, bool openOnMovements = false, QWidget* parent = nullptr);
    ~DetailArticlePage() override;

    bool isLoading() const;
    // Null until the article is loaded.
    GenericEditPage<Body>* editPage() const { return m_edit; }
    AppErrorState* errorView() const { return m_error; }
    // The field of a form key ("name", "barcode", "imageUrl", "sellingPriceHt", "sellingPriceTtc",
    // "standardCostHt", "standardCostTtc", "lastPurchaseHt", "lastPurchaseTtc", "pmpHt", "pmpTtc",
    // "margin", "quantity"); null when the sector hides it.
    CustomFormTextFieldForm* field(const QString& key) const { return m_fields.value(key); }
    SearchablePicker<Famille>* familyPicker() const { return m_family; }
    QComboBox* typeBox() const { return m_typeBox; }
    QComboBox* unitBox() const { return m_unitBox; }
    QComboBox* policyBox() const { return m_policyBox; }
    QLabel* policyReadOnly() const { return m_policyReadOnly; }
    QComboBox* tvaBox() const { return m_tvaBox; }
    QComboBox* fodecBox() const { return m_fodecBox; }
    QPushButton* sellableChip() const { return m_sellable; }
    ReferenceLookupBanner* referenceBanner() const { return m_banner; }
    ArticlePricesSection* pricesSection() const { return m_prices; }
    // Null in restaurant.
    TierPricesPanel* tiersPanel() const { return m_tiersPanel; }
    // Null when creating.
    StockHistoryTab* historyTab() const { return m_history; }
    // One per section, in the form's order.
    const QList<ArticleFormGrid*>& grids() const { return m_grids; }
    const ArticleCodes& codes() const { return m_codes; }
    const ArticleSectorRules& sector() const { return m_sector; }

    // The body the save sends for the form as it stands; std::nullopt without a family code.
    std::optional<ProductUpsertModel> buildBody() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    using SetFieldValue = GenericEditPage<Body>::SetFieldValue;

    void load();
    void showLoaded(std::optional<ProductDetails> details);
    void showLoadFailure(const std::exception_ptr& error);
    void buildForm();
    void takeStartFocus();
    QList<QWidget*> buildSections(QWidget* context);
    QWidget* basicsSection(QWidget* context);
    QWidget* buildPrices(QWidget* context);
    QWidget* stockSection(QWidget* context);
    QWidget* optionsSection(QWidget* context);
    CustomFormTextFieldForm* addField(const QString& key, CustomFormTextFieldForm* field);
    QComboBox* enumBox(const QString& objectName, bool types, QWidget* parent, QLayout* into);
    QComboBox* rateBox(const QString& objectName, const QList<double>& choices, double current,
        std::function<void(double)> onChosen, QWidget* parent);
    void fillDetails(const ProductDetails& details);
    void recomputeAllFromRates();
    void followWidth();
    void chooseType(const QString& type);
    void showPolicy();
    void showSellable();
    void lookUpBarcode();
    void applyReference();
    void leave();

    ProviderContainer& m_container;
    ArticleController* m_articles = nullptr;
    FamilleController* m_familles = nullptr;
    ReferenceLookupController* m_lookup = nullptr;
    std::optional<qint64> m_productId;
    std::function<void()> m_onSaved;
    bool m_openOnMovements;
    bool m_focusedOnce = false;
    ArticleSectorRules m_sector;
    // The company's cost basis, once it has arrived.
    std::optional<ProfitabilityCostBasis> m_companyBasis;

    std::optional<ProductDetails> m_details;
    ArticleCodes m_codes;
    bool m_sellableFlag = true;
    double m_tva = 0;
    double m_fodec = 0;
    QList<TierPriceUpsertModel> m_loadedTiers;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    AppErrorState* m_error = nullptr;
    GenericEditPage<Body>* m_edit = nullptr;
    ReferenceLookupBanner* m_banner = nullptr;
    QHash<QString, CustomFormTextFieldForm*> m_fields;
    SearchablePicker<Famille>* m_family = nullptr;
    QComboBox* m_typeBox = nullptr;
    QComboBox* m_unitBox = nullptr;
    QComboBox* m_policyBox = nullptr;
    QLabel* m_policyReadOnly = nullptr;
    QComboBox* m_tvaBox = nullptr;
    QComboBox* m_fodecBox = nullptr;
    QPushButton* m_sellable = nullptr;
    ArticlePricesSection* m_prices = nullptr;
    TierPricesPanel* m_tiersPanel = nullptr;
    StockHistoryTab* m_history = nullptr;
    QList<ArticleFormGrid*> m_grids;
    std::vector<ProviderSubscription> m_subscriptions;
};

} // namespace zantiro
