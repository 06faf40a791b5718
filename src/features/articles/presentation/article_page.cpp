/*
 * Shows the article list with its stock chips, search, label printing and, for users allowed to,
 * adding, editing and deleting. Shared providers drive it: a chip click stores the filter, the
 * filter's listener raises the reload trigger, and the trigger's listener gives the list a new
 * reload key. Saves and deletions raise the same trigger, so every reload takes one path. A change
 * of user rebuilds the list's parameters, because permissions are fixed in them when they are
 * built.
 */
#include "features/articles/presentation/article_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/choice_chip.h"
#include "common/widgets/confirm_deletion.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/network/delete_once.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/util/joined_fields.h"
#include "features/app_context/public/providers.h"
#include "features/articles/presentation/article_page_providers.h"
#include "features/articles/presentation/detail_article_page.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"

#include <QButtonGroup>
#include <QDebug>
#include <QPointer>
#include <QToolButton>

namespace zantiro {

namespace {

const QString kLabelsRoute = QStringLiteral("labelsA4");

QString chipText(StockStatusFilter filter)
{
    switch (filter) {
    case StockStatusFilter::all:
        return QStringLiteral("Tous");
    case StockStatusFilter::positive:
        return QStringLiteral("En stock");
    case StockStatusFilter::zero:
        return QStringLiteral("Rupture");
    case StockStatusFilter::negative:
        return QStringLiteral("Stock négatif");
    }
    // Reached only by a value outside the cases above; the switch has no default, so compilers can
    // warn when a new filter lacks a text.
    return {};
}

GenericListCell textOrDash(const QString& text)
{
    return text.isEmpty() ? GenericListCell() : GenericListCell(text);
}

GenericListCell amountOrDash(const std::optional<double>& value)
{
    // Tests for presence, not for zero: a price of 0 shows as a figure with 3 decimals, and only
    // an absent one gets the default cell.
    return value ? GenericListCell(fixedDecimals(*value, 3)) : GenericListCell();
}

} // namespace

ArticlePage::ArticlePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(articleControllerProvider))
{
    setObjectName(QStringLiteral("articlePage"));
    m_labels = new QToolButton(this);
    m_labels->setObjectName(QStringLiteral("article_labels"));
    m_labels->setAutoRaise(true);
    m_labels->setIcon(AppIcons::icon(AppIcon::print));
    m_labels->setIconSize(QSize(20, 20));
    m_labels->setToolTip(QStringLiteral("Étiquettes A4"));
    connect(m_labels, &QToolButton::clicked, this,
        [this] { m_container.read(navServiceProvider)->pushRoute(kLabelsRoute); });
    // The chips and the labels button must exist before params() is called, since it puts both
    // into the list's parameters.
    buildChips();

    m_list = new GenericListPage<Article>(params(), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);

    // The listeners use m_list, so they are attached only after it is built. Until a user is
    // shown, the list has the permissions of the initial m_user; a user still loading or failed
    // counts as the empty one.
    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) { showUser(user.valueOr(CurrentUser::empty())); }, true);
    m_statusSubscription
        = m_container.listen(articleStockStatusProvider, [this](StockStatusFilter) { bumpReloadTrigger(); });
    m_reloadSubscription
        = m_container.listen(articleReloadTriggerProvider, [this](int next) { m_list->setReloadKey(next); });
}

ArticlePage::~ArticlePage() = default;

void ArticlePage::buildChips()
{
    auto* group = new QButtonGroup(this);
    // The filter lives in the provider, not in the page, so a page opened again starts on the chip
    // last chosen.
    const StockStatusFilter current = m_container.read(articleStockStatusProvider);
    for (const StockStatusFilter filter : kStockStatusFilters) {
        auto* chip = new ChoiceChip(chipText(filter), this);
        chip->setObjectName(QStringLiteral("article_chip_") + toWire(filter).toLower());
        chip->setChecked(filter == current);
        // A button group is exclusive by default, so checking one chip unchecks the others.
        group->addButton(chip);
        // The clicked signal isn't emitted by setChecked, so setting the initial chip above can't
        // start a reload.
        connect(chip, &QAbstractButton::clicked, this, [this, filter] { chooseChip(filter); });
        // Stored by enum value, which also sets the order of the chips in the header, whatever the
        // order of kStockStatusFilters.
        m_chips.at(std::size_t(filter)) = chip;
    }
}

GenericListPage<Article>::Params ArticlePage::params()
{
    // The loader reads the chip at each load; the controller lives with the app.
    ProviderContainer* container = &m_container;
    ArticleController* controller = m_controller;
    // The permissions are copied into these parameters, so a later change of m_user has no effect
    // until params() is called again.
    const bool manage = m_user.hasPermission(QStringLiteral("PRODUCT_MANAGE"));
    const bool marginView = m_user.hasPermission(QStringLiteral("MARGIN_VIEW"));

    GenericListPage<Article>::Params p;
    p.title = QStringLiteral("Articles");
    p.headerActions = { m_labels };
    p.filterChips = { m_chips.begin(), m_chips.end() };
    p.fetchPage = [container, controller](int page, int size) {
        ArticleFilterRequest filter;
        filter.stockStatus = container->read(articleStockStatusProvider);
        return controller->searchArticles(filter, page, size);
    };
    p.searchPage = [container, controller](int page, int size, QString query) {
        ArticleFilterRequest filter;
        const QString name = query.trimmed();
        // A blank query sets no name, so searching for spaces gives the same request as the plain
        // list under the current chip.
        if (!name.isEmpty())
            filter.name = name;
        filter.stockStatus = container->read(articleStockStatusProvider);
        return controller->searchArticles(filter, page, size);
    };
    // The column titles, their priorities and the cells of rowCells are matched by position: all
    // three need the same five entries in the same order.
    p.columns
        = { QStringLiteral("Libellé"), QStringLiteral("Réf"), QStringLiteral("Dernier prix d’achat (HT)"),
              QStringLiteral("Prix de vente"), QStringLiteral("Quantité") };
    p.columnPriorities = { GenericListColumnPriority::essential, GenericListColumnPriority::essential,
        GenericListColumnPriority::expandedOnly, GenericListColumnPriority::essential,
        GenericListColumnPriority::secondary };
    p.rowCells = [marginView](const Article& article) { return rowCells(article, marginView); };
    p.searchTextOf = [](const Article& article) { return article.name; };
    // Starts from the trigger's current value, which may already have been raised by an earlier
    // page.
    p.reloadKey = m_container.read(articleReloadTriggerProvider);
    // Without the permission the callbacks stay unset, so the list has no action to call.
    if (manage) {
        p.onAdd = [this] { openNew(); };
        p.onEdit = [this](const Article& article) { openEdit(article); };
        p.onDelete = [this](const Article& article) { deleteArticle(article); };
    }
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

// Without the margin permission the purchase price is replaced by a dash, but its cell remains;
// dropping it would move the selling price under the wrong title.
QList<GenericListCell> ArticlePage::rowCells(const Article& article, bool marginView)
{
    return {
        textOrDash(shownField(article.name)),
        textOrDash(shownField(article.reference)),
        marginView ? amountOrDash(article.defaultPurchasePriceHt) : GenericListCell(QStringLiteral("—")),
        amountOrDash(article.sellingPriceTtc),
        amountOrDash(article.quantity),
    };
}

void ArticlePage::showUser(const CurrentUser& user)
{
    // An equal user is ignored, so a repeated notification doesn't set the list's parameters
    // again.
    if (user == m_user)
        return;
    m_user = user;
    m_list->setParams(params());
}

void ArticlePage::chooseChip(StockStatusFilter filter)
{
    m_container.setState(articleStockStatusProvider, filter);
}

void ArticlePage::bumpReloadTrigger()
{
    // Only the change matters, not the number: each step gives the list a key it hasn't just seen.
    m_container.setState(articleReloadTriggerProvider, m_container.read(articleReloadTriggerProvider) + 1);
}

void ArticlePage::openNew() { openEditor(std::nullopt); }

void ArticlePage::openEdit(const Article& article) { openEditor(article.id); }

// An empty id opens the editor for a new product. openEdit passes the article's own optional id,
// so an article without one opens it that way too.
void ArticlePage::openEditor(std::optional<qint64> productId)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        qWarning() << "no navigator to open the article editor";
        return;
    }
    navigator->push(std::make_unique<DetailArticlePage>(m_container, productId, afterSave()));
}

// The editor may outlive this list: the controller's page reloads anyway, the list only while it exists.
std::function<void()> ArticlePage::afterSave()
{
    // Captures the controller directly and the page through a QPointer, which turns null when the
    // page is destroyed.
    return [self = QPointer<ArticlePage>(this), controller = m_controller] {
        fireAndForget(controller->loadPage());
        if (self)
            self->bumpReloadTrigger();
    };
}

void ArticlePage::deleteArticle(const Article& article)
{
    // The id is copied because the confirmation is answered later, when the reference to the row's
    // article may no longer be valid.
    const std::optional<qint64> id = article.id;
    confirmDeletion(this, QStringLiteral("article_delete"), [this, id] {
        if (!id)
            return;
        // A lost answer is settled by the article gone; the retry finding it gone says it is deleted.
        // Its intent is the user's: the page left and opened again retries under the same key.
        ArticleController* controller = m_controller; // the app's, outliving the page
        const qint64 article = *id;
        UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
        // One target per product, such as "articles/42/delete" for id 42, so deletions of
        // different articles never share an intent.
        const QString target = QStringLiteral("articles/%1/delete").arg(article);
        const WriteIntent intent = writes.take(target);
        // The first function sends the deletion under the key it is given; the second looks the
        // article up to learn whether it is gone.
        startTask(this,
            deleteOnce(
                intent,
                [controller, article](
                    IdempotencyKey key) { return controller->deleteItem(article, std::move(key)); },
                [controller, article] { return isGone(controller->findById(article)); }),
            [this, writes, target, intent](const WriteResult<void>& result) mutable {
                // A pending intent stays recorded so that the next attempt takes it up again. Once
                // it is settled, the record is dropped, whether or not the deletion succeeded.
                if (!intent.isPending())
                    writes.forget(target);
                if (result.isSaved()) {
                    SnackbarUtil::showSuccess(this, QStringLiteral("Article supprimé avec succès"));
                    bumpReloadTrigger();
                    return;
                }
                SnackbarUtil::showError(
                    this, writeFailureWords(result, QStringLiteral("La suppression n'est pas confirmée")));
                // With an unknown outcome the article may already be gone, so the list is reloaded
                // to show the server's state. Other failures leave the list as it is.
                if (result.status == WriteStatus::unknown)
                    bumpReloadTrigger();
            });
    });
}

} // namespace zantiro
