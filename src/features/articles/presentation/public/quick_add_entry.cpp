/*
 * Turns what is typed or scanned into an article field into a chosen article, and passes the
 * outcome to the row through hooks. Typing acts after a pause and Enter at once, but both lead
 * either to a code lookup or to the pick sheet. Lookups run as coroutines that note the
 * generation, and mostly a ticket too, before suspending, then compare them on waking so that an
 * overtaken answer shows nothing. The pause, the generation and the chosen article are the state
 * these paths share.
 */
#include "features/articles/presentation/public/quick_add_entry.h"

#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/articles/public/quick_add_lookup.h"
#include "features/articles/public/quick_add_rules.h"

#include <QPointer>
#include <QWidget>

#include <utility>

namespace zantiro {

namespace {

const QString kArticleNotFound = QStringLiteral("Article introuvable: ");

} // namespace

// The guard reads m_options, not the parameter, which has been moved from by then. This relies on
// m_options being declared before m_adds in the class.
QuickAddEntry::QuickAddEntry(
    ProviderContainer& container, Scheduler& scheduler, Hooks hooks, Options options, QWidget* host)
    : QObject(host)
    , m_container(container)
    , m_scheduler(scheduler)
    , m_hooks(std::move(hooks))
    , m_options(std::move(options))
    , m_host(host)
    , m_adds(new AddGuard(m_options.clock, QuickAddLookup::kAddGap, m_options.failurePrefix, host))
{
}

// The scheduled function holds a bare `this`, so it must not outlive the entry.
QuickAddEntry::~QuickAddEntry() { cancelPause(); }

ArticleController* QuickAddEntry::articles() const { return m_container.notifier(articleControllerProvider); }

void QuickAddEntry::afterPause(std::chrono::milliseconds delay, std::function<void()> fn)
{
    // One pause at most is pending: overwriting m_pause alone would lose the handle of the earlier
    // call without cancelling it.
    cancelPause();
    m_pause = m_scheduler.schedule(delay, this, std::move(fn));
}

void QuickAddEntry::cancelPause()
{
    // The handle is not cleared here, so cancel() can be called again on a call that was already
    // cancelled or has already run.
    if (m_pause)
        m_pause->cancel();
}

void QuickAddEntry::edited(const QString& text)
{
    // Any edit is a new search: what was chosen, and what is still being fetched for it, goes.
    setSelected(std::nullopt);
    // Comes before the switch so that text needing no lookup, such as an emptied field, also stops
    // the pause of the text before it.
    cancelPause();
    const QString typed = text.trimmed();
    switch (QuickAddLookup::afterPause(typed)) {
    case QuickAddLookup::Pause::nothing:
        return;
    case QuickAddLookup::Pause::lookUpCode:
        afterPause(QuickAddLookup::kCodeDelay, [this, typed] {
            // Checked when the pause ends, not when it starts, since the host can be hidden in
            // between.
            if (m_host->isVisible())
                lookUpCode(typed);
        });
        return;
    case QuickAddLookup::Pause::openPick:
        afterPause(QuickAddLookup::kPickDelay, [this, typed] {
            if (m_host->isVisible())
                m_hooks.openPick(typed);
        });
        return;
    }
}

void QuickAddEntry::entered(const QString& text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return;
    // Enter takes the place of the pause; otherwise the same text would be handled a second time
    // when the pause ended.
    cancelPause();
    if (QuickAddRules::looksLikeBarcode(typed))
        lookUpCode(typed);
    else
        m_hooks.openPick(typed);
}

void QuickAddEntry::lookUpCode(const QString& code) { fireAndForget(lookUpCodeNow(code)); }

// The code is taken by value because the coroutine outlives the caller's string, which may be gone
// at the first suspension.
QCoro::Task<> QuickAddEntry::lookUpCodeNow(QString code)
{
    QPointer<QuickAddEntry> self = this;
    const int generation = m_generation;
    const LatestAnswer::Ticket ticket = m_resolution.take();
    code = code.trimmed();
    std::optional<Article> exact;
    bool searched = true;
    try {
        QCoro::Task<std::optional<Article>> pending = QuickAddLookup::articleOfCode(articles(), code);
        exact = co_await pending;
    } catch (const std::exception&) {
        searched = false;
    }
    // `self` must be tested first: the entry can be destroyed during the wait, and m_generation is
    // a member of it.
    if (!self || m_generation != generation || !ticket.isLatest())
        co_return;
    if (!exact) {
        m_selected.reset();
        m_hooks.keepUnfound(code);
        m_hooks.focusQuantity();
        // A failed search is said plainly: the code may well exist.
        sayNotFound(code, searched);
        co_return;
    }
    // choose() takes a ticket of its own, which overtakes the one held here. From this point only
    // its result tells whether the article was shown.
    QCoro::Task<bool> choosing = choose(*exact, generation);
    const bool shown = co_await choosing;
    if (self && shown)
        m_hooks.focusQuantity();
}

// The caller must have just compared `generation` with m_generation, because the article is
// selected before the first check made here.
QCoro::Task<bool> QuickAddEntry::choose(Article article, int generation)
{
    QPointer<QuickAddEntry> self = this;
    const LatestAnswer::Ticket ticket = m_resolution.take();
    // Set before the details are read, so selected() already names the article during the wait.
    m_selected = article;
    QCoro::Task<std::optional<Article>> reading = QuickAddLookup::detailsOf(articles(), article);
    const std::optional<Article> details = co_await reading;
    if (!self || m_generation != generation || !ticket.isLatest())
        co_return false;
    m_hooks.show(article, details);
    co_return true;
}

QCoro::Task<std::optional<Article>> QuickAddEntry::articleToAdd(
    QString text, std::optional<Article> firstShown)
{
    QPointer<QuickAddEntry> self = this;
    const QString query = QuickAddRules::cleanQuery(text);
    if (query.isEmpty()) {
        SnackbarUtil::showError(m_host, m_options.noArticleWords);
        m_hooks.focusArticle();
        co_return std::nullopt;
    }
    if (QuickAddRules::looksLikeBarcode(query)) {
        QCoro::Task<> looking = lookUpCodeNow(query);
        co_await looking;
        co_return std::nullopt;
    }
    const int generation = m_generation;
    std::optional<Article> first = std::move(firstShown);
    if (!first) {
        QCoro::Task<std::optional<Article>> pending = QuickAddLookup::firstFound(articles(), query);
        first = co_await pending;
        if (!self || m_generation != generation)
            co_return std::nullopt;
        if (!first) {
            sayNotFound(query, m_options.unfoundAddIsError);
            m_hooks.focusArticle();
            co_return std::nullopt;
        }
    }
    QCoro::Task<bool> choosing = choose(*first, generation);
    const bool shown = co_await choosing;
    if (!self || !shown || !m_selected)
        co_return std::nullopt;
    co_return m_selected;
}

void QuickAddEntry::add(std::function<QCoro::Task<>()> steps, std::function<void()> after)
{
    m_adds->add(std::move(steps), std::move(after));
}

void QuickAddEntry::setSelected(std::optional<Article> article)
{
    m_resolution.cancel();
    m_selected = std::move(article);
}

void QuickAddEntry::reset()
{
    // Cancelling the tickets would not stop the search in articleToAdd(), which holds none and
    // compares generations: begun under 3, it finds 4 after this line and gives up.
    ++m_generation;
    m_resolution.cancel();
    cancelPause();
    m_selected.reset();
}

void QuickAddEntry::sayNotFound(const QString& text, bool asError)
{
    if (asError)
        SnackbarUtil::showError(m_host, kArticleNotFound + text);
    else
        SnackbarUtil::showInfo(m_host, kArticleNotFound + text);
}

} // namespace zantiro
