/*
 * Declares the panel that pages through the catalogue and owns the ticked articles. Outside code
 * sets the columns and the currency, reads selection(), and learns of changes to it through
 * selectionChanged. Loading, searching and ticking stay private and are driven by the panel's own
 * widgets.
 */
#pragma once

#include "core/async/widget_task.h"
#include "features/articles/public/article.h"
#include "features/printing/labels/domain/label_selection.h"

#include <QList>
#include <QString>

#include <QWidget>
#include <chrono>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace zantiro {

class AppErrorState;
class CustomFormTextFieldForm;
class LabelArticleGrid;
class ProviderContainer;
class ScheduledCall;
class Scheduler;

// The catalogue to tick articles in: a search, a page of article tiles, the paging bar and the
// count. The ticks survive paging, searching and the page's other mode.
class LabelArticlesPanel : public QWidget {
    Q_OBJECT

public:
    // How long the search field must stay unchanged before a search starts.
    static constexpr std::chrono::milliseconds kSearchDebounce { 250 };
    static constexpr int kDefaultPageSize = 12;

    explicit LabelArticlesPanel(ProviderContainer& container, QWidget* parent = nullptr);
    ~LabelArticlesPanel() override;

    const LabelSelection& selection() const { return m_selection; }
    void setColumns(int columns);
    void setCurrency(const QString& currency);

    // What the panel shows.
    int pageIndex() const { return m_page; }
    int pageSize() const { return m_size; }
    bool isLoading() const { return m_loading; }
    CustomFormTextFieldForm* searchField() const { return m_search; }
    LabelArticleGrid* grid() const { return m_grid; }
    // The one of the loading, empty, error and content views that refresh() chose last.
    QWidget* shownView() const;

signals:
    void selectionChanged();

private:
    QWidget* buildToolbar();
    QWidget* buildPagingBar();
    void load(int page, int size);
    void searchLater();
    void searchNow();
    void tickPage(bool ticked);
    void setTick(qint64 id, bool ticked);
    void refresh();
    void updateActions();

    ProviderContainer& m_container;
    Scheduler& m_scheduler;
    // Holds ids from any page. load() never clears it, so it can contain articles that m_articles
    // does not.
    LabelSelection m_selection;
    QList<Article> m_articles;
    // Counted from 0. It and m_size describe the last page that loaded, not one still being asked
    // for.
    int m_page = 0;
    int m_size = kDefaultPageSize;
    int m_totalPages = 0;
    qint64 m_totalElements = 0;
    bool m_loading = false;
    // Matters only once m_loading is off; the next good answer clears it.
    bool m_failed = false;
    QString m_currency;
    LatestAnswer m_load;
    // The search waiting for its delay, or null before the first change of the field.
    std::shared_ptr<ScheduledCall> m_pendingSearch;

    CustomFormTextFieldForm* m_search = nullptr;
    QPushButton* m_tickAll = nullptr;
    QPushButton* m_untickAll = nullptr;
    QToolButton* m_refresh = nullptr;
    QStackedWidget* m_views = nullptr;
    QWidget* m_loadingView = nullptr;
    QLabel* m_emptyView = nullptr;
    AppErrorState* m_errorView = nullptr;
    QWidget* m_contentView = nullptr;
    LabelArticleGrid* m_grid = nullptr;
    QComboBox* m_pageSizes = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QLabel* m_pageText = nullptr;
    QLabel* m_count = nullptr;
};

} // namespace zantiro
