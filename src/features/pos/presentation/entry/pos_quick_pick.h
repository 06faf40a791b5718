#pragma once

#include "common/widgets/kit/bottom_sheet.h"
#include "core/async/widget_task.h"
#include "features/articles/public/article.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
QT_END_NAMESPACE

namespace zantiro {

class ScheduledCall;
class Scheduler;

// The keyboard-driven list of articles the quick-add bar opens for a typed reference or name: it
// searches again 160 ms after each change of the query, shows the latest query's answer, and hands
// the article picked (Enter, Alt+n, a tap, or alone for a code-like query) to onPick once.
class PosQuickPick : public BottomSheet {
    Q_OBJECT

public:
    using Search = std::function<QCoro::Task<QList<Article>>(QString)>;
    using OnPick = std::function<QCoro::Task<>(Article)>;

    static constexpr std::chrono::milliseconds kDebounce { 160 };
    static constexpr double kHeightFactor = 0.7;
    static constexpr int kSearchRowHeight = 68;
    static constexpr int kRowHeight = 52;
    static constexpr int kEmptyHeight = 46;
    static constexpr int kBottomGap = 8;

    // Starts the first search of initialQuery. The scheduler outlives the sheet.
    PosQuickPick(QString initialQuery, Search search, OnPick onPick, Scheduler& scheduler, QWidget* host);
    ~PosQuickPick() override;

    const QList<Article>& results() const { return m_results; }
    int selectedIndex() const { return m_selected; }
    bool isBusy() const { return m_busy; }

    // Position from 1, two digits at least.
    static QString positionText(int index);
    // Two decimals and a point, no currency; 0.00 without a price.
    static QString priceText(const std::optional<double>& price);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void run(const QString& text);
    void onAnswer(const QString& text, const QList<Article>& answer);
    void moveUp();
    void moveDown();
    void pickAt(int index);
    void pick(const Article& article);
    void showResults();
    void markSelected();

    Search m_search;
    OnPick m_onPick;
    Scheduler& m_scheduler;
    QLineEdit* m_query;
    QLabel* m_empty;
    QScrollArea* m_list;
    QVBoxLayout* m_rows;
    QList<QWidget*> m_rowWidgets;
    QList<Article> m_results;
    int m_selected = 0;
    bool m_busy = false;
    std::shared_ptr<ScheduledCall> m_debounce;
    LatestAnswer m_latest;
};

} // namespace zantiro
