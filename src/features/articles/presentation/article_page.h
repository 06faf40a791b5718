#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "core/state/provider_base.h"
#include "features/app_context/public/current_user.h"
#include "features/articles/public/article.h"
#include "features/articles/public/stock_status_filter.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QAbstractButton;
class QToolButton;

namespace zantiro {

class ArticleController;
class ProviderContainer;

// The products: a list searched on the server by name and stock status. Creating, editing and
// deleting need "PRODUCT_MANAGE"; purchase prices show only with "MARGIN_VIEW".
class ArticlePage : public QWidget {
    Q_OBJECT

public:
    explicit ArticlePage(ProviderContainer& container, QWidget* parent = nullptr);
    ~ArticlePage() override;

    GenericListPage<Article>* list() const { return m_list; }
    QAbstractButton* chip(StockStatusFilter filter) const { return m_chips.at(std::size_t(filter)); }
    QToolButton* labelsButton() const { return m_labels; }

    // The cells of a row, as the list shows them for this user.
    static QList<GenericListCell> rowCells(const Article& article, bool marginView);

    // The article editor, pushed above the shell.
    void openNew();
    void openEdit(const Article& article);
    // Behind "Confirmation"; a failed deletion shows its error and keeps the list.
    void deleteArticle(const Article& article);

private:
    GenericListPage<Article>::Params params();
    void buildChips();
    void showUser(const CurrentUser& user);
    void chooseChip(StockStatusFilter filter);
    void bumpReloadTrigger();
    void openEditor(std::optional<qint64> productId);
    std::function<void()> afterSave();

    ProviderContainer& m_container;
    ArticleController* m_controller = nullptr;
    CurrentUser m_user;
    GenericListPage<Article>* m_list = nullptr;
    QToolButton* m_labels = nullptr;
    std::array<QAbstractButton*, kStockStatusFilters.size()> m_chips {};
    ProviderSubscription m_userSubscription;
    ProviderSubscription m_statusSubscription;
    ProviderSubscription m_reloadSubscription;
};

} // namespace zantiro
