#include "common/widgets/generic_list/generic_list_page_base.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "core/theme/app_icons.h"
#include "common/widgets/generic_list/surface_card.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/platform/clock.h"
#include "core/state/async_value.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "gen_l10n/app_localizations.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

#include <chrono>

namespace zantiro {

namespace {

constexpr std::chrono::milliseconds kSearchWait { 350 };
constexpr std::chrono::milliseconds kBurstSearchWait { 450 };
constexpr qint64 kBurstGapMs = 40;
constexpr int kSearchWidth = 340;
constexpr int kAddSide = 44;

const QString kLoadFailed = QStringLiteral("Impossible de charger la liste. Réessayez.");

int modeIndex(GenericListLayoutMode mode) { return int(mode); }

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

// The dot on "Filtres" while the caller's filters restrict the list.
class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("generic_list_filters_dot"));
        setFixedSize(8, 8);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::colors().primary);
        painter.drawEllipse(rect());
    }
};

Scheduler& defaultScheduler()
{
    static TimerScheduler scheduler;
    return scheduler;
}

Clock& defaultClock()
{
    static SystemClock clock;
    return clock;
}

void takeInto(QWidget* host, QLayout* layout, const QList<QWidget*>& widgets)
{
    for (QWidget* widget : widgets) {
        if (!widget)
            continue;
        widget->setParent(host);
        layout->addWidget(widget);
        widget->show();
    }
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
    GenericListRow row(int index) const override { return m_page.rowOf(m_page.m_visible.at(index)); }

private:
    const GenericListPageBase& m_page;
};

GenericListPageBase::GenericListPageBase(GenericListOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_scheduler(m_options.scheduler ? m_options.scheduler : &defaultScheduler())
    , m_clock(m_options.clock ? m_options.clock : &defaultClock())
{
    setObjectName(QStringLiteral("generic_list_page"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, AppTheme::colors().background);
    setPalette(p);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(10);
    buildHeader();
    buildSearchCard();
    buildBody();
    buildPagingBar();
    column->addLayout(m_headerGrid);
    column->addWidget(m_searchCard);
    column->addWidget(m_progress);
    column->addWidget(m_bodyStack->parentWidget(), 1);
    column->addLayout(m_barLayout);

    adoptCallerWidgets(GenericListOptions {});
    m_mode = resolveGenericListLayoutMode(width());
    placeForMode();
    // The typed page draws the body once its records exist (loadFirstPage).
    bindTranslations(this, [this](const AppLocalizations&) { redrawTexts(); });
}

GenericListPageBase::~GenericListPageBase()
{
    if (m_debounce)
        m_debounce->cancel();
}

GenericListLayoutView* GenericListPageBase::shownLayout() const
{
    return qobject_cast<GenericListLayoutView*>(m_bodyStack->currentWidget());
}

void GenericListPageBase::buildHeader()
{
    m_headerGrid = new QGridLayout;
    m_headerGrid->setContentsMargins(0, 0, 0, 0);
    m_headerGrid->setHorizontalSpacing(12);
    m_headerGrid->setVerticalSpacing(8);

    m_titleBlock = new QWidget(this);
    auto* titleColumn = new QVBoxLayout(m_titleBlock);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(2);
    m_title = new ElidedLabel(QString(), m_titleBlock);
    m_title->setObjectName(QStringLiteral("generic_list_title"));
    m_title->setTextStyle(20, QFont::Bold);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_subtitle = new ElidedLabel(QString(), m_titleBlock);
    m_subtitle->setObjectName(QStringLiteral("generic_list_subtitle"));
    m_subtitle->setTextStyle(12, QFont::Normal);
    m_subtitle->setColor(AppTheme::colors().textSecondary);
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    titleColumn->addWidget(m_title);
    titleColumn->addWidget(m_subtitle);

    m_headerActions = new QWidget(this);
    m_headerActionsFlow = new FlowLayout(m_headerActions);

    m_addButton = new QPushButton(this);
    m_addButton->setObjectName(QStringLiteral("generic_list_add"));
    m_addButton->setIcon(AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary));
    m_addButton->setIconSize(QSize(20, 20));
    m_addButton->setCursor(Qt::PointingHandCursor);
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        if (const std::function<void()> add = m_options.onAdd)
            add();
    });
}

void GenericListPageBase::buildSearchCard()
{
    m_searchCard = new SurfaceCard(this);
    m_searchCard->setObjectName(QStringLiteral("generic_list_search_card"));
    auto* card = new QVBoxLayout(m_searchCard);
    card->setContentsMargins(12, 10, 12, 10);
    card->setSpacing(8);

    m_searchRow = new QHBoxLayout;
    m_searchRow->setSpacing(12);
    m_search = new QLineEdit(m_searchCard);
    m_search->setObjectName(QStringLiteral("generic_search_field"));
    QFont searchFont = m_search->font();
    searchFont.setPixelSize(13);
    m_search->setFont(searchFont);
    m_search->addAction(AppIcons::icon(AppIcon::search, AppTheme::colors().textSecondary), QLineEdit::LeadingPosition);
    m_clearAction = m_search->addAction(
        AppIcons::icon(AppIcon::close, AppTheme::colors().textSecondary), QLineEdit::TrailingPosition);
    m_clearAction->setObjectName(QStringLiteral("generic_search_clear"));
    m_clearAction->setToolTip(QStringLiteral("Effacer"));
    m_clearAction->setVisible(false);
    connect(m_clearAction, &QAction::triggered, m_search, &QLineEdit::clear);
    connect(m_search, &QLineEdit::textChanged, this, &GenericListPageBase::_onSearchChanged);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { _onSearchSubmitted(m_search->text()); });

    m_inlineScroll = new QScrollArea(m_searchCard);
    m_inlineScroll->setObjectName(QStringLiteral("generic_list_inline_filters"));
    m_inlineScroll->setFrameShape(QFrame::NoFrame);
    m_inlineScroll->setWidgetResizable(true);
    m_inlineScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_inlineScroll->viewport()->setAutoFillBackground(false);

    m_filtersButton = new QPushButton(QStringLiteral("Filtres"), m_searchCard);
    m_filtersButton->setObjectName(QStringLiteral("generic_list_filters"));
    m_filtersButton->setProperty("variant", QStringLiteral("outlined"));
    m_filtersButton->setIcon(AppIcons::icon(AppIcon::filter, AppTheme::colors().primary));
    m_filtersButton->setCursor(Qt::PointingHandCursor);
    m_filtersButton->installEventFilter(this);
    m_filtersDot = new Dot(m_filtersButton);
    connect(m_filtersButton, &QPushButton::clicked, this, [this] {
        if (const std::function<void()> open = m_options.onOpenFilters)
            open();
    });

    m_searchRow->addWidget(m_search);
    m_searchRow->addWidget(m_inlineScroll, 1);
    m_searchRow->addWidget(m_filtersButton);
    m_searchRow->addStretch(0);
    card->addLayout(m_searchRow);

    m_chips = new QWidget(m_searchCard);
    m_chips->setObjectName(QStringLiteral("generic_list_chips"));
    m_chipsFlow = new FlowLayout(m_chips);
    card->addWidget(m_chips);
}

void GenericListPageBase::buildBody()
{
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("generic_list_progress"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    QSizePolicy keepPlace = m_progress->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keepPlace);
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: transparent; }"
                                             "QProgressBar::chunk { background: %1; }")
                                  .arg(AppTheme::colors().primary.name()));

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("generic_list_body"));
    auto* overlay = new QGridLayout(body);
    overlay->setContentsMargins(0, 0, 0, 0);
    m_bodyStack = new QStackedWidget(body);
    m_veil = new Veil(body);
    overlay->addWidget(m_bodyStack, 0, 0);
    overlay->addWidget(m_veil, 0, 0);

    m_loadingView = new AppLoadingState(QStringLiteral("Chargement de la liste…"), m_bodyStack);
    m_loadingView->setObjectName(QStringLiteral("generic_list_loading"));
    m_errorView = new AppErrorState(QStringLiteral("Impossible de charger la liste."),
        QStringLiteral("Veuillez réessayer."), [this] { startLoad(m_page, m_size); }, m_bodyStack);
    m_errorView->setObjectName(QStringLiteral("generic_list_error"));
    m_noResultView = new AppEmptyState(QStringLiteral("Aucun résultat trouvé."),
        QStringLiteral("Modifiez la recherche ou les filtres sélectionnés."), AppIcon::searchOff, m_bodyStack);
    m_noResultView->setObjectName(QStringLiteral("generic_list_no_result"));
    m_noDataView = new AppEmptyState(QStringLiteral("Aucune donnée disponible."), QString(), AppIcon::inbox, m_bodyStack);
    m_noDataView->setObjectName(QStringLiteral("generic_list_no_data"));
    for (QWidget* view : { static_cast<QWidget*>(m_loadingView), static_cast<QWidget*>(m_errorView),
             static_cast<QWidget*>(m_noResultView), static_cast<QWidget*>(m_noDataView) })
        m_bodyStack->addWidget(view);
}

void GenericListPageBase::buildPagingBar()
{
    m_barLayout = new QHBoxLayout;
    m_barLayout->setContentsMargins(0, 0, 0, 0);
    m_barLayout->setSpacing(8);

    m_totalText = new ElidedLabel(QString(), this);
    m_totalText->setObjectName(QStringLiteral("generic_list_total"));
    m_totalText->setColor(AppTheme::colors().textSecondary);

    m_sizeChoice = new QComboBox(this);
    m_sizeChoice->setObjectName(QStringLiteral("generic_list_page_size"));
    for (const int choice : kPageSizes)
        m_sizeChoice->addItem(QString::number(choice), choice);
    connect(m_sizeChoice, &QComboBox::activated, this,
        [this](int index) { choosePageSize(m_sizeChoice->itemData(index).toInt()); });

    const QColor arrows = AppTheme::colors().textPrimary;
    m_previous = new QToolButton(this);
    m_previous->setObjectName(QStringLiteral("generic_list_previous"));
    m_previous->setAutoRaise(true);
    m_previous->setIcon(AppIcons::icon(AppIcon::chevronLeft, arrows));
    m_previous->setToolTip(QStringLiteral("Page précédente"));
    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (m_page >= 1)
            startLoad(m_page - 1, m_size);
    });

    m_pageText = new ElidedLabel(QString(), this);
    m_pageText->setObjectName(QStringLiteral("generic_list_page_text"));

    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("generic_list_next"));
    m_next->setAutoRaise(true);
    m_next->setIcon(AppIcons::icon(AppIcon::chevronRight, arrows));
    m_next->setToolTip(QStringLiteral("Page suivante"));
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_page < m_totalPages - 1)
            startLoad(m_page + 1, m_size);
    });

    m_barLayout->addWidget(m_totalText);
    m_barLayout->addStretch(1);
    m_barLayout->addWidget(m_sizeChoice);
    m_barLayout->addWidget(m_previous);
    m_barLayout->addWidget(m_pageText);
    m_barLayout->addWidget(m_next);
    m_barLayout->addStretch(0);
}

// The caller's controls: the new ones are taken in, those no longer given go.
void GenericListPageBase::adoptCallerWidgets(const GenericListOptions& previous)
{
    const auto dropOld = [](const QList<QWidget*>& old, const QList<QWidget*>& kept) {
        for (QWidget* widget : old) {
            if (widget && !kept.contains(widget))
                widget->deleteLater();
        }
    };
    if (previous.headerActions != m_options.headerActions) {
        dropOld(previous.headerActions, m_options.headerActions);
        while (QLayoutItem* item = m_headerActionsFlow->takeAt(0))
            delete item;
        takeInto(m_headerActions, m_headerActionsFlow, m_options.headerActions);
    }
    if (previous.filterChips != m_options.filterChips) {
        dropOld(previous.filterChips, m_options.filterChips);
        while (QLayoutItem* item = m_chipsFlow->takeAt(0))
            delete item;
        takeInto(m_chips, m_chipsFlow, m_options.filterChips);
    }
    if (previous.inlineFilters != m_options.inlineFilters) {
        if (QWidget* old = m_inlineScroll->takeWidget(); old && old != m_options.inlineFilters)
            old->deleteLater();
        if (m_options.inlineFilters) {
            m_inlineScroll->setWidget(m_options.inlineFilters);
            m_options.inlineFilters->setAutoFillBackground(false); // on the card's own white
            m_inlineScroll->setFixedHeight(m_options.inlineFilters->sizeHint().height());
        }
    }
}

void GenericListPageBase::loadFirstPage() { startLoad(0, kFirstPageSize); }

void GenericListPageBase::applyOptions(GenericListOptions options)
{
    const GenericListOptions previous = std::exchange(m_options, std::move(options));
    m_scheduler = m_options.scheduler ? m_options.scheduler : &defaultScheduler();
    m_clock = m_options.clock ? m_options.clock : &defaultClock();
    adoptCallerWidgets(previous);
    ++m_rowsVersion;
    placeForMode();
    refilter();
    redraw();
    if (m_options.reloadKey != previous.reloadKey) {
        m_page = 0;
        startLoad(0, m_size);
    }
}

void GenericListPageBase::setReloadKey(int key)
{
    if (key == m_options.reloadKey)
        return;
    m_options.reloadKey = key;
    m_page = 0;
    startLoad(0, m_size);
}

void GenericListPageBase::recordsChanged()
{
    ++m_rowsVersion;
    refilter();
    redraw();
}

void GenericListPageBase::refilter()
{
    m_visible.clear();
    const int count = recordCount();
    m_visible.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (m_options.serverSearch || matchesLocally(i, m_query))
            m_visible.append(i);
    }
}

// Loading

void GenericListPageBase::startLoad(int page, int size)
{
    _loadPage(page, size); // runs on by itself; it checks that the page still exists
}

QCoro::Task<> GenericListPageBase::_loadPage(int page, int size)
{
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    m_error = nullptr;
    redraw();

    QPointer<GenericListPageBase> self = this;
    std::unique_ptr<LoadedPage> loaded;
    std::exception_ptr error;
    try {
        QCoro::Task<std::unique_ptr<LoadedPage>> pending = requestPage(page, size, m_query.trimmed());
        loaded = co_await pending;
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        qWarning().noquote() << QStringLiteral("GenericListPage load failed: ") + exceptionMessage(error);
    if (!self)
        co_return;
    // A newer load started meanwhile: its answer is the one to show, whichever comes first.
    if (generation != m_loadGeneration)
        co_return;
    m_loading = false;
    if (error) {
        m_error = error;
        redraw();
        SnackbarUtil::showError(this, kLoadFailed);
        co_return;
    }
    m_totalPages = loaded->totalPages;
    m_totalElements = loaded->totalElements;
    m_page = page;
    takeRecords(*loaded);
    recordsChanged();
}

// Search

void GenericListPageBase::_onSearchChanged(const QString& text)
{
    if (m_debounce)
        m_debounce->cancel();
    m_query = text;
    const qint64 now = m_clock->now().toMSecsSinceEpoch();
    const bool burst = m_lastKeystrokeAt && now - *m_lastKeystrokeAt < kBurstGapMs;
    m_lastKeystrokeAt = now;
    m_debounce = m_scheduler->schedule(burst ? kBurstSearchWait : kSearchWait, this, [this] { searchWaitEnded(); });
    m_clearAction->setVisible(!text.isEmpty());
    if (!m_options.serverSearch) {
        ++m_rowsVersion;
        refilter();
    }
    redraw();
}

void GenericListPageBase::searchWaitEnded()
{
    m_lastKeystrokeAt.reset();
    // The local filter has followed every keystroke; the loaded page stays the one shown.
    if (!m_options.serverSearch)
        return;
    m_page = 0;
    startLoad(0, m_size);
}

void GenericListPageBase::_onSearchSubmitted(const QString& text)
{
    if (text != m_query) {
        m_query = text;
        if (!m_options.serverSearch) {
            ++m_rowsVersion;
            refilter();
        }
    }
    _runSearchNow();
}

void GenericListPageBase::_runSearchNow()
{
    if (m_debounce)
        m_debounce->cancel();
    m_lastKeystrokeAt.reset();
    if (!m_options.serverSearch) {
        redraw();
        return;
    }
    m_page = 0;
    startLoad(0, m_size);
}

void GenericListPageBase::choosePageSize(int size)
{
    m_size = size;
    m_page = 0;
    redraw();
    startLoad(0, size);
}

// Drawing

void GenericListPageBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const GenericListLayoutMode mode = resolveGenericListLayoutMode(event->size().width());
    if (mode == m_mode)
        return;
    m_mode = mode;
    placeForMode();
    redraw();
}

// Rows are built only for a page on screen, at the width it is shown with.
void GenericListPageBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    redrawBody();
}

bool GenericListPageBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_filtersButton && event->type() == QEvent::Resize) {
        const int inset = 6;
        const int x = m_filtersButton->isRightToLeft() ? inset : m_filtersButton->width() - inset - m_filtersDot->width();
        m_filtersDot->move(x, inset);
    }
    return QWidget::eventFilter(watched, event);
}

void GenericListPageBase::placeForMode()
{
    const bool expanded = m_mode == GenericListLayoutMode::expanded;
    const bool compact = m_mode == GenericListLayoutMode::compact;

    // Header: one row when expanded; else the title block over the actions and the add button.
    for (QWidget* part : { m_titleBlock, m_headerActions, static_cast<QWidget*>(m_addButton) })
        m_headerGrid->removeWidget(part);
    for (int c = 0; c < 3; ++c)
        m_headerGrid->setColumnStretch(c, 0);
    const bool hasAdd = static_cast<bool>(m_options.onAdd);
    const bool hasActions = !m_options.headerActions.isEmpty();
    m_headerActionsFlow->setAlignedToEnd(expanded);
    if (expanded) {
        m_headerGrid->addWidget(m_titleBlock, 0, 0);
        m_headerGrid->addWidget(m_headerActions, 0, 1);
        m_headerGrid->addWidget(m_addButton, 0, 2, Qt::AlignVCenter);
        m_headerGrid->setColumnStretch(0, 3);
        m_headerGrid->setColumnStretch(1, 2);
        m_addButton->setText(QStringLiteral("Nouveau"));
        m_addButton->setToolTip(QString());
        m_addButton->setProperty("variant", QVariant());
        m_addButton->setStyleSheet(QString());
        m_addButton->setMinimumSize(0, 0);
        m_addButton->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        m_headerGrid->addWidget(m_titleBlock, 0, 0, 1, 2);
        m_headerGrid->addWidget(m_headerActions, 1, 0);
        m_headerGrid->addWidget(m_addButton, 1, 1, Qt::AlignRight | Qt::AlignVCenter);
        m_headerGrid->setColumnStretch(0, 1);
        m_addButton->setText(QString());
        m_addButton->setToolTip(QStringLiteral("Ajouter"));
        m_addButton->setProperty("variant", QStringLiteral("fab"));
        m_addButton->setStyleSheet(QStringLiteral("QPushButton { border-radius: %1px; padding: 0px; }").arg(kAddSide / 2));
        m_addButton->setFixedSize(kAddSide, kAddSide);
    }
    AppTheme::repolish(m_addButton);
    m_addButton->setVisible(hasAdd);
    m_headerActions->setVisible(hasActions);

    // Search card: a fixed search field and the inline filters when expanded, else the field and
    // the "Filtres" button.
    if (expanded) {
        m_search->setFixedWidth(kSearchWidth);
        m_searchRow->setStretchFactor(m_search, 0);
    } else {
        m_search->setMinimumWidth(0);
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
        m_searchRow->setStretchFactor(m_search, 1);
    }
    m_inlineScroll->setVisible(expanded && m_options.inlineFilters);
    m_filtersButton->setVisible(!expanded && m_options.onOpenFilters);
    m_chips->setVisible(!m_options.filterChips.isEmpty());
    // Without inline filters the expanded row keeps its free space after the field.
    m_searchRow->setStretch(m_searchRow->count() - 1, expanded && !m_options.inlineFilters ? 1 : 0);

    // Paging bar: the total and the size choice at the sides, or the arrows alone, centred.
    m_totalText->setVisible(!compact);
    m_sizeChoice->setVisible(!compact);
    m_barLayout->setStretch(m_barLayout->count() - 1, compact ? 1 : 0);
}

void GenericListPageBase::redrawTexts()
{
    const AppLocalizations& texts = loc(this);
    m_search->setPlaceholderText(texts.search());
    m_totalText->setText(texts.totalItems(m_totalElements));
    m_pageText->setText(texts.pageOf(m_page + 1, qMax(1, m_totalPages)));
}

void GenericListPageBase::redraw()
{
    m_title->setText(m_options.title);
    const QString subtitle = m_options.subtitle.trimmed().isEmpty() ? QString() : m_options.subtitle;
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    m_filtersDot->setVisible(m_options.hasActiveFilters);

    m_progress->setVisible(m_loading);
    redrawBody();

    redrawTexts();
    const int sizeIndex = m_sizeChoice->findData(m_size);
    if (sizeIndex >= 0)
        m_sizeChoice->setCurrentIndex(sizeIndex);
    m_previous->setEnabled(m_page >= 1);
    m_next->setEnabled(m_page < m_totalPages - 1);
}

void GenericListPageBase::redrawBody()
{
    QWidget* shown = nullptr;
    if (m_loading && recordCount() == 0) {
        shown = m_loadingView;
    } else if (m_error && !m_loading) {
        shown = m_errorView;
    } else if (m_visible.isEmpty() && !m_loading) {
        const bool searched = !m_query.trimmed().isEmpty() || m_options.hasActiveFilters;
        shown = searched ? static_cast<QWidget*>(m_noResultView) : m_noDataView;
    } else {
        const int index = modeIndex(m_mode);
        GenericListLayoutView*& view = m_layouts[index];
        if (!view) {
            if (m_mode == GenericListLayoutMode::expanded)
                view = new GenericListTable(m_bodyStack);
            else if (m_mode == GenericListLayoutMode::medium)
                view = new GenericListMedium(m_bodyStack);
            else
                view = new GenericListCards(m_bodyStack);
            m_bodyStack->addWidget(view);
        }
        if (m_drawnVersion[index] != m_rowsVersion && isVisible()) {
            GenericListShape shape;
            shape.columns = m_options.columns;
            shape.visibleColumns = visibleColumnIndexes(m_mode, m_options.columns.size(), m_options.columnPriorities);
            shape.canView = m_options.canView;
            shape.hasActions = m_options.hasActions;
            view->setRows(shape, VisibleRows(*this));
            m_drawnVersion[index] = m_rowsVersion;
        }
        shown = view;
    }
    m_bodyStack->setCurrentWidget(shown);
    m_veil->setVisible(m_loading && qobject_cast<GenericListLayoutView*>(shown));
}

} // namespace zantiro
