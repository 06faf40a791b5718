#include "features/selling/presentation/public/quick_pick_sheet.h"

#include "common/widgets/picker/search_results_keys.h"
#include "core/platform/clock.h"
#include "core/theme/theme_roles.h"
#include "features/articles/public/quick_add_rules.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

namespace {

constexpr int kWidth = 560;
constexpr int kWindowMargin = 24;

} // namespace

QuickPickSheet::QuickPickSheet(
    const QString& query, Search search, Pick pick, Scheduler& scheduler, QWidget* parent)
    : QDialog(parent)
    , m_searchFn(std::move(search))
    , m_pickFn(std::move(pick))
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("quickPickSheet"));
    setWindowTitle(QStringLiteral("Rechercher article"));
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Rechercher article"), this);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    m_search = new QLineEdit(query, this);
    m_search->setObjectName(QStringLiteral("pickSearch"));
    m_search->installEventFilter(this);
    column->addWidget(m_search);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pickProgress"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_progress->hide();
    column->addWidget(m_progress);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("pickResults"));
    m_list->setFixedHeight(420);
    // A name longer than the sheet wraps onto another line rather than being cut.
    m_list->setWordWrap(true);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    // Wide enough for an article's name and codes on a line, never wider than the window.
    const QWidget* window = parent ? parent->window() : nullptr;
    setMinimumWidth(window ? std::min(kWidth, window->width() - 2 * kWindowMargin) : kWidth);
    m_list->installEventFilter(this);
    column->addWidget(m_list);
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        if (m_timer)
            m_timer->cancel();
        m_timer = m_scheduler.schedule(std::chrono::milliseconds(180), this, [this] { runSearch(); });
    });
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { pickRow(m_list->row(item)); });
    SearchResultsKeys::attach(m_search, m_list, [this](int row) { pickRow(row); });
    runSearch();
}

QuickPickSheet::~QuickPickSheet()
{
    if (m_timer)
        m_timer->cancel();
}

void QuickPickSheet::runSearch()
{
    m_progress->show();
    m_answer.start(
        this, m_searchFn(m_search->text().trimmed()),
        [this](QList<Article> found) { showResults(std::move(found)); },
        [this](const std::exception_ptr&) { m_progress->hide(); });
}

void QuickPickSheet::showResults(QList<Article> articles)
{
    m_progress->hide();
    m_articles = std::move(articles);
    m_list->clear();
    for (const Article& a : m_articles) {
        const QString id = a.id ? QString::number(*a.id) : QStringLiteral("-");
        m_list->addItem(QuickAddRules::articleLabel(a) + QLatin1Char('\n') + QStringLiteral("ID: ") + id
            + QStringLiteral("  |  Code: ") + a.code);
    }
}

void QuickPickSheet::pickRow(int row)
{
    if (row >= 0 && row < m_articles.size())
        m_pickFn(m_articles.at(row));
}

bool QuickPickSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // The kit's keys come first (Down, Up, Enter on the highlighted row); Enter without one
        // takes a lone result.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (watched == m_list || watched == m_search)) {
            pickRow(qMax(m_list->currentRow(), m_list->count() == 1 ? 0 : -1));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zantiro
