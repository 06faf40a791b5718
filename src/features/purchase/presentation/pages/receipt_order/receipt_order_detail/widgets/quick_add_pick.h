#pragma once

#include "common/widgets/kit/bottom_sheet.h"
#include "core/async/widget_task.h"
#include "features/articles/public/article.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace zantiro {

class ScheduledCall;
class Scheduler;

// A keyboard-driven article chooser in a bottom sheet: a search field over a short numbered list.
// It searches 160 ms after the typing pauses and shows only the latest text's answer; arrows move
// the highlight, Enter or Alt+n picks, and a code-like text answered by one article picks it at
// once. One pick per sheet: it closes once the opener's onPick has ended. The opener says where
// the articles come from (search) and what a pick does (onPick).
class QuickAddPick final : public BottomSheet {
    Q_OBJECT

public:
    using Search = std::function<QCoro::Task<QList<Article>>(QString text)>;
    using OnPick = std::function<QCoro::Task<>(Article article)>;

    static constexpr std::chrono::milliseconds kDebounce { 160 };
    static constexpr int kMaxListHeight = 360;
    static constexpr int kRowHeight = 44;
    static constexpr double kHeightFactor = 0.8;

    // Starts the search of initialQuery. The scheduler outlives the sheet.
    QuickAddPick(
        const QString& initialQuery, Search search, OnPick onPick, Scheduler& scheduler, QWidget* host);
    ~QuickAddPick() override;

    const QList<Article>& results() const { return m_results; }
    int highlight() const { return m_highlight; }
    bool isConfirming() const { return m_confirming; }
    QLineEdit* searchField() const { return m_query; }
    QScrollArea* list() const { return m_list; }

    // "01" to "09", then 10, 11…
    static QString positionText(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void run(const QString& text);
    void answered(const QString& text, QList<Article> answer);
    void moveHighlight(int delta);
    void pickRow(int row);
    void confirm(const Article& article);
    void showResults();
    void markHighlight();

    Search m_search;
    OnPick m_onPick;
    Scheduler& m_scheduler;
    QLineEdit* m_query = nullptr;
    QLabel* m_empty = nullptr;
    QScrollArea* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<QWidget*> m_rowWidgets;
    QList<Article> m_results;
    int m_highlight = 0;
    bool m_confirming = false;
    bool m_answered = false;
    std::shared_ptr<ScheduledCall> m_debounce;
    LatestAnswer m_latest;
};

} // namespace zantiro
