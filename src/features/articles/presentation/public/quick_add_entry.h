#pragma once

#include "common/widgets/add_guard.h"
#include "core/async/widget_task.h"
#include "features/articles/public/article.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace zantiro {

class ArticleController;
class Clock;
class ProviderContainer;
class ScheduledCall;
class Scheduler;

// The article side of a document's keyboard line entry (sale, quotation, purchase): what a pause
// in the article field does (a scanner's burst is looked up as a code, a typed name opens the pick
// sheet), Enter there, the article chosen and its details, "Article introuvable: " for a text that
// names none, and "Ajouter" taken once while an add runs or within a double press of the last.
// The row around it keeps its figures and their arithmetic, shown through the hooks. A reset drops
// every answer still on its way; so does typing, for the article being looked up.
class QuickAddEntry final : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        // The article chosen and its details (none when they could not be read), into the row.
        std::function<void(const Article& article, const std::optional<Article>& details)> show;
        // A code that names no article: the row keeps the text, without an article.
        std::function<void(const QString& text)> keepUnfound;
        std::function<void(const QString& name)> openPick;
        std::function<void()> focusQuantity;
        std::function<void()> focusArticle;
    };

    struct Options {
        // Said when "Ajouter" is pressed with no article typed.
        QString noArticleWords;
        // Put before the words of a failed add.
        QString failurePrefix;
        // An add naming no article says so as an error rather than plainly.
        bool unfoundAddIsError = false;
        // With a clock, an add within QuickAddLookup::kAddGap of the last one is a double press.
        const Clock* clock = nullptr;
    };

    QuickAddEntry(
        ProviderContainer& container, Scheduler& scheduler, Hooks hooks, Options options, QWidget* host);
    ~QuickAddEntry() override;

    // The article text as typed: what was chosen goes, and a pause looks the text up.
    void edited(const QString& text);
    // Enter in the article field: the text is looked up at once.
    void entered(const QString& text);
    // `fn` after `delay` unless typing, a reset or cancelPause() comes first.
    void afterPause(std::chrono::milliseconds delay, std::function<void()> fn);
    void cancelPause();

    // Finds the article of a scanned or typed code and shows it without adding; the focus goes to
    // the quantity. A code naming none, or a failed search, is said and its text kept.
    void lookUpCode(const QString& code);
    QCoro::Task<> lookUpCodeNow(QString code);
    // Chooses `article` and shows its details; false when a reset or another article came first.
    QCoro::Task<bool> choose(Article article, int generation);
    // The article of an add with none chosen: the first of `firstShown`'s, else the first a search
    // of the text finds, chosen and shown. None when the text is empty, a code (looked up, for the
    // operator to check before adding again) or names nothing, each said.
    QCoro::Task<std::optional<Article>> articleToAdd(
        QString text, std::optional<Article> firstShown = std::nullopt);

    // Runs `steps` unless an add is running or the last began within a double press; a failure is
    // said after the failure prefix. `after` runs once it ended, however.
    void add(std::function<QCoro::Task<>()> steps, std::function<void()> after = {});
    bool isAdding() const { return m_adds->isAdding(); }

    const std::optional<Article>& selected() const { return m_selected; }
    // An article the row shows without looking it up (a line loaded back); drops what was on its way.
    void setSelected(std::optional<Article> article);
    // Raised by every reset; an answer started under another generation is dropped.
    int generation() const { return m_generation; }
    // Drops what was chosen and every answer on its way, and the pause.
    void reset();

private:
    ArticleController* articles() const;
    void sayNotFound(const QString& text, bool asError);

    ProviderContainer& m_container;
    Scheduler& m_scheduler;
    Hooks m_hooks;
    Options m_options;
    QWidget* m_host;
    std::optional<Article> m_selected;
    int m_generation = 0;
    // The article being looked up (a code, a pick, a result): only the latest one is shown.
    LatestAnswer m_resolution;
    std::shared_ptr<ScheduledCall> m_pause;
    AddGuard* m_adds = nullptr;
};

} // namespace zantiro
