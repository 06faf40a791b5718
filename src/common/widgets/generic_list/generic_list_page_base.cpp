/*
 * Runs a paged record list: the paging state asks for pages through virtual functions, and the
 * body shows either a state view or one of the width-dependent layouts. An answer passes through
 * takeRecords, then refilter turns the loaded records into m_visible, a list of indexes that the
 * layouts read through VisibleRows. Changes to records, query or options raise m_rowsVersion, and
 * redrawBody compares it with the version each layout last drew to decide whether rows must be
 * bound again. The constructor starts no load, because the typed subclass must be fully built
 * before its overrides can answer; it calls loadFirstPage itself.
 */
#include "common/widgets/generic_list/generic_list_page_base.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/generic_list/generic_list_header.h"
#include "common/widgets/generic_list/generic_list_paging_bar.h"
#include "common/widgets/generic_list/generic_list_search_card.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/network/failure_words.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "gen_l10n/app_localizations.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>
#include <QProgressBar>
#include <QResizeEvent>
#include <QStackedWidget>

namespace zantiro {

namespace {

const QString kLoadFailed = QStringLiteral("Impossible de charger la liste. Réessayez.");
const QString kRetry = QStringLiteral("Veuillez réessayer.");

// The surface colour at 45 % over the records while a load runs; clicks go through.
class Veil : public QWidget {
public:
    explicit Veil(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("generic_list_veil"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QColor veil = AppTheme::colors().surface;
        veil.setAlphaF(0.45f);
        QPainter(this).fillRect(rect(), veil);
    }
};

// The first widget Tab stops at inside `area`, shown or about to be.
QWidget* firstStop(QWidget* area)
{
    // The focus chain is a ring, so coming back to `area` ends the search. Visibility is tested
    // relative to `area`, which lets a stack page that is not current yet still give its first
    // stop. Disabled widgets and those reached by click only are passed over.
    for (QWidget* next = area->nextInFocusChain(); next && next != area; next = next->nextInFocusChain()) {
        if (area->isAncestorOf(next) && next->isVisibleTo(area) && next->isEnabled()
            && (next->focusPolicy() & Qt::TabFocus))
            return next;
    }
    return nullptr;
}

} // namespace

// The visible records as the layouts read them.
class GenericListPageBase::VisibleRows final : public GenericListRowSource {
public:
    explicit VisibleRows(const GenericListPageBase& page)
        : m_page(page)
    {
    }
    int rowCount() const override { return int(m_page.m_visible.size()); }
    // Layouts count visible rows while rowOf wants a record index: with m_visible = {0, 3, 5}, row
    // 2 is record 5.
    GenericListRow row(int index) const override { return m_page.rowOf(m_page.m_visible.at(index)); }

private:
    const GenericListPageBase& m_page;
};

GenericListPageBase::GenericListPageBase(GenericListOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_state([this](int page, int size, QString query) { return requestPage(page, size, std::move(query)); },
          [this](LoadedPage& page) {
              // The records must be in place first: recordsChanged refilters through recordCount
              // and matchesLocally, which read what takeRecords stored.
              takeRecords(page);
              recordsChanged();
          })
    , m_rows(std::make_unique<VisibleRows>(*this))
{
    setObjectName(QStringLiteral("generic_list_page"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, AppTheme::colors().background);
    setPalette(p);
    m_state.setServerSearch(m_options.serverSearch);
    m_state.setTime(m_options.scheduler, m_options.clock);

    m_header = new GenericListHeader(this);
    connect(m_header, &GenericListHeader::addClicked, this, [this] {
        // The callable is copied out first, so it stays alive if the call leads to applyOptions
        // replacing m_options while it is still running.
        if (const std::function<void()> add = m_options.onAdd)
            add();
    });
    m_searchCard = new GenericListSearchCard(this);
    connect(m_searchCard, &GenericListSearchCard::textChanged, &m_state, &PagedListState::searchChanged);
    connect(m_searchCard, &GenericListSearchCard::submitted, &m_state, &PagedListState::searchSubmitted);
    connect(m_searchCard, &GenericListSearchCard::filtersClicked, this, [this] {
        if (const std::function<void()> open = m_options.onOpenFilters)
            open();
    });
    m_pagingBar = new GenericListPagingBar(m_state, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(10);
    column->addWidget(m_header);
    column->addWidget(m_searchCard);
    column->addWidget(buildBody(), 1);
    column->addWidget(m_pagingBar);

    connect(&m_state, &PagedListState::changed, this, &GenericListPageBase::redraw);
    // This only recomputes the indexes and marks the layouts as outdated; the rows are bound again
    // at the next redrawBody.
    connect(&m_state, &PagedListState::queryChanged, this, [this] {
        ++m_rowsVersion;
        refilter();
    });
    // An answer that could not be read says so rather than blaming the connection.
    connect(&m_state, &PagedListState::loadFailed, this, [this] {
        const std::optional<QString> fault = answerFaultWords(m_state.error());
        SnackbarUtil::showError(this, fault ? *fault + QStringLiteral(" Réessayez.") : kLoadFailed);
    });

    // Empty options stand for the previous ones, so every widget the caller gave counts as new.
    adoptCallerWidgets(GenericListOptions {});
    // The width here is the one before any layout pass; resizeEvent picks the mode again once the
    // real size is known.
    m_mode = resolveGenericListLayoutMode(width());
    placeForMode();
    // The typed page draws the body once its records exist (loadFirstPage).
    bindTranslations(this, [this](const AppLocalizations&) { redrawTexts(); });
}

// Defined here because the header only declares VisibleRows, and the unique_ptr needs the complete
// type to delete it.
GenericListPageBase::~GenericListPageBase() = default;

GenericListLayoutView* GenericListPageBase::shownLayout() const
{
    return qobject_cast<GenericListLayoutView*>(m_bodyStack->currentWidget());
}

// The progress line, then the state views or the records under the veil.
QWidget* GenericListPageBase::buildBody()
{
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_progress = new QProgressBar(holder);
    m_progress->setObjectName(QStringLiteral("generic_list_progress"));
    // An empty range makes the bar a busy indicator with no percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    QSizePolicy keepPlace = m_progress->sizePolicy();
    // The hidden bar keeps its 2 pixels, so the records do not jump each time a load starts or
    // ends.
    keepPlace.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keepPlace);
    column->addWidget(m_progress);

    auto* body = new QWidget(holder);
    body->setObjectName(QStringLiteral("generic_list_body"));
    auto* overlay = new QGridLayout(body);
    overlay->setContentsMargins(0, 0, 0, 0);
    m_bodyStack = new QStackedWidget(body);
    m_veil = new Veil(body);
    // Both go in the same grid cell, so the veil covers the stack exactly; it is created after the
    // stack and therefore paints above it.
    overlay->addWidget(m_bodyStack, 0, 0);
    overlay->addWidget(m_veil, 0, 0);
    column->addWidget(body, 1);

    m_loadingView = new AppLoadingState(QStringLiteral("Chargement de la liste…"), m_bodyStack);
    m_loadingView->setObjectName(QStringLiteral("generic_list_loading"));
    m_errorView = new AppErrorState(
        QStringLiteral("Impossible de charger la liste."), kRetry, [this] { m_state.retry(); }, m_bodyStack);
    m_errorView->setObjectName(QStringLiteral("generic_list_error"));
    m_noResultView = new AppEmptyState(QStringLiteral("Aucun résultat trouvé."),
        QStringLiteral("Modifiez la recherche ou les filtres sélectionnés."), AppIcon::searchOff,
        m_bodyStack);
    m_noResultView->setObjectName(QStringLiteral("generic_list_no_result"));
    m_noDataView = new AppEmptyState(
        QStringLiteral("Aucune donnée disponible."), QString(), AppIcon::inbox, m_bodyStack);
    m_noDataView->setObjectName(QStringLiteral("generic_list_no_data"));
    // The state views exist from the start, while the layouts join the stack in layoutFor when
    // their mode is first drawn.
    for (QWidget* view : { static_cast<QWidget*>(m_loadingView), static_cast<QWidget*>(m_errorView),
             static_cast<QWidget*>(m_noResultView), static_cast<QWidget*>(m_noDataView) })
        m_bodyStack->addWidget(view);
    return holder;
}

// The caller's controls: the new ones are taken in, those no longer given go.
void GenericListPageBase::adoptCallerWidgets(const GenericListOptions& previous)
{
    if (previous.headerActions != m_options.headerActions)
        m_header->replaceActions(previous.headerActions, m_options.headerActions);
    m_searchCard->replaceChips(previous.filterChips, m_options.filterChips);
    m_searchCard->replaceInlineFilters(previous.inlineFilters, m_options.inlineFilters);
}

void GenericListPageBase::loadFirstPage() { m_state.loadFirstPage(); }

void GenericListPageBase::applyOptions(GenericListOptions options)
{
    // The old options are kept for two comparisons: which caller widgets are replaced, and whether
    // the reload key changed. The new ones must be in place before refilter, which reads
    // serverSearch.
    const GenericListOptions previous = std::exchange(m_options, std::move(options));
    m_state.setServerSearch(m_options.serverSearch);
    m_state.setTime(m_options.scheduler, m_options.clock);
    adoptCallerWidgets(previous);
    // Columns or cell functions may differ even when the records are the same, so every layout has
    // to bind its rows again.
    ++m_rowsVersion;
    placeForMode();
    refilter();
    redraw();
    // The reload comes last, once the loaded records are redrawn with the new parameters.
    if (m_options.reloadKey != previous.reloadKey)
        m_state.reloadFirstPage();
}

void GenericListPageBase::setReloadKey(int key)
{
    if (key == m_options.reloadKey)
        return;
    // Keeping the key means a later applyOptions carrying the same one does not load a second
    // time.
    m_options.reloadKey = key;
    m_state.reloadFirstPage();
}

void GenericListPageBase::recordsChanged()
{
    ++m_rowsVersion;
    refilter();
}

// Rebuilds m_visible in record order. It does not raise m_rowsVersion itself: each caller does,
// otherwise redrawBody would skip setRows and a layout would keep rows bound to the old indexes.
void GenericListPageBase::refilter()
{
    m_visible.clear();
    const int count = recordCount();
    m_visible.reserve(count);
    const QString query = m_state.query();
    // With server search the loaded records are taken as the answer to the query, so
    // matchesLocally, and with it the caller's client filter, is not consulted.
    const bool everyRecord = m_options.serverSearch;
    for (int i = 0; i < count; ++i) {
        if (everyRecord || matchesLocally(i, query))
            m_visible.append(i);
    }
}

void GenericListPageBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const GenericListLayoutMode mode = resolveGenericListLayoutMode(event->size().width());
    // Within one mode the layouts follow the width on their own; only crossing into another mode
    // places and draws the page again.
    if (mode == m_mode)
        return;
    m_mode = mode;
    placeForMode();
    redraw();
}

void GenericListPageBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    redrawBody();
}

void GenericListPageBase::placeForMode()
{
    m_header->setMode(m_mode, static_cast<bool>(m_options.onAdd), !m_options.headerActions.isEmpty());
    m_searchCard->setMode(m_mode, static_cast<bool>(m_options.onOpenFilters));
    m_pagingBar->setMode(m_mode);
}

void GenericListPageBase::redrawTexts()
{
    m_searchCard->setPlaceholder(loc(this).search());
    m_pagingBar->redraw();
}

void GenericListPageBase::redraw()
{
    m_header->setTexts(m_options.title, m_options.subtitle);
    m_searchCard->setFiltersActive(m_options.hasActiveFilters);
    m_progress->setVisible(m_state.isLoading());
    redrawBody();
    redrawTexts();
}

GenericListLayoutView* GenericListPageBase::layoutFor(GenericListLayoutMode mode)
{
    // A reference to the slot, so the layout made below is stored there and reused when the width
    // returns to this mode.
    GenericListLayoutView*& view = m_layouts[std::size_t(mode)];
    if (!view) {
        if (mode == GenericListLayoutMode::expanded)
            view = new GenericListTable(m_bodyStack);
        else if (mode == GenericListLayoutMode::medium)
            view = new GenericListMedium(m_bodyStack);
        else
            view = new GenericListCards(m_bodyStack);
        m_bodyStack->addWidget(view);
    }
    return view;
}

void GenericListPageBase::redrawBody()
{
    const bool loading = m_state.isLoading();
    QWidget* shown = nullptr;
    // The order of the cases matters. The full loading view shows only when there are no records;
    // a reload keeps the current ones under the veil. Once loading ends, an error wins over
    // records still held. An empty m_visible counts as "no result" or "no data" only when no load
    // is running.
    if (loading && recordCount() == 0) {
        shown = m_loadingView;
    } else if (m_state.error() && !loading) {
        const std::optional<QString> fault = answerFaultWords(m_state.error());
        m_errorView->setMessage(fault ? *fault + QStringLiteral(" Veuillez réessayer.") : kRetry);
        shown = m_errorView;
    } else if (m_visible.isEmpty() && !loading) {
        const bool searched = m_state.isSearching() || m_options.hasActiveFilters;
        shown = searched ? static_cast<QWidget*>(m_noResultView) : m_noDataView;
    } else {
        GenericListLayoutView* view = layoutFor(m_mode);
        quint64& drawn = m_drawnVersion[std::size_t(m_mode)];
        // Each layout remembers the version it drew. If m_rowsVersion is 5, the table drew 5 and
        // the cards drew 3, switching to the cards binds their rows and sets 5, while going back
        // to the table binds nothing. Drawn versions start at 0 and m_rowsVersion at 1, so a new
        // layout is bound on its first draw.
        if (drawn != m_rowsVersion) {
            GenericListShape shape;
            shape.columns = m_options.columns;
            shape.visibleColumns
                = visibleColumnIndexes(m_mode, m_options.columns, m_options.columnPriorities);
            shape.canView = m_options.canView;
            shape.hasActions = m_options.hasActions;
            view->setRows(shape, m_rows.get());
            drawn = m_rowsVersion;
        }
        shown = view;
    }
    showBody(shown);
    // The cast is null for a state view, so the veil covers records only.
    m_veil->setVisible(loading && qobject_cast<GenericListLayoutView*>(shown));
    // Its views and rows are made once the answer comes, after the paging bar: Tab reads the page
    // as placed, the rows before the paging bar.
    tabInReadingOrder(this);
}

QWidget* GenericListPageBase::firstRowStop() const
{
    // Reads the stack's current widget, so showBody may call this only after the swap.
    GenericListLayoutView* view = shownLayout();
    QWidget* row = view && view->rowCount() > 0 ? view->rowWidget(0) : nullptr;
    return row ? firstStop(row) : nullptr;
}

void GenericListPageBase::takeKeyboard()
{
    QWidget* target = firstRowStop();
    // Its rows still to come: the list holds it until they, or a state view, show.
    m_keyboardWaits = target == nullptr;
    (target ? target : this)->setFocus(Qt::OtherFocusReason);
}

// A view swapped out while it holds the window's keyboard (the last row removed, a retry that
// brought rows) would hand it to the next widget of the window, out of the list: it goes to the view
// shown instead, or to the search field when that one takes no keys.
void GenericListPageBase::showBody(QWidget* shown)
{
    QWidget* before = m_bodyStack->currentWidget();
    // The window's own focus widget is asked, which is known even while the window is not active.
    // It must be read before the swap, since hiding the old view moves the focus.
    const QWidget* focus = window()->focusWidget();
    const bool held = before && before != shown && focus && before->isAncestorOf(focus);
    if (held) {
        if (QWidget* search = firstStop(m_searchCard))
            search->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
    }
    m_bodyStack->setCurrentWidget(shown);
    // A list given the keyboard while it loaded hands it to what it shows once loaded.
    if (m_keyboardWaits && !m_state.isLoading()) {
        // The wait ends here even if the focus has gone elsewhere meanwhile; in that case it is
        // left where it is.
        m_keyboardWaits = false;
        if (window()->focusWidget() == this) {
            QWidget* target = firstRowStop();
            if (!target)
                target = firstStop(shown);
            if (target)
                target->setFocus(Qt::OtherFocusReason);
        }
    }
    // When the new view has no stop, the focus stays where it was parked before the swap.
    if (held) {
        if (QWidget* inView = firstStop(shown))
            inView->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace zantiro
