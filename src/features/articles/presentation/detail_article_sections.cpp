/*
 * Builds the form's sections and keeps the page's state in step with what the user picks in them.
 * buildSections() runs while the edit page is being made, after the article's values are in place.
 * The sections register their text fields in m_fields and their grids in m_grids, where the rest
 * of the page finds them. Choices go straight into m_codes, m_tva, m_fodec and m_sellableFlag,
 * which buildBody() reads; the widgets are redrawn from these members, so the members and not the
 * widgets hold the truth.
 */
#include "features/articles/presentation/detail_article_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/snackbar_util.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/articles/presentation/article_form_grid.h"
#include "features/articles/presentation/article_prices_section.h"
#include "features/articles/presentation/field_required.h"
#include "features/articles/presentation/tier_prices_panel.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/famille_controller.h"
#include "features/articles/public/providers.h"
#include "features/reference_catalog/presentation/public/reference_lookup_banner.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

// The article form's sections (its basics, prices, stock, options and tier prices) and the
// choices they hold.
namespace zantiro {

namespace {

// One page is all the picker gets for a query: with more families than this, the user has to type
// to reach the others.
constexpr int kFamilyPageSize = 20;

// The code is what gets stored and sent, the label is what is shown. They are decoded differently
// below, because only the labels hold accented letters.
struct PolicyChoice {
    const char* code;
    const char* label;
};
// SERVICE_ONLY is not in this list: a service shows m_policyReadOnly in place of the box.
constexpr PolicyChoice kPolicies[] = {
    { "STOCK_ONLY", "Sur stock (pas de fabrication)" },
    { "MAKE_TO_ORDER", "Sur commande (fabrication systématique)" },
    { "MAKE_TO_STOCK", "Sur stock (fabrication si rupture)" },
};

constexpr int kBasicsWidth = 540;
constexpr int kStockWidth = 260;
constexpr int kOptionsWidth = 240;

// Rates are fractions: 0.07 reads "7 %" and 0.19 reads "19 %".
QString fmtPercent(double rate) { return fixedDecimals(rate * 100, 0) + QStringLiteral(" %"); }

// The query is taken by value so that it lives in the coroutine while the request is under way. An
// empty one, as when the user has typed nothing, lists the first families instead of searching.
QCoro::Task<QList<Famille>> searchFamilles(FamilleController* controller, QString query)
{
    QCoro::Task<FamilleController::Page> pending = query.isEmpty()
        ? controller->fetchPage(0, kFamilyPageSize)
        : controller->fetchPageWithQuery(0, kFamilyPageSize, query);
    const FamilleController::Page page = co_await pending;
    co_return page.content;
}

} // namespace

QList<QWidget*> DetailArticlePage::buildSections(QWidget* context)
{
    // Created first because applyReference(), its action, works on the name and family fields that
    // the next line builds; it can only run once the user acts on the finished form.
    m_banner = new ReferenceLookupBanner([this] { applyReference(); }, context);
    // A braced list is evaluated from left to right, so the basics add their grid to m_grids
    // before the prices do, which keeps that list in the form's order.
    QList<QWidget*> sections { m_banner, basicsSection(context), buildPrices(context) };
    // Without full prices the stock, rate and tier widgets are never made: their pointers stay
    // null and the rates keep the values they were loaded with.
    if (m_sector.fullPrices()) {
        sections << stockSection(context) << optionsSection(context);
        m_tiersPanel = new TierPricesPanel(
            m_loadedTiers,
            [this] {
                // Read from the members at each call, so the panel gets the new factor as soon as
                // a rate has changed.
                return TaxRates { m_tva, m_fodec }.factor();
            },
            context);
        sections << m_tiersPanel;
    }
    return sections;
}

// The key does double duty: "barcode" is looked up in m_fields and gives the object name
// "article_field_barcode". buildBody() reads its fields by key without a null check, so a key
// renamed here must be renamed there too.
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
    // Points into m_details and is meant for this call only: a callback that kept it would dangle
    // if the details were replaced.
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
    // The page watches this inner line edit for the loss of focus; eventFilter() then starts the
    // lookup.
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
    // A local copy of the pointer, so that the picker's loader depends on the controller and not
    // on the page.
    FamilleController* familles = m_familles;
    picker.load = [familles](QString query) { return searchFamilles(familles, std::move(query)); };
    picker.label = [](const Famille& f) -> QString { return f.code + QStringLiteral(" - ") + f.name; };
    picker.idOf = [](const Famille& f) { return QVariant(f.id); };
    picker.options.searchHint = QStringLiteral("Rechercher par code ou nom…");
    picker.options.debounce = std::chrono::milliseconds(150);
    picker.options.scheduler = m_container.read(schedulerProvider);
    m_family = new SearchablePicker<Famille>(std::move(picker));
    m_family->setObjectName(QStringLiteral("article_family"));
    // An article without a family leaves the picker empty, and the save then has no body until one
    // is chosen.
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
    // QComboBox::activated comes only from the user, unlike currentIndexChanged. showPolicy() can
    // therefore move the index without writing back into m_codes.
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
    // A chip of its state's tone: the filled blue of buttons would hide the state it toggles.
    setRole(m_sellable, Role::chip);
    // The flag changes first, then the chip is redrawn from it; the button itself holds no checked
    // state.
    connect(m_sellable, &QPushButton::clicked, this, [this] {
        m_sellableFlag = !m_sellableFlag;
        showSellable();
    });
    QVBoxLayout* sellable = nullptr;
    QWidget* sellableField = fieldColumn(card, sellable);
    // It has no caption: it stands level with the fields beside it, under their captions' line,
    // and is read after them.
    sellable->setContentsMargins(
        0, QFontMetrics(AppTheme::font(TextStyle::subtitle)).height() + sellable->spacing(), 0, 0);
    m_sellable->setParent(sellableField);
    sellable->addWidget(m_sellable, 0, Qt::AlignLeft);
    grid->addWidget(sellableField);
    // Both need their widgets to exist, so they come after everything above has been created.
    showPolicy();
    showSellable();
    return card;
}

// The server's product types or units: a thin bar while they load, the error text if they fail.
QComboBox* DetailArticlePage::enumBox(const QString& objectName, bool types, QWidget* parent, QLayout* into)
{
    // The holder stacks caption, bar, error text and box. All four are made at once, and the show
    // function below decides which of them are visible.
    QVBoxLayout* column = nullptr;
    QWidget* holder = fieldColumn(parent, column);
    auto* caption = new QLabel(types ? QStringLiteral("Type produit") : QStringLiteral("Unité"), holder);
    AppTheme::applyTextStyle(caption, TextStyle::subtitle);
    auto* box = new QComboBox(holder);
    box->setObjectName(objectName);
    auto* progress = new QProgressBar(holder);
    progress->setObjectName(objectName + QStringLiteral("_loading"));
    // A range from 0 to 0 makes QProgressBar run as a busy bar with no percentage.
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

    // Choosing a type goes through chooseType(), since it can affect the unit and the policy;
    // choosing a unit changes nothing else.
    connect(box, &QComboBox::activated, this, [this, box, types](int index) {
        const QString code = box->itemData(index).toString();
        if (types)
            chooseType(code);
        else
            m_codes.productUnit = code;
    });
    const QString failureText = types ? QStringLiteral("Erreur chargement types : ")
                                      : QStringLiteral("Erreur chargement unités : ");
    // Called for each state of the list. A first load shows the bar alone, an error shows its text
    // and hides the box, and a value shows the box. A refresh that still has its old value keeps
    // the box on screen, without the bar.
    auto show = [this, box, progress, failure, types, failureText](
                    const AsyncValue<QList<EnumOptionModel>>& options) {
        progress->setVisible(options.isLoading() && !options.hasValue());
        failure->setVisible(options.hasError());
        box->setVisible(!options.hasError() && options.hasValue());
        if (options.hasError())
            failure->setText(failureText + SnackbarUtil::extractMessage(options.error()));
        if (!options.hasValue())
            return;
        // The list is rebuilt with each value and the selection is taken again from m_codes, so a
        // choice made before a refresh survives it.
        box->clear();
        for (const EnumOptionModel& option : *options.value())
            box->addItem(option.label, option.value);
        // With no code, or one the list does not contain, the index is -1 and the box looks empty.
        // m_codes is left as it was, so the save still sends the stored code.
        const std::optional<QString>& code = types ? m_codes.productType : m_codes.productUnit;
        box->setCurrentIndex(code ? box->findData(*code) : -1);
    };
    // The callback holds plain pointers to the box, bar and label. They stay valid because
    // m_subscriptions is released with the page's members, before its child widgets are deleted.
    m_subscriptions.push_back(types ? m_container.listen(productTypesProvider, show, true)
                                    : m_container.listen(productUnitsProvider, show, true));
    return box;
}

QWidget* DetailArticlePage::buildPrices(QWidget* context)
{
    ArticlePricesSection::Params params;
    params.sector = m_sector;
    params.details = m_details;
    // PMP stands in until the company's setting arrives; the constructor's listener then passes
    // the real basis to the section through setRequestedBasis().
    params.requestedBasis = m_companyBasis.value_or(ProfitabilityCostBasis::PMP);
    // A function and not a value: the section asks for the rates when it needs them, and so sees
    // the latest choice.
    params.rates = [this] { return TaxRates { m_tva, m_fodec }; };
    if (m_productId) {
        ArticleController* articles = m_articles;
        const qint64 id = *m_productId;
        // Only an article that had an id when the form was built can be read again, for another
        // basis or warehouse. The id is copied, so the function does not depend on the page.
        params.reload = [articles, id](QString basis, std::optional<qint64> warehouseId) {
            return articles->findById(id, std::move(basis), warehouseId);
        };
    }
    m_prices = new ArticlePricesSection(std::move(params), context);
    // The section creates its own grid and fields. They are added to the page's lists here so that
    // followWidth() and field() treat them like the others.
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
    // For display only: the total on hand comes from the loaded stock summary, and buildBody()
    // never reads this field. It stays blank for a new article.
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
    // The choices are fractions, in the same form as m_tva: 0.19 stands for 19 %.
    m_tvaBox = rateBox(
        QStringLiteral("article_tva"), { 0.0, 0.07, 0.19 }, m_tva,
        [this](double rate) {
            // The rate must be stored before the recomputation, because the panels read m_tva and
            // m_fodec back through the functions they were given.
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
    // The tiers are missing in a sector without full prices, hence the check.
    if (m_tiersPanel)
        m_tiersPanel->completeFromRates();
    if (m_prices)
        m_prices->followRates();
}

// The fixed choices, with the current rate added when it is none of them, in ascending order.
QComboBox* DetailArticlePage::rateBox(const QString& objectName, const QList<double>& choices, double current,
    std::function<void(double)> onChosen, QWidget* parent)
{
    // With the choices 0, 0.07 and 0.19 and a current rate of 0.13, the list becomes 0, 0.07,
    // 0.13, 0.19. Without the added entry the box could not show the rate the article is stored
    // with.
    QList<double> rates = choices;
    if (!rates.contains(current))
        rates.append(current);
    std::sort(rates.begin(), rates.end());
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    for (const double rate : rates)
        box->addItem(fmtPercent(rate), rate);
    // Searched for after the sort, which may have moved it: in the example above 0.13 was appended
    // at index 3 and ends at index 2.
    box->setCurrentIndex(int(rates.indexOf(current)));
    // The rate comes from the item's data and not from its text, so the rounding in the label
    // never reaches the article.
    connect(box, &QComboBox::activated, this,
        [box, onChosen = std::move(onChosen)](int index) { onChosen(box->itemData(index).toDouble()); });
    return box;
}

void DetailArticlePage::chooseType(const QString& type)
{
    // The codes settle what the new type means for the unit and the policy, so both are shown
    // again below.
    m_codes.chooseType(type);
    // If the units have not arrived yet, findData() gives -1 and nothing is selected; enumBox()
    // picks the unit from m_codes when the list comes.
    if (m_unitBox && m_codes.productUnit)
        m_unitBox->setCurrentIndex(m_unitBox->findData(*m_codes.productUnit));
    showPolicy();
}

void DetailArticlePage::showPolicy()
{
    // One of the two widgets is visible at a time: the fixed text for a service, the box for
    // anything else.
    const bool service = m_codes.isService();
    m_policyBox->setVisible(!service);
    m_policyReadOnly->setVisible(service);
    // SERVICE_ONLY is not in the box, so findData() gives -1 and the box, hidden for a service,
    // rests on its first entry. Only the display moves here, m_codes does not.
    const int index = m_codes.manufacturingPolicy ? m_policyBox->findData(*m_codes.manufacturingPolicy) : -1;
    m_policyBox->setCurrentIndex(index < 0 ? 0 : index);
}

// Text, tooltip, icon and tone all follow m_sellableFlag, so this has to run after each change of
// the flag, or the chip would show the old state.
void DetailArticlePage::showSellable()
{
    const Tone tone = m_sellableFlag ? Tone::success : Tone::danger;
    m_sellable->setText(
        m_sellableFlag ? QStringLiteral("Article vendable") : QStringLiteral("Article vendable OFF"));
    m_sellable->setToolTip(m_sellableFlag ? QStringLiteral("Article vendable activé")
                                          : QStringLiteral("Article vendable désactivé"));
    m_sellable->setIcon(
        AppIcons::icon(m_sellableFlag ? AppIcon::check : AppIcon::close, AppTheme::toneColor(tone)));
    setTone(m_sellable, tone);
}

} // namespace zantiro
