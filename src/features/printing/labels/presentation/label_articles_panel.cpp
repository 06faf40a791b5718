/*
 * Shows one page of the article catalogue at a time and remembers which articles are ticked. The
 * toolbar, the paging bar and the retry button all end in load(), which marks the panel as loading
 * and asks the controller for a page. Either of its two callbacks then writes the page fields,
 * fills the grid and calls refresh(), which derives the shown view, the texts and the enabled
 * buttons from those fields. Ticks are held in m_selection rather than in the tiles, so refilling
 * the grid does not lose them.
 */
#include "features/printing/labels/presentation/label_articles_panel.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/icon_tool_button.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/printing/labels/presentation/label_article_grid.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

namespace zantiro {

namespace {

// kDefaultPageSize has to be one of these: refresh() looks the current size up here, and a size it
// can't find is shown as the first entry, 6.
const QList<int> kPageSizes { 6, 12, 24, 48 };

// The panel's buttons are also named for screen readers.
QToolButton* iconButton(AppIcon glyph, const QString& toolTip, const char* name, QWidget* parent)
{
    QToolButton* button = iconToolButton(glyph, toolTip, QString::fromLatin1(name), parent);
    setReadingDirectionIcon(button, glyph);
    button->setAccessibleName(toolTip);
    return button;
}

} // namespace

// Order matters: the paging bar is parented to m_contentView, refresh() writes to widgets of both
// bars, and load() reads the search field. So everything is built before the two calls at the end.
LabelArticlesPanel::LabelArticlesPanel(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_scheduler(*container.read(schedulerProvider))
{
    setObjectName(QStringLiteral("labelArticlesPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildToolbar());

    m_views = new QStackedWidget(this);
    auto* loading = new QWidget(m_views);
    loading->setObjectName(QStringLiteral("labelArticlesLoading"));
    auto* loadingRow = new QHBoxLayout(loading);
    loadingRow->addStretch();
    loadingRow->addWidget(new CircularProgressIndicator(loading));
    loadingRow->addStretch();
    m_loadingView = loading;
    m_emptyView = new QLabel(QStringLiteral("Aucun article trouvé."), m_views);
    m_emptyView->setObjectName(QStringLiteral("labelArticlesEmpty"));
    m_emptyView->setAlignment(Qt::AlignCenter);
    m_emptyView->setMinimumHeight(80);
    // A failed page is not an empty catalogue: it says so, and "Rafraîchir" stays at hand.
    m_errorView = new AppErrorState(
        QStringLiteral("Impossible de charger la liste."), QStringLiteral("Veuillez réessayer."),
        [this] { load(m_page, m_size); }, m_views);
    m_errorView->setObjectName(QStringLiteral("labelArticlesError"));
    m_errorView->setMinimumHeight(220);

    m_contentView = new QWidget(m_views);
    m_contentView->setObjectName(QStringLiteral("labelArticlesContent"));
    auto* content = new QVBoxLayout(m_contentView);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(12);
    m_grid = new LabelArticleGrid(m_contentView);
    // A tick made in the grid is only recorded by setTick(), which does not write back to the
    // grid. tickPage() goes the other way and sets both.
    connect(m_grid, &LabelArticleGrid::tickChanged, this, &LabelArticlesPanel::setTick);
    content->addWidget(m_grid);
    content->addWidget(buildPagingBar());
    m_count = new QLabel(m_contentView);
    m_count->setObjectName(QStringLiteral("labelArticlesCount"));
    content->addWidget(m_count, 0, Qt::AlignRight);

    for (QWidget* view : { m_loadingView, static_cast<QWidget*>(m_emptyView),
             static_cast<QWidget*>(m_errorView), m_contentView })
        m_views->addWidget(view);
    column->addWidget(m_views);

    refresh();
    // The search field is still empty here, so the first request has no filter: page 0 of the
    // whole catalogue, 12 articles.
    load(0, kDefaultPageSize);
}

LabelArticlesPanel::~LabelArticlesPanel()
{
    // A waiting search calls back into this panel, so it is cancelled before the members it uses
    // are gone.
    if (m_pendingSearch)
        m_pendingSearch->cancel();
}

QWidget* LabelArticlesPanel::buildToolbar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_search = new CustomFormTextFieldForm({ .prefixIcon = AppIcon::search }, bar);
    m_search->setObjectName(QStringLiteral("labelArticleSearch"));
    m_search->lineEdit()->setPlaceholderText(QStringLiteral("Rechercher (nom/code)"));
    // Typing and moving the caret both restart the wait, as a change of the field does.
    connect(m_search->lineEdit(), &QLineEdit::textChanged, this, &LabelArticlesPanel::searchLater);
    // One typed character can fire both signals. The second call cancels what the first scheduled,
    // so a single search still results.
    connect(m_search->lineEdit(), &QLineEdit::cursorPositionChanged, this, &LabelArticlesPanel::searchLater);
    row->addWidget(m_search, 1);

    m_tickAll = new QPushButton(AppIcons::icon(AppIcon::check), QStringLiteral("Tout cocher (page)"), bar);
    m_tickAll->setObjectName(QStringLiteral("labelTickAll"));
    connect(m_tickAll, &QPushButton::clicked, this, [this] { tickPage(true); });
    row->addWidget(m_tickAll);
    m_untickAll
        = new QPushButton(AppIcons::icon(AppIcon::close), QStringLiteral("Tout décocher (page)"), bar);
    m_untickAll->setObjectName(QStringLiteral("labelUntickAll"));
    connect(m_untickAll, &QPushButton::clicked, this, [this] { tickPage(false); });
    row->addWidget(m_untickAll);
    m_refresh = iconButton(AppIcon::refresh, QStringLiteral("Rafraîchir"), "labelRefresh", bar);
    // Asks again for the last page that loaded, with the search text as it stands at the click.
    connect(m_refresh, &QToolButton::clicked, this, [this] { load(m_page, m_size); });
    row->addWidget(m_refresh);
    return bar;
}

QWidget* LabelArticlesPanel::buildPagingBar()
{
    auto* bar = new QWidget(m_contentView);
    bar->setObjectName(QStringLiteral("labelPagingBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new QLabel(QStringLiteral("Lignes/page:"), bar));
    m_pageSizes = new QComboBox(bar);
    m_pageSizes->setObjectName(QStringLiteral("labelPageSize"));
    for (int size : kPageSizes)
        m_pageSizes->addItem(QString::number(size), size);
    // activated comes only from a choice by the user, so the setCurrentIndex() in refresh() can't
    // start another load. A new size goes back to page 0 because the same page number would mean
    // other articles: page 2 starts at article 24 with 12 per page, but at 96 with 48.
    connect(m_pageSizes, &QComboBox::activated, this,
        [this](int index) { load(0, m_pageSizes->itemData(index).toInt()); });
    row->addWidget(m_pageSizes);
    row->addStretch(1);
    m_back = iconButton(AppIcon::chevronLeft, QStringLiteral("Page précédente"), "labelPageBack", bar);
    // The page number is not checked here or for the forward button. refresh() keeps it in range
    // by disabling each button at its end of the catalogue.
    connect(m_back, &QToolButton::clicked, this, [this] { load(m_page - 1, m_size); });
    row->addWidget(m_back);
    m_pageText = new QLabel(bar);
    m_pageText->setObjectName(QStringLiteral("labelPageText"));
    row->addWidget(m_pageText);
    m_forward = iconButton(AppIcon::chevronRight, QStringLiteral("Page suivante"), "labelPageForward", bar);
    connect(m_forward, &QToolButton::clicked, this, [this] { load(m_page + 1, m_size); });
    row->addWidget(m_forward);
    return bar;
}

void LabelArticlesPanel::setColumns(int columns) { m_grid->setColumns(columns); }

// The currency is kept as well as passed on, because each later load() hands it to the grid with
// the new articles.
void LabelArticlesPanel::setCurrency(const QString& currency)
{
    m_currency = currency;
    m_grid->setCurrency(currency);
}

QWidget* LabelArticlesPanel::shownView() const { return m_views->currentWidget(); }

// Starts a request for a zero-based page and returns before the answer is in. The page and size
// asked for travel in the success callback and reach m_page and m_size only there, so after a
// failure these still name the last page that loaded.
void LabelArticlesPanel::load(int page, int size)
{
    m_loading = true;
    refresh();
    std::optional<ArticleFilterRequest> filter;
    const QString text = m_search->text().trimmed();
    // Shorter text sends no filter at all: "a" asks for the whole catalogue, "ab" for the matching
    // articles. Spaces around the text don't count.
    if (text.size() >= 2) {
        filter.emplace();
        filter->name = text;
        filter->stockStatus = StockStatusFilter::all;
    }
    ArticleController* controller = m_container.notifier(articleControllerProvider);
    m_load.start(
        this, controller->searchArticles(filter, page, size),
        [this, page, size](const ArticleController::Page& answer) {
            m_articles = answer.content;
            m_totalPages = answer.totalPages;
            m_totalElements = answer.totalElements;
            m_page = page;
            m_size = size;
            m_failed = false;
            m_loading = false;
            // The new tiles ask m_selection for their state, which is how an article ticked
            // earlier shows its tick again when its page comes back.
            m_grid->setArticles(
                m_articles, [this](qint64 id) { return m_selection.isTicked(id); }, m_currency);
            refresh();
        },
        [this](const std::exception_ptr&) {
            // Emptying the page also leaves tickPage() nothing to act on and makes updateActions()
            // disable both tick buttons. m_selection is left alone, so the ticks outlast a failed
            // load.
            m_articles.clear();
            m_totalPages = 0;
            m_totalElements = 0;
            m_failed = true;
            m_loading = false;
            m_grid->setArticles(
                {}, [](qint64) { return false; }, m_currency);
            refresh();
        });
}

// Each call replaces the waiting search, so only a pause of 250 ms starts one. Changes at 0, 100
// and 200 ms lead to one search, at 450 ms.
void LabelArticlesPanel::searchLater()
{
    if (m_pendingSearch)
        m_pendingSearch->cancel();
    m_pendingSearch = m_scheduler.schedule(kSearchDebounce, this, [this] { searchNow(); });
}

// The text is read when the wait ends, so the search uses what the field holds by then.
void LabelArticlesPanel::searchNow()
{
    // One character is too little to search by, and too much to mean "everything".
    if (m_search->text().trimmed().size() == 1)
        return;
    // Another search has its own number of pages, and the current page may not exist in it, so it
    // starts from the first.
    load(0, m_size);
}

// Works on the loaded page only; ticks on other pages stay as they are. Articles without an id are
// passed over, since a tick is stored by id.
void LabelArticlesPanel::tickPage(bool ticked)
{
    for (const Article& article : std::as_const(m_articles)) {
        if (article.id) {
            m_selection.set(*article.id, ticked);
            m_grid->setTicked(*article.id, ticked);
        }
    }
    updateActions();
    // Sent after the loop, when the selection already holds the change for the whole page.
    emit selectionChanged();
}

void LabelArticlesPanel::setTick(qint64 id, bool ticked)
{
    m_selection.set(id, ticked);
    updateActions();
    emit selectionChanged();
}

// Brings every widget in line with the fields, so callers set the fields first. The order of the
// tests matters: m_failed stays set during a retry, and an unanswered first load has no articles,
// yet both must show the loading view.
void LabelArticlesPanel::refresh()
{
    if (m_loading)
        m_views->setCurrentWidget(m_loadingView);
    else if (m_failed)
        m_views->setCurrentWidget(m_errorView);
    else if (m_articles.isEmpty())
        m_views->setCurrentWidget(m_emptyView);
    else
        m_views->setCurrentWidget(m_contentView);
    // indexOf() gives -1 for a size not in the list, which would leave the box blank; max() turns
    // that into the first entry.
    m_pageSizes->setCurrentIndex(std::max(0, int(kPageSizes.indexOf(m_size))));
    // Pages count from 0 inside and from 1 on screen. With no pages at all the text is "1 / 1"
    // rather than "1 / 0".
    m_pageText->setText(
        QString::number(m_page + 1) + QStringLiteral(" / ") + QString::number(std::max(1, m_totalPages)));
    m_back->setEnabled(m_page >= 1);
    // With 3 pages, pages 0 and 1 can go forward and page 2 can't. With none, 0 < -1 is false, so
    // the button is off.
    m_forward->setEnabled(m_page < m_totalPages - 1);
    m_count->setText(QString::number(m_totalElements) + QStringLiteral(" éléments"));
    updateActions();
}

// Looks at the loaded page alone: ticks on other pages don't enable the untick button, because
// tickPage() could not remove them. One ticked article on the page is enough.
void LabelArticlesPanel::updateActions()
{
    bool anyWithId = false;
    bool anyTicked = false;
    for (const Article& article : std::as_const(m_articles)) {
        if (article.id) {
            anyWithId = true;
            anyTicked = anyTicked || m_selection.isTicked(*article.id);
        }
    }
    m_tickAll->setEnabled(anyWithId);
    m_untickAll->setEnabled(anyTicked);
}

} // namespace zantiro
