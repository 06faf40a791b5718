#pragma once

#include "core/async/widget_task.h"
#include "core/state/provider_base.h"
#include "features/articles/public/article.h"
#include "features/articles/public/famille.h"
#include "features/pos/presentation/entry/product_grid_metrics.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
QT_END_NAMESPACE

namespace zantiro {

class FileUploadService;
class PosTileGrid;
class ProviderContainer;

// The touch catalogue of the till: the shared family list as tiles; a family tapped shows its
// articles (one request, no paging), "Retour aux familles" the families again, and an article
// tapped goes into the cart. Tile sizes follow the grid's own width. A failed family list or a
// failed family's articles show the failure with "Réessayer".
class ProductGrid : public QWidget {
    Q_OBJECT

public:
    ProductGrid(ProviderContainer& container, const PosLayoutSpec& spec, QWidget* parent = nullptr);
    ~ProductGrid() override;

    std::optional<qint64> selectedFamilyId() const { return m_selectedFamilyId; }
    const QList<Article>& articles() const { return m_articles; }
    // The family's articles are still awaited (a loading tile ends the grid).
    bool hasMore() const { return m_hasMore; }
    ProductGridMetrics metrics() const { return resolveProductGridMetrics(m_spec, width()); }

    // The trimmed name, "(Sans nom)" when blank.
    static QString familyTitle(const Famille& famille);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFamilies();
    void selectFamily(qint64 familyId);
    void fetchArticles();
    void backToFamilies();
    void showArticles();
    void addToCart(const Article& article);
    void applyMetrics();

    ProviderContainer& m_container;
    PosLayoutSpec m_spec;
    std::shared_ptr<FileUploadService> m_images;
    QHBoxLayout* m_header = nullptr;
    QLabel* m_title;
    QPushButton* m_back;
    QStackedWidget* m_views;
    QStackedWidget* m_familyStates;
    QLabel* m_familyError;
    QScrollArea* m_familyScroll;
    PosTileGrid* m_families;
    QScrollArea* m_articleScroll;
    PosTileGrid* m_articleTiles;
    ProviderSubscription m_familySubscription;
    std::optional<qint64> m_selectedFamilyId;
    QList<Article> m_articles;
    bool m_hasMore = true;
    std::optional<QString> m_articlesError;
    LatestAnswer m_articlesAnswer;
};

} // namespace zantiro
