/*
 * Loads one article, or starts a blank one, then shows it in an edit form and turns that form into
 * the body that is saved. The constructor ends in load(), which leads to showLoaded() or
 * showLoadFailure(); showLoaded() fills the page's codes, rates and tiers before buildForm()
 * builds widgets from them. Saving goes the other way: buildBody() gathers the fields and codes,
 * and the coroutines at the top send the body or check whether it was stored. Leaving the barcode
 * field starts a reference lookup whose result can fill the name and the family.
 */
#include "features/articles/presentation/detail_article_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/layout/app_layout_mode.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/state/provider_container.h"
#include "features/articles/presentation/article_form_grid.h"
#include "features/articles/presentation/article_prices_section.h"
#include "features/articles/presentation/stock_history_tab.h"
#include "features/articles/presentation/tier_prices_panel.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/famille_controller.h"
#include "features/articles/public/providers.h"
#include "features/company/public/providers.h"
#include "features/reference_catalog/presentation/public/reference_lookup_banner.h"
#include "features/reference_catalog/public/reference_lookup_controller.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>

#include <algorithm>
#include <memory>

namespace zantiro {

namespace {

// The message sendable() throws when the body is missing; the other parts of that ApiError stay
// empty.
const QString kNoFamily = QStringLiteral("Choisissez une famille d'article Champ requis");
// applyReference() sees only this many search results: a family whose code is not among them is
// not filled in.
constexpr int kReferenceFamilyPageSize = 5;
// Counted after trimming: " 12345 " has five characters and resets the lookup, "123456" starts
// one.
constexpr int kMinLookupLength = 6;

// Looks for exactly this code, since a page found by a search may also hold families that merely
// resemble it. The result is a copy, so it stays valid once the page is gone.
std::optional<Famille> familleOf(const FamilleController::Page& page, const QString& code)
{
    const auto it = std::find_if(
        page.content.cbegin(), page.content.cend(), [&code](const Famille& f) { return f.code == code; });
    return it == page.content.cend() ? std::nullopt : std::optional<Famille>(*it);
}

// No family code fails before anything is sent.
const ProductUpsertModel& sendable(const std::optional<ProductUpsertModel>& body)
{
    // Thrown inside the calling coroutine, so it reaches whoever awaits the save, as a failed
    // request would.
    if (!body)
        throw ApiError(std::nullopt, std::nullopt, std::nullopt, kNoFamily, std::nullopt, std::nullopt);
    // A reference into the caller's own body: saveArticle() and createArticle() take theirs by
    // value, which keeps it alive in the coroutine until they end.
    return *body;
}

// An article this page created and turned into its own is updated with the code the server gave
// it, read from the stored article.
QCoro::Task<ProductUpsertModel> withStoredCode(ArticleController* controller, ProductUpsertModel body)
{
    // Only a body with an id and no code needs the extra read: a new article has no id yet, and a
    // loaded one already carries its code.
    if (!body.id || body.code)
        co_return body;
    QCoro::Task<ProductDetails> reading = controller->findById(*body.id);
    body.code = (co_await reading).article.code;
    co_return body;
}

// The update of a stored article.
QCoro::Task<> saveArticle(ArticleController* controller, std::optional<ProductUpsertModel> body,
    std::optional<qint64> id, IdempotencyKey key, std::function<void()> onSaved)
{
    // The body is completed before the update goes out, so a failed read of the code ends the save
    // with nothing written.
    QCoro::Task<ProductUpsertModel> completing = withStoredCode(controller, sendable(body));
    const ProductUpsertModel sent = co_await completing;
    QCoro::Task<> pending = controller->updateArticleUpsert(id.value_or(0), sent, std::move(key));
    co_await pending;
    // Reached only when the update has not thrown, so the opener is never told of a failed save.
    if (onSaved)
        onSaved();
}

// After a lost answer: the article found as sent is saved, and the opener is told as after a save.
QCoro::Task<bool> articleHeld(
    ArticleController* controller, std::optional<ProductUpsertModel> body, std::function<void()> onSaved)
{
    if (!body)
        co_return false;
    // Completed just as saveArticle() does it: the stored article is compared with the body that
    // was really sent, code included.
    QCoro::Task<ProductUpsertModel> completing = withStoredCode(controller, std::move(*body));
    QCoro::Task<bool> reading = controller->holdsAsWritten(co_await completing);
    const bool held = co_await reading;
    if (held && onSaved)
        onSaved();
    co_return held;
}

// A new article's creation and its read-back, kept in the user's unconfirmed writes: they may
// run after the page is gone, so they hold the holder and the body only.
QCoro::Task<qint64> createArticle(
    ArticleController* controller, std::optional<ProductUpsertModel> body, IdempotencyKey key)
{
    QCoro::Task<Article> adding = controller->addArticleUpsert(sendable(body), std::move(key));
    co_return (co_await adding).id.value_or(0);
}

// The result is empty in three cases: there was no body, no article matches it, or the match has
// no id.
QCoro::Task<std::optional<qint64>> findCreatedArticle(
    ArticleController* controller, std::optional<ProductUpsertModel> body)
{
    if (!body)
        co_return std::nullopt;
    QCoro::Task<std::optional<Article>> reading = controller->findAsWritten(std::move(*body));
    const std::optional<Article> found = co_await reading;
    co_return found ? found->id : std::nullopt;
}

} // namespace

// Sets up the loading and error views and the subscriptions; the form joins the stack later, in
// buildForm(). The sector is read from the preferences once, here, so a later change of it does
// not reach an open page.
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
            // The lookup can report before the form exists. Nothing is lost: buildForm() hands the
            // current state to the banner once it is there.
            if (m_banner)
                m_banner->setState(state);
        }));
    // Asked at opening without waiting; the article's own snapshot may arrive before or after it,
    // the last one wins. A failure leaves the basis as it is.
    m_subscriptions.push_back(m_container.listen(
        profitabilitySettingsProvider,
        [this](const AsyncValue<ProfitabilitySettings>& settings) {
            // A value that is being refreshed still counts as loading, so only a settled one is
            // taken.
            if (!settings.hasValue() || settings.isLoading())
                return;
            // Kept even when the prices section is not built yet: buildPrices() then starts from
            // it. When the section exists, it is told at once.
            m_companyBasis = settings.value()->costBasis;
            if (m_prices)
                m_prices->setRequestedBasis(*m_companyBasis);
        },
        true));
    // Comes last because a new article needs no request: its whole form is built inside this call
    // and needs the stack made above.
    load();
}

// Members go in reverse order of declaration, so m_subscriptions, declared last, is released
// before the state its callbacks use. The child widgets go later still, with the QWidget base.
DetailArticlePage::~DetailArticlePage() = default;

bool DetailArticlePage::isLoading() const { return m_stack->currentWidget() == m_loading; }

// Also the retry of the error view. With an id the answer arrives later; without one the sector's
// defaults are set and the form appears immediately.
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
    // The order matters: the sections read m_details, m_codes, the rates and m_loadedTiers while
    // they are built, and takeStartFocus() does nothing until the form is the stack's current
    // widget.
    m_details = std::move(details);
    if (m_details)
        fillDetails(*m_details);
    buildForm();
    m_stack->setCurrentWidget(m_edit);
    takeStartFocus();
}

// A new article's form is ready before the page is first shown, so its focus is taken here; a
// loaded article normally gets it from showLoaded().
void DetailArticlePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    takeStartFocus();
}

// Typing starts with the article's name, once the form is there and shown, unless the page opens
// on the movements or the keyboard is already on the form.
void DetailArticlePage::takeStartFocus()
{
    if (m_focusedOnce || !isVisible() || !m_edit || m_stack->currentWidget() != m_edit)
        return;
    // Set before the checks below, so the first chance is the only one: showing the page again
    // later does not move the keyboard, even if the name was not focused this time.
    m_focusedOnce = true;
    const QWidget* focus = QApplication::focusWidget();
    if ((m_details && m_openOnMovements) || (focus && m_edit->isAncestorOf(focus)))
        return;
    if (CustomFormTextFieldForm* name = m_fields.value(QStringLiteral("name")); name && !name->isReadOnly())
        name->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void DetailArticlePage::fillDetails(const ProductDetails& details)
{
    const Article& a = details.article;
    // Unit and type come before the policy, because isService() is asked of the codes filled so
    // far. A service stored without a policy gets SERVICE_ONLY, another article STOCK_ONLY.
    m_codes.productUnit = a.productUnit.value_or(m_sector.defaultUnit());
    m_codes.productType = a.productType.value_or(m_sector.defaultType());
    m_codes.manufacturingPolicy = a.manufacturingPolicy.value_or(
        m_codes.isService() ? QStringLiteral("SERVICE_ONLY") : QStringLiteral("STOCK_ONLY"));
    m_sellableFlag = a.sellable.value_or(false);
    m_tva = a.tva;
    m_fodec = a.fodec;
    // Stored tiers become the form the panel edits and the save sends; a tier that does not say
    // whether it is active counts as active.
    m_loadedTiers.clear();
    for (const TierPrice& tier : details.tierPrices)
        m_loadedTiers.append({ tier.minQty, tier.maxQty, tier.priceHt, tier.priceTtc, std::nullopt,
            std::nullopt, tier.active.value_or(true), tier.priority });
}

void DetailArticlePage::buildForm()
{
    GenericEditPage<Body>::Params params;
    params.title = m_details ? QStringLiteral("Modifier l'article") : QStringLiteral("Ajouter un article");
    params.fieldsBuilder = [this](QWidget* context, const SetFieldValue&) { return buildSections(context); };
    // The body as pressed: a creation left unconfirmed goes again as it was first sent.
    params.toEntity = [this](const QVariantMap&) { return buildBody(); };
    // m_productId is read when the save runs, not when the form is built, so an id set by adopt
    // below is used by the next save.
    params.onSave = [this](Body body, IdempotencyKey key) {
        return saveArticle(m_articles, std::move(body), m_productId, std::move(key), m_onSaved);
    };
    params.readBack = [this](Body body) { return articleHeld(m_articles, std::move(body), m_onSaved); };
    // The fields hand nothing over: the body tells an edit since the last attempt.
    params.sent = [](const Body& body) {
        // Equal bodies give equal compact JSON, so an unchanged form compares as equal. A missing
        // body gives an invalid QVariant.
        return body ? QVariant(QJsonDocument(body->toJson()).toJson(QJsonDocument::Compact)) : QVariant();
    };
    // A stored article is set again whole (a PUT): an edited body is another intent.
    params.replaces = true;
    if (!m_productId) {
        // Takes the controller alone: a captured this would dangle once the page is closed while
        // the creation is still running.
        params.create = [articles = m_articles](Body body, IdempotencyKey key) {
            return createArticle(articles, std::move(body), std::move(key));
        };
        params.findCreated
            = [articles = m_articles](Body body) { return findCreatedArticle(articles, std::move(body)); };
        params.created = [this](qint64) {
            if (m_onSaved)
                m_onSaved();
        };
        // From here on the page edits a stored article although m_details stays empty. buildBody()
        // then sends the id without a code, and withStoredCode() adds the code.
        params.adopt = [this](qint64 id) { m_productId = id; };
        params.writes = m_container.read(unconfirmedWritesProvider);
        params.creationTarget = QStringLiteral("articles/create");
    }
    if (m_details) {
        params.secondTabLabel = QStringLiteral("Mouvements");
        // m_details is only ever filled by a load by id, so m_productId has a value here.
        params.secondTabBuilder = [this](QWidget* context) {
            m_history = new StockHistoryTab(m_container, *m_productId, m_details->article.name, context);
            return m_history;
        };
        params.initialTabIndex = m_openOnMovements ? 1 : 0;
    }
    // Building the form appends to this list through the sections, so it must be emptied before
    // and not after.
    m_grids.clear();
    m_edit = new GenericEditPage<Body>(std::move(params), m_stack);
    // The filter catches the form's Close, which leaves the page, and its Resize, which sets the
    // layout again.
    m_edit->installEventFilter(this);
    m_stack->addWidget(m_edit);
    // Relies on the GenericEditPage constructor having already run fieldsBuilder: buildSections()
    // is what creates m_banner and the grids that followWidth() goes through.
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

std::optional<ProductUpsertModel> DetailArticlePage::buildBody() const
{
    // The picker's choice comes first, then the family the article was loaded with. A new article
    // has no such fallback, so it has no body until a family is chosen.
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
    } else if (m_productId) {
        body.id = m_productId; // created here: its code is the stored one's (withStoredCode)
    }
    body.reference = m_fields.value(QStringLiteral("barcode"))->text().trimmed();
    body.name = m_fields.value(QStringLiteral("name"))->text().trimmed();
    body.active = true;
    body.tva = m_tva;
    body.fodec = m_fodec;
    body.sellingPriceHt = number(QStringLiteral("sellingPriceHt"));
    body.sellingPriceTtc = number(QStringLiteral("sellingPriceTtc"));
    // A sector without full prices sends both costs as 0.0, whatever was loaded.
    body.standardCostHt = m_sector.fullPrices() ? number(QStringLiteral("standardCostHt")) : 0.0;
    body.standardCostTtc = m_sector.fullPrices() ? number(QStringLiteral("standardCostTtc")) : 0.0;
    body.productUnit = m_codes.productUnit;
    body.productType = m_codes.productType;
    body.manufacturingPolicy = m_codes.manufacturingPolicy;
    body.codeCategory = familyCode;
    // Set only when the panel exists and holds at least one tier; otherwise the body keeps its
    // default.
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
    // The base call at the end returns false, so the events looked at here still reach their
    // widgets.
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
    // A barcode that is too short resets the lookup, so that the result of an earlier barcode does
    // not stay on show.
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
    // The user may pick a family while this search runs, so the choice is checked again when the
    // answer comes. A failed search changes nothing and shows no message, as this is only a
    // convenience.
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
    // Pops only when this page is the navigator's current one: otherwise the pop would remove
    // another page. A page whose parent is not a Navigator does nothing here.
    if (auto* navigator = qobject_cast<Navigator*>(parentWidget());
        navigator && navigator->currentPage() == this)
        navigator->pop();
}

} // namespace zantiro
