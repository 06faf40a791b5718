#include "features/articles/presentation/detail_article_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/layout/app_layout_mode.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/articles/presentation/article_form_grid.h"
#include "features/articles/presentation/article_prices_section.h"
#include "features/articles/presentation/field_required.h"
#include "features/articles/presentation/stock_history_tab.h"
#include "features/articles/presentation/tier_prices_panel.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/famille_controller.h"
#include "features/articles/public/providers.h"
#include "features/company/public/providers.h"
#include "features/reference_catalog/presentation/public/reference_lookup_banner.h"
#include "features/reference_catalog/public/reference_lookup_controller.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>
#include <memory>

namespace zantiro {

namespace {

const QString kNoFamily = QStringLiteral("Choisissez une famille d'article Champ requis");
constexpr int kFamilyPageSize = 20;
constexpr int kReferenceFamilyPageSize = 5;
constexpr int kMinLookupLength = 6;

struct PolicyChoice {
    const char* code;
    const char* label;
};
constexpr PolicyChoice kPolicies[] = {
    { "STOCK_ONLY", "Sur stock (pas de fabrication)" },
    { "MAKE_TO_ORDER", "Sur commande (fabrication systématique)" },
    { "MAKE_TO_STOCK", "Sur stock (fabrication si rupture)" },
};

constexpr int kBasicsWidth = 540;
constexpr int kStockWidth = 260;
constexpr int kOptionsWidth = 240;

QString fmtPercent(double rate) { return fixedDecimals(rate * 100, 0) + QStringLiteral(" %"); }

std::optional<Famille> familleOf(const FamilleController::Page& page, const QString& code)
{
    const auto it = std::find_if(
        page.content.cbegin(), page.content.cend(), [&code](const Famille& f) { return f.code == code; });
    return it == page.content.cend() ? std::nullopt : std::optional<Famille>(*it);
}

QCoro::Task<QList<Famille>> searchFamilles(FamilleController* controller, QString query)
{
    QCoro::Task<FamilleController::Page> pending = query.isEmpty()
        ? controller->fetchPage(0, kFamilyPageSize)
        : controller->fetchPageWithQuery(0, kFamilyPageSize, query);
    const FamilleController::Page page = co_await pending;
    co_return page.content;
}

// The save of the page's body: no family code fails before anything is sent.
QCoro::Task<> saveArticle(ArticleController* controller, std::optional<ProductUpsertModel> body,
    std::optional<qint64> id, IdempotencyKey key, std::function<void()> onSaved)
{
    if (!body)
        throw ApiError(std::nullopt, std::nullopt, std::nullopt, kNoFamily, std::nullopt, std::nullopt);
    if (id) {
        QCoro::Task<> pending = controller->updateArticleUpsert(*id, std::move(*body), std::move(key));
        co_await pending;
    } else {
        QCoro::Task<> pending = controller->addArticleUpsert(std::move(*body), std::move(key));
        co_await pending;
    }
    if (onSaved)
        onSaved();
}

// After a lost answer: the article found as sent is saved, and the opener is told as after a save.
QCoro::Task<bool> articleHeld(
    ArticleController* controller, std::optional<ProductUpsertModel> body, std::function<void()> onSaved)
{
    if (!body)
        co_return false;
    QCoro::Task<bool> reading = controller->holdsAsWritten(std::move(*body));
    const bool held = co_await reading;
    if (held && onSaved)
        onSaved();
    co_return held;
}

} // namespace

DetailArticlePage::DetailArticlePage(ProviderContainer& container, std::optional<qint64> productId,
    std::function<void()> onSaved, bool openOnMovements, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_articles(container.notifier(articleControllerProvider))
    , m_familles(container.notifier(familleControllerProvider))
    , m_lookup(container.notifier(referenceLookupControllerProvider))
    , m_productId(productId)
    , m_onSaved(std::move(onSaved))
    , m_openOnMovements(openOnMovements)
    , m_sector(ArticleSectorRules::of(
          container.read(preferencesProvider)->getString(QStringLiteral("sectorType"))))
{
    setObjectName(QStringLiteral("detailArticlePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack);

    m_loading = new QWidget(m_stack);
    m_loading->setObjectName(QStringLiteral("article_loading"));
    auto* centre = new QVBoxLayout(m_loading);
    centre->addWidget(new CircularProgressIndicator(m_loading), 0, Qt::AlignCenter);
    m_stack->addWidget(m_loading);
    m_error = new AppErrorState(
        QStringLiteral("Impossible de charger l'article"), QString(), [this] { load(); }, m_stack);
    m_error->setObjectName(QStringLiteral("article_load_error"));
    m_stack->addWidget(m_error);

    // Watching the lookup keeps it for this page only: the next opening starts idle.
    m_subscriptions.push_back(
        m_container.listen(referenceLookupControllerProvider, [this](const ReferenceLookupState& state) {
            if (m_banner)
                m_banner->setState(state);
        }));
    // Asked at opening without waiting; the article's own snapshot may arrive before or after it,
    // the last one wins. A failure leaves the basis as it is.
    m_subscriptions.push_back(m_container.listen(
        profitabilitySettingsProvider,
        [this](const AsyncValue<ProfitabilitySettings>& settings) {
            if (!settings.hasValue() || settings.isLoading())
                return;
            m_companyBasis = settings.value()->costBasis;
            if (m_prices)
                m_prices->setRequestedBasis(*m_companyBasis);
        },
        true));
    load();
}

DetailArticlePage::~DetailArticlePage() = default;

bool DetailArticlePage::isLoading() const { return m_stack->currentWidget() == m_loading; }

void DetailArticlePage::load()
{
    m_stack->setCurrentWidget(m_loading);
    if (!m_productId) {
        m_codes = { m_sector.defaultUnit(), m_sector.defaultType(), QStringLiteral("STOCK_ONLY") };
        m_sellableFlag = false;
        showLoaded(std::nullopt);
        return;
    }
    startTask(
        this, m_articles->findById(*m_productId),
        [this](ProductDetails details) { showLoaded(std::move(details)); },
        [this](const std::exception_ptr& error) { showLoadFailure(error); });
}

void DetailArticlePage::showLoadFailure(const std::exception_ptr& error)
{
    m_error->setMessage(SnackbarUtil::extractMessage(error));
    m_stack->setCurrentWidget(m_error);
}

void DetailArticlePage::showLoaded(std::optional<ProductDetails> details)
{
    m_details = std::move(details);
    if (m_details)
        fillDetails(*m_details);
    buildForm();
    m_stack->setCurrentWidget(m_edit);
}

void DetailArticlePage::fillDetails(const ProductDetails& details)
{
    const Article& a = details.article;
    m_codes.productUnit = a.productUnit.value_or(m_sector.defaultUnit());
    m_codes.productType = a.productType.value_or(m_sector.defaultType());
    m_codes.manufacturingPolicy = a.manufacturingPolicy.value_or(
        m_codes.isService() ? QStringLiteral("SERVICE_ONLY") : QStringLiteral("STOCK_ONLY"));
    m_sellableFlag = a.sellable.value_or(false);
    m_tva = a.tva;
    m_fodec = a.fodec;
    m_loadedTiers.clear();
    for (const TierPrice& tier : details.tierPrices)
        m_loadedTiers.append({ tier.minQty, tier.maxQty, tier.priceHt, tier.priceTtc, std::nullopt,
            std::nullopt, tier.active.value_or(true), tier.priority });
}

void DetailArticlePage::buildForm()
{
    GenericEditPage<Article>::Params params;
    params.title = m_details ? QStringLiteral("Modifier l'article") : QStringLiteral("Ajouter un article");
    params.fieldsBuilder = [this](QWidget* context, const SetFieldValue&) { return buildSections(context); };
    params.toEntity = [this](const QVariantMap&) {
        Article article;
        if (m_details)
            article.description = m_details->article.description;
        return article;
    };
    params.onSave = [this](Article, IdempotencyKey key) {
        return saveArticle(m_articles, buildBody(), m_productId, std::move(key), m_onSaved);
    };
    params.readBack = [this](Article) { return articleHeld(m_articles, buildBody(), m_onSaved); };
    if (m_details) {
        params.secondTabLabel = QStringLiteral("Mouvements");
        params.secondTabBuilder = [this](QWidget* context) {
            m_history = new StockHistoryTab(m_container, *m_productId, m_details->article.name, context);
            return m_history;
        };
        params.initialTabIndex = m_openOnMovements ? 1 : 0;
    }
    m_grids.clear();
    m_edit = new GenericEditPage<Article>(std::move(params), m_stack);
    m_edit->installEventFilter(this);
    m_stack->addWidget(m_edit);
    m_banner->setState(m_lookup->state());
    followWidth();
}

// The form's width class: side by side and wrapping when expanded, stacked below.
void DetailArticlePage::followWidth()
{
    const bool wrapped = AppLayoutSpec::modeForWidth(m_edit->width()) == AppLayoutMode::expanded;
    for (ArticleFormGrid* grid : std::as_const(m_grids))
        grid->setWrapped(wrapped);
}

QList<QWidget*> DetailArticlePage::buildSections(QWidget* context)
{
    m_banner = new ReferenceLookupBanner([this] { applyReference(); }, context);
    QList<QWidget*> sections { m_banner, basicsSection(context), buildPrices(context) };
    if (m_sector.fullPrices()) {
        sections << stockSection(context) << optionsSection(context);
        m_tiersPanel = new TierPricesPanel(
            m_loadedTiers,
            [this] {
                return TaxRates { m_tva, m_fodec }.factor();
            },
            context);
        sections << m_tiersPanel;
    }
    return sections;
}

CustomFormTextFieldForm* DetailArticlePage::addField(const QString& key, CustomFormTextFieldForm* field)
{
    field->setObjectName(QStringLiteral("article_field_") + key);
    m_fields.insert(key, field);
    return field;
}

QWidget* DetailArticlePage::basicsSection(QWidget* context)
{
    ArticleFormGrid* grid = nullptr;
    QWidget* card = articleSectionCard(QStringLiteral("Informations de base"),
        QStringLiteral("article_basics"), kBasicsWidth, context, grid);
    m_grids.append(grid);
    const Article* article = m_details ? &m_details->article : nullptr;

    CustomFormTextFieldForm* name = addField(QStringLiteral("name"),
        new CustomFormTextFieldForm({ .label = m_sector.nameLabel(),
                                        .validator = [](const QString& text) -> std::optional<QString> {
                                            if (text.isEmpty())
                                                return kFieldRequired;
                                            return std::nullopt;
                                        } },
            card));
    CustomFormTextFieldForm* barcode = addField(
        QStringLiteral("barcode"), new CustomFormTextFieldForm({ .label = m_sector.barcodeLabel() }, card));
    barcode->lineEdit()->installEventFilter(this);
    CustomFormTextFieldForm* image = addField(QStringLiteral("imageUrl"),
        new CustomFormTextFieldForm({ .label = QStringLiteral("Image URL") }, card));
    if (article) {
        name->setText(article->name);
        barcode->setText(article->reference);
        image->setText(article->imageUrl.value_or(QString()));
    }
    grid->addWidget(name);
    grid->addWidget(barcode);
    grid->addWidget(image);

    SearchablePicker<Famille>::Params picker;
    FamilleController* familles = m_familles;
    picker.load = [familles](QString query) { return searchFamilles(familles, std::move(query)); };
    picker.label = [](const Famille& f) -> QString { return f.code + QStringLiteral(" - ") + f.name; };
    picker.idOf = [](const Famille& f) { return QVariant(f.id); };
    picker.options.searchHint = QStringLiteral("Rechercher par code ou nom…");
    picker.options.debounce = std::chrono::milliseconds(150);
    picker.options.scheduler = m_container.read(schedulerProvider);
    m_family = new SearchablePicker<Famille>(std::move(picker));
    m_family->setObjectName(QStringLiteral("article_family"));
    if (article && article->category)
        m_family->setSelected(article->category);
    grid->addWidget(gridField(m_sector.familyLabel(), m_family, card));

    m_typeBox = enumBox(QStringLiteral("article_type"), true, card, grid);

    QVBoxLayout* policy = nullptr;
    QWidget* policyField = fieldColumn(card, policy);
    auto* policyCaption = new QLabel(QStringLiteral("Politique de fabrication"), policyField);
    AppTheme::applyTextStyle(policyCaption, TextStyle::subtitle);
    policy->addWidget(policyCaption);
    m_policyBox = new QComboBox(policyField);
    m_policyBox->setObjectName(QStringLiteral("article_policy"));
    for (const PolicyChoice& choice : kPolicies)
        m_policyBox->addItem(QString::fromUtf8(choice.label), QString::fromLatin1(choice.code));
    connect(m_policyBox, &QComboBox::activated, this,
        [this](int index) { m_codes.manufacturingPolicy = m_policyBox->itemData(index).toString(); });
    m_policyReadOnly = new QLabel(QStringLiteral("Service (aucune fabrication)"), policyField);
    m_policyReadOnly->setObjectName(QStringLiteral("article_policy_service"));
    policy->addWidget(m_policyBox);
    policy->addWidget(m_policyReadOnly);
    grid->addWidget(policyField);

    m_unitBox = enumBox(QStringLiteral("article_unit"), false, card, grid);

    m_sellable = new QPushButton(card);
    m_sellable->setObjectName(QStringLiteral("article_sellable"));
    connect(m_sellable, &QPushButton::clicked, this, [this] {
        m_sellableFlag = !m_sellableFlag;
        showSellable();
    });
    QVBoxLayout* sellable = nullptr;
    QWidget* sellableField = fieldColumn(card, sellable);
    m_sellable->setParent(sellableField);
    sellable->addWidget(m_sellable, 0, Qt::AlignLeft);
    grid->addWidget(sellableField);
    showPolicy();
    showSellable();
    return card;
}

// The server's product types or units: a thin bar while they load, the error text if they fail.
QComboBox* DetailArticlePage::enumBox(const QString& objectName, bool types, QWidget* parent, QLayout* into)
{
    QVBoxLayout* column = nullptr;
    QWidget* holder = fieldColumn(parent, column);
    auto* caption = new QLabel(types ? QStringLiteral("Type produit") : QStringLiteral("Unité"), holder);
    AppTheme::applyTextStyle(caption, TextStyle::subtitle);
    auto* box = new QComboBox(holder);
    box->setObjectName(objectName);
    auto* progress = new QProgressBar(holder);
    progress->setObjectName(objectName + QStringLiteral("_loading"));
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(3);
    auto* failure = new QLabel(holder);
    failure->setObjectName(objectName + QStringLiteral("_error"));
    failure->setWordWrap(true);
    column->addWidget(caption);
    column->addWidget(progress);
    column->addWidget(failure);
    column->addWidget(box);
    into->addWidget(holder);

    connect(box, &QComboBox::activated, this, [this, box, types](int index) {
        const QString code = box->itemData(index).toString();
        if (types)
            chooseType(code);
        else
            m_codes.productUnit = code;
    });
    const QString failureText = types ? QStringLiteral("Erreur chargement types : ")
                                      : QStringLiteral("Erreur chargement unités : ");
    auto show = [this, box, progress, failure, types, failureText](
                    const AsyncValue<QList<EnumOptionModel>>& options) {
        progress->setVisible(options.isLoading() && !options.hasValue());
        failure->setVisible(options.hasError());
        box->setVisible(!options.hasError() && options.hasValue());
        if (options.hasError())
            failure->setText(failureText + SnackbarUtil::extractMessage(options.error()));
        if (!options.hasValue())
            return;
        box->clear();
        for (const EnumOptionModel& option : *options.value())
            box->addItem(option.label, option.value);
        const std::optional<QString>& code = types ? m_codes.productType : m_codes.productUnit;
        box->setCurrentIndex(code ? box->findData(*code) : -1);
    };
    m_subscriptions.push_back(types ? m_container.listen(productTypesProvider, show, true)
                                    : m_container.listen(productUnitsProvider, show, true));
    return box;
}

QWidget* DetailArticlePage::buildPrices(QWidget* context)
{
    ArticlePricesSection::Params params;
    params.sector = m_sector;
    params.details = m_details;
    params.requestedBasis = m_companyBasis.value_or(ProfitabilityCostBasis::PMP);
    params.rates = [this] { return TaxRates { m_tva, m_fodec }; };
    if (m_productId) {
        ArticleController* articles = m_articles;
        const qint64 id = *m_productId;
        params.reload = [articles, id](QString basis, std::optional<qint64> warehouseId) {
            return articles->findById(id, std::move(basis), warehouseId);
        };
    }
    m_prices = new ArticlePricesSection(std::move(params), context);
    m_grids.append(m_prices->grid());
    for (auto it = m_prices->fields().cbegin(); it != m_prices->fields().cend(); ++it)
        m_fields.insert(it.key(), it.value());
    return m_prices;
}

// "Stock minimum" and "Stock maximum" are left out: no request loads or saves them, so what one
// typed there would be lost.
QWidget* DetailArticlePage::stockSection(QWidget* context)
{
    ArticleFormGrid* grid = nullptr;
    QWidget* card = articleSectionCard(
        QStringLiteral("Stock"), QStringLiteral("article_stock"), kStockWidth, context, grid);
    m_grids.append(grid);
    CustomFormTextFieldForm* quantity = addField(QStringLiteral("quantity"),
        new CustomFormTextFieldForm({ .label = m_sector.stockLabel(m_codes.productUnit),
                                        .readOnly = true,
                                        .textAlign = Qt::AlignRight },
            card));
    if (m_details)
        quantity->setText(fixedDecimals(m_details->stockSummary.totalOnHand, 2));
    grid->addWidget(quantity);
    return card;
}

QWidget* DetailArticlePage::optionsSection(QWidget* context)
{
    ArticleFormGrid* grid = nullptr;
    QWidget* card = articleSectionCard(
        QStringLiteral("Options"), QStringLiteral("article_options"), kOptionsWidth, context, grid);
    m_grids.append(grid);
    m_tvaBox = rateBox(
        QStringLiteral("article_tva"), { 0.0, 0.07, 0.19 }, m_tva,
        [this](double rate) {
            m_tva = rate;
            recomputeAllFromRates();
        },
        card);
    grid->addWidget(gridField(QStringLiteral("TVA"), m_tvaBox, card));
    m_fodecBox = rateBox(
        QStringLiteral("article_fodec"), { 0.0, 0.01 }, m_fodec,
        [this](double rate) {
            m_fodec = rate;
            recomputeAllFromRates();
        },
        card);
    grid->addWidget(gridField(QStringLiteral("FODEC"), m_fodecBox, card));
    return card;
}

// The price excluding tax is the anchor: the prices including tax follow the new rates.
void DetailArticlePage::recomputeAllFromRates()
{
    if (m_tiersPanel)
        m_tiersPanel->completeFromRates();
    if (m_prices)
        m_prices->followRates();
}

// The fixed choices, with the current rate added when it is none of them, in ascending order.
QComboBox* DetailArticlePage::rateBox(const QString& objectName, const QList<double>& choices, double current,
    std::function<void(double)> onChosen, QWidget* parent)
{
    QList<double> rates = choices;
    if (!rates.contains(current))
        rates.append(current);
    std::sort(rates.begin(), rates.end());
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    for (const double rate : rates)
        box->addItem(fmtPercent(rate), rate);
    box->setCurrentIndex(int(rates.indexOf(current)));
    connect(box, &QComboBox::activated, this,
        [box, onChosen = std::move(onChosen)](int index) { onChosen(box->itemData(index).toDouble()); });
    return box;
}

void DetailArticlePage::chooseType(const QString& type)
{
    m_codes.chooseType(type);
    if (m_unitBox && m_codes.productUnit)
        m_unitBox->setCurrentIndex(m_unitBox->findData(*m_codes.productUnit));
    showPolicy();
}

void DetailArticlePage::showPolicy()
{
    const bool service = m_codes.isService();
    m_policyBox->setVisible(!service);
    m_policyReadOnly->setVisible(service);
    const int index = m_codes.manufacturingPolicy ? m_policyBox->findData(*m_codes.manufacturingPolicy) : -1;
    m_policyBox->setCurrentIndex(index < 0 ? 0 : index);
}

void DetailArticlePage::showSellable()
{
    const AppColors& colors = AppTheme::colors();
    const QColor tone = m_sellableFlag ? colors.success : colors.error;
    m_sellable->setText(
        m_sellableFlag ? QStringLiteral("Article vendable") : QStringLiteral("Article vendable OFF"));
    m_sellable->setToolTip(m_sellableFlag ? QStringLiteral("Article vendable activé")
                                          : QStringLiteral("Article vendable désactivé"));
    m_sellable->setIcon(AppIcons::icon(m_sellableFlag ? AppIcon::check : AppIcon::close, tone));
    // A chip of its own tone on a light tint of it: the filled blue of buttons would hide it.
    QColor tint = tone;
    tint.setAlphaF(0.10f);
    m_sellable->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %1; border-radius: 12px; "
                       "padding: 4px 12px; }")
            .arg(tone.name(), tint.name(QColor::HexArgb)));
}

std::optional<ProductUpsertModel> DetailArticlePage::buildBody() const
{
    const std::optional<Famille>& chosen = m_family->selected();
    QString familyCode = chosen ? chosen->code : QString();
    if (!chosen && m_details && m_details->article.category)
        familyCode = m_details->article.category->code;
    if (familyCode.isEmpty())
        return std::nullopt;

    const auto number = [this](const QString& key) { return m_prices->number(key); };
    ProductUpsertModel body;
    if (m_details) {
        body.id = m_details->article.id;
        body.code = m_details->article.code;
        body.description = m_details->article.description;
    }
    body.reference = m_fields.value(QStringLiteral("barcode"))->text().trimmed();
    body.name = m_fields.value(QStringLiteral("name"))->text().trimmed();
    body.active = true;
    body.tva = m_tva;
    body.fodec = m_fodec;
    body.sellingPriceHt = number(QStringLiteral("sellingPriceHt"));
    body.sellingPriceTtc = number(QStringLiteral("sellingPriceTtc"));
    body.standardCostHt = m_sector.fullPrices() ? number(QStringLiteral("standardCostHt")) : 0.0;
    body.standardCostTtc = m_sector.fullPrices() ? number(QStringLiteral("standardCostTtc")) : 0.0;
    body.productUnit = m_codes.productUnit;
    body.productType = m_codes.productType;
    body.manufacturingPolicy = m_codes.manufacturingPolicy;
    body.codeCategory = familyCode;
    if (m_tiersPanel && !m_tiersPanel->tiers().isEmpty())
        body.tierPrices = m_tiersPanel->tiers();
    const QString image = m_fields.value(QStringLiteral("imageUrl"))->text().trimmed();
    if (!image.isEmpty())
        body.imageUrl = image;
    body.sellable = m_sellableFlag;
    return body;
}

bool DetailArticlePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::Close) {
        leave();
    } else if (watched == m_edit && event->type() == QEvent::Resize) {
        followWidth();
    } else if (const CustomFormTextFieldForm* barcode = m_fields.value(QStringLiteral("barcode"));
               event->type() == QEvent::FocusOut && barcode && watched == barcode->lineEdit()) {
        lookUpBarcode();
    }
    return QWidget::eventFilter(watched, event);
}

void DetailArticlePage::lookUpBarcode()
{
    const QString barcode = m_fields.value(QStringLiteral("barcode"))->text().trimmed();
    if (barcode.size() >= kMinLookupLength)
        fireAndForget(m_lookup->lookup(barcode));
    else
        m_lookup->reset();
}

// Fills only what the user has left empty; a family chosen during the search wins.
void DetailArticlePage::applyReference()
{
    const ReferenceLookupState state = m_lookup->state();
    if (state.kind != ReferenceLookupState::Kind::found || !state.product)
        return;
    CustomFormTextFieldForm* name = m_fields.value(QStringLiteral("name"));
    if (name->text().trimmed().isEmpty())
        name->setText(state.product->name);
    if (m_family->selected() || !state.product->category)
        return;
    const QString code = state.product->category->code;
    startTask(
        this, m_familles->fetchPageWithQuery(0, kReferenceFamilyPageSize, code),
        [this, code](const FamilleController::Page& page) {
            std::optional<Famille> found = familleOf(page, code);
            if (found && !m_family->selected())
                m_family->setSelected(std::move(found));
        },
        [](const std::exception_ptr&) {});
}

void DetailArticlePage::leave()
{
    if (auto* navigator = qobject_cast<Navigator*>(parentWidget());
        navigator && navigator->currentPage() == this)
        navigator->pop();
}

} // namespace zantiro
