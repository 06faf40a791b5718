/*
 * Shows a catalogue on two levels, with an outer stack switching between families and articles and
 * an inner one between the families' loading, failure and tile views. Families come from a
 * listened provider, and showFamilies rebuilds their tiles on each notification. Tapping a family
 * runs selectFamily, then fetchArticles, whose callbacks store the outcome in m_articles,
 * m_hasMore and m_articlesError before showArticles redraws from those fields. That order matters,
 * because showArticles takes no arguments and knows only what the fields say. Widths flow
 * separately: each resize recomputes the metrics and hands them to both tile grids.
 */
#include "features/pos/presentation/entry/product_grid.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/upload/file_upload_service.h"
#include "core/util/joined_fields.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/famille_controller.h"
#include "features/articles/public/providers.h"
#include "features/pos/presentation/entry/pos_catalog_cards.h"
#include "features/pos/presentation/entry/pos_tile_grid.h"
#include "features/pos/state/pos_state_notifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zantiro {

namespace {

constexpr int kHeaderGap = 6;

// The content is resized to the viewport and the horizontal bar is off, so a tile grid answers a
// narrow width with fewer columns instead of scrolling sideways. The scroll area takes ownership
// of the content, which is why both grids are created without a parent.
QScrollArea* scrollOver(QWidget* content, const QString& name, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

// A failure's message with the button that asks again.
QWidget* failureView(
    const QString& objectName, QLabel** message, std::function<void()> retry, QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(objectName);
    auto* text = new QLabel(view);
    text->setObjectName(objectName + QStringLiteral("-message"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    setTone(text, Tone::danger);
    auto* button = new QPushButton(QStringLiteral("Réessayer"), view);
    button->setObjectName(objectName + QStringLiteral("-retry"));
    // Queued: asking again replaces the view that holds the button.
    QObject::connect(button, &QPushButton::clicked, view, std::move(retry), Qt::QueuedConnection);
    auto* layout = new QVBoxLayout(view);
    layout->addStretch(1);
    layout->addWidget(text);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    *message = text;
    return view;
}

// The layout reparents the widget to the box, so a caller may pass one that has no parent yet.
QWidget* centred(QWidget* widget, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(widget, 0, Qt::AlignCenter);
    return box;
}

} // namespace

// The provider is listened to last because its callback, showFamilies, uses the error label, the
// family scroll area and both stacks. Any earlier and it could run while some of those pointers
// are still null or the stacks are empty.
ProductGrid::ProductGrid(ProviderContainer& container, const PosLayoutSpec& spec, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_spec(spec)
    , m_images(container.read(fileUploadServiceProvider))
    , m_title(new QLabel(QStringLiteral("Familles"), this))
    , m_back(new QPushButton(MaterialIcons::icon(QStringLiteral("arrow_back"), AppTheme::colors().primary),
          QStringLiteral("Retour aux familles"), this))
    , m_views(new QStackedWidget(this))
    , m_familyStates(new QStackedWidget(this))
    , m_familyError(nullptr)
    , m_familyScroll(nullptr)
    , m_families(new PosTileGrid)
    , m_articleScroll(nullptr)
    , m_articleTiles(new PosTileGrid)
{
    setObjectName(QStringLiteral("pos-product-grid"));
    m_title->setObjectName(QStringLiteral("pos-grid-title"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_back->setObjectName(QStringLiteral("pos-grid-back"));
    m_back->setFlat(true);
    connect(m_back, &QPushButton::clicked, this, &ProductGrid::backToFamilies);
    m_header = new QHBoxLayout;
    m_header->addWidget(m_title);
    m_header->addWidget(m_back);
    m_header->addStretch(1);

    // The order of insertion is relied on: loading becomes index 0 and failure index 1, and
    // showFamilies switches by those numbers. Only the tile view is selected by pointer.
    auto* loading = new CircularProgressIndicator;
    loading->setObjectName(QStringLiteral("pos-grid-families-loading"));
    m_familyStates->addWidget(centred(loading, m_familyStates));
    m_familyStates->addWidget(failureView(
        QStringLiteral("pos-grid-families-error"), &m_familyError,
        [this] { fireAndForget(m_container.notifier(familleControllerProvider)->loadPage()); },
        m_familyStates));
    m_families->setObjectName(QStringLiteral("pos-grid-families"));
    m_familyScroll = scrollOver(m_families, QStringLiteral("families"), m_familyStates);
    m_familyStates->addWidget(m_familyScroll);

    m_articleTiles->setObjectName(QStringLiteral("pos-grid-articles"));
    m_articleScroll = scrollOver(m_articleTiles, QStringLiteral("articles"), m_views);
    m_views->addWidget(m_familyStates);
    m_views->addWidget(m_articleScroll);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kHeaderGap);
    layout->addLayout(m_header);
    layout->addWidget(m_views, 1);

    // The grid starts at the family level, where the title is shown and the back button is not;
    // selectFamily and backToFamilies swap the two.
    m_back->hide();
    applyMetrics();
    m_familySubscription = m_container.listen(
        familleControllerProvider, [this](const AsyncValue<FamillePageData>&) { showFamilies(); }, true);
}

ProductGrid::~ProductGrid() = default;

QString ProductGrid::familyTitle(const Famille& famille)
{
    const QString name = shownField(famille.name);
    return name.isEmpty() ? QStringLiteral("(Sans nom)") : name;
}

// By the time this event arrives width() already returns the new size, so metrics() can be read
// directly.
void ProductGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyMetrics();
}

// The header takes the same side margin as the tiles so that both start at the same edge. Families
// keep one constant ratio, while the article ratio changes with the width band.
void ProductGrid::applyMetrics()
{
    const ProductGridMetrics m = metrics();
    m_header->setContentsMargins(m.margin, 0, m.margin, 0);
    m_families->setGeometryRules(
        m.familyMaxExtent, m.spacing, m.margin, ProductGridMetrics::kFamilyAspectRatio);
    m_articleTiles->setGeometryRules(m.articleMaxExtent, m.spacing, m.margin, m.articleAspectRatio);
}

// Rebuilds the family tiles from the provider's current state. A state that carries families shows
// them even if it also reports loading or an error, so a failed reload does not hide a list that
// is still held.
void ProductGrid::showFamilies()
{
    const AsyncValue<FamillePageData> state = m_container.read(familleControllerProvider);
    const QList<Famille> families = state.value() ? state.value()->page.content : QList<Famille> {};
    m_families->clear();
    if (families.isEmpty()) {
        // An error that is still present while a new load runs counts as loading, so a retry
        // brings back the indicator instead of the old message.
        const bool failed = state.hasError() && !state.isLoading();
        if (failed)
            m_familyError->setText(SnackbarUtil::extractMessage(state.error()));
        m_familyStates->setCurrentIndex(failed ? 1 : 0);
        return;
    }
    // The loader holds its own copy of the shared pointer, so the upload service lives as long as
    // any card that may still ask for an image.
    const PosCatalogFamilyCard::Loader loader
        = [images = m_images](QString url) { return images->loadImage(url); };
    for (const Famille& famille : families) {
        // The id is copied out because the tap handler runs long after this loop's reference has
        // gone.
        const qint64 id = famille.id;
        auto* card = new PosCatalogFamilyCard(
            familyTitle(famille), m_images->fullImageUrl(famille.imageUrl.value_or(QString())), id > 0,
            [this, id] { selectFamily(id); }, loader);
        card->setObjectName(QStringLiteral("pos-grid-family-%1").arg(id));
        m_families->addTile(card);
    }
    m_familyStates->setCurrentWidget(m_familyScroll);
}

// The id must be set before fetchArticles, which dereferences it. Clearing the articles and
// raising m_hasMore makes the first redraw show a lone loading tile instead of the previous
// family's articles.
void ProductGrid::selectFamily(qint64 familyId)
{
    m_selectedFamilyId = familyId;
    m_articles.clear();
    m_hasMore = true;
    m_title->hide();
    m_back->show();
    m_views->setCurrentWidget(m_articleScroll);
    fetchArticles();
}

// Needs a selected family. It is also the retry action, so the old error is dropped and the tiles
// redrawn first, which puts the loading tile back before the request starts.
void ProductGrid::fetchArticles()
{
    m_articlesError.reset();
    showArticles();
    ArticleController* articles = m_container.notifier(articleControllerProvider);
    m_articlesAnswer.start(
        this, articles->getArticlesByCategoryId(*m_selectedFamilyId),
        [this](const QList<Article>& answer) {
            // One answer holds the whole family, so nothing more is awaited, even when the list is
            // empty.
            m_articles = answer;
            m_hasMore = false;
            showArticles();
        },
        [this](const std::exception_ptr& error) {
            // m_hasMore stays true here: showArticles returns early when it is false and would
            // never reach its failure tile.
            m_articlesError = SnackbarUtil::extractMessage(error);
            showArticles();
        });
}

// The pending request is cancelled before the fields are reset, since its callback would otherwise
// fill the article state of a family that is no longer selected. The family tiles were left in
// their stack, so going back needs no new request.
void ProductGrid::backToFamilies()
{
    m_articlesAnswer.cancel();
    m_selectedFamilyId.reset();
    m_articles.clear();
    m_hasMore = true;
    m_articlesError.reset();
    m_articleTiles->clear();
    m_back->hide();
    m_title->show();
    m_views->setCurrentWidget(m_familyStates);
}

// Redraws from scratch: one card per article, then at most one closing tile, which is the failure
// if there is one and the loading indicator otherwise.
void ProductGrid::showArticles()
{
    const ProductGridMetrics m = metrics();
    m_articleTiles->clear();
    for (const Article& article : m_articles) {
        // The handler captures the article by value, because m_articles may be replaced while the
        // card exists. An article without a price is passed as 0.
        auto* card = new PosCatalogProductCard(
            article.name, article.sellingPriceTtc.value_or(0), [this, article] { addToCart(article); },
            m.dense);
        card->setObjectName(QStringLiteral("pos-grid-article-%1").arg(article.id.value_or(0)));
        m_articleTiles->addTile(card);
    }
    if (!m_hasMore)
        return;
    if (m_articlesError) {
        QLabel* message = nullptr;
        // Created without a parent because the tile grid takes it on addTile.
        QWidget* failure = failureView(
            QStringLiteral("pos-grid-articles-error"), &message, [this] { fetchArticles(); }, nullptr);
        message->setText(*m_articlesError);
        m_articleTiles->addTile(failure);
        return;
    }
    auto* tile = new QFrame;
    tile->setObjectName(QStringLiteral("pos-grid-articles-loading"));
    auto* layout = new QVBoxLayout(tile);
    layout->addWidget(new CircularProgressIndicator(tile), 0, Qt::AlignCenter);
    m_articleTiles->addTile(tile);
}

// Success needs no step here; a failure is reported in a snackbar and leaves the catalogue as it
// is.
void ProductGrid::addToCart(const Article& article)
{
    startTask(
        this, m_container.notifier(posStateProvider)->addArticleToCart(article), [] {},
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showError(this, SnackbarUtil::extractMessage(error));
        });
}

} // namespace zantiro
