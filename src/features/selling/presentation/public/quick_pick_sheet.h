#pragma once

#include "core/async/widget_task.h"
#include "features/articles/public/article.h"

#include <QCoroTask>
#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;
class QProgressBar;

namespace zantiro {

class ScheduledCall;
class Scheduler;

// The article pick sheet of the quick-add panel: a search box filled with the query, searched on
// opening and 180 ms after each change, and the results; choosing one hands it to `pick`. A failed
// search keeps the previous list.
class QuickPickSheet : public QDialog {
    Q_OBJECT

public:
    using Search = std::function<QCoro::Task<QList<Article>>(QString text)>;
    using Pick = std::function<void(const Article& article)>;

    QuickPickSheet(const QString& query, Search search, Pick pick, Scheduler& scheduler, QWidget* parent);
    ~QuickPickSheet() override;

    QLineEdit* searchField() const { return m_search; }
    QListWidget* results() const { return m_list; }
    QProgressBar* progress() const { return m_progress; }
    const QList<Article>& articles() const { return m_articles; }
    // What choosing the row does.
    void pickRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runSearch();
    void showResults(QList<Article> articles);

    Search m_searchFn;
    Pick m_pickFn;
    Scheduler& m_scheduler;
    std::shared_ptr<ScheduledCall> m_timer;
    LatestAnswer m_answer;
    QList<Article> m_articles;
    QLineEdit* m_search = nullptr;
    QProgressBar* m_progress = nullptr;
    QListWidget* m_list = nullptr;
};

} // namespace zantiro
