#pragma once

#include "common/widgets/kit/bottom_sheet.h"
#include "core/async/widget_task.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QStandardItemModel;

namespace zantiro {

class ScheduledCall;
class Scheduler;

// A search field over the rows it finds, in a bottom sheet, worked by the keyboard alone. Down
// goes from the field into the results, one row on; Up on the first row comes back; Enter takes
// the highlighted row (drawn in the theme's highlight); Alt+n takes row n; Escape or the cross
// closes without a pick. Only the latest text's answer is shown, and a failed search leaves the
// list as it was. Enter and Alt+n act on the answer of the text now in the field: rows still
// showing an earlier text's answer are not taken, the text is searched at once and the key
// acts on its answer ("Aucun résultat" when it has none). The opener says what is searched, how a
// row reads and what a pick does.
class PickSheet : public BottomSheet {
    Q_OBJECT

public:
    // One result as it reads: a label (cut or wrapped), a grey line under it, a figure at the end;
    // `item` is what the opener gets back when it is picked.
    struct Row {
        QString label;
        QString detail;
        QString figure;
        std::any item;
    };
    using Search = std::function<QCoro::Task<QList<Row>>(QString text)>;
    using OnPick = std::function<QCoro::Task<>(std::any item)>;

    struct Options {
        QString title; // a dialog title over the field; none when empty
        QString hint;
        std::chrono::milliseconds debounce { 160 };
        bool trimmed = false; // searches the text without its outer spaces
        bool searchAtOnce = false; // the opening text is searched without the pause
        bool progress = false; // a thin bar under the field while a search runs
        bool numbered = true; // "01", "02"… before each label
        bool firstHighlighted = true; // each answer highlights its first row
        bool noneBeforeAnswer = false; // "Aucun résultat" until the first answer too
        bool wrapLabels = false; // a long label wraps instead of being cut
        bool closesAfterPick = true; // closes once onPick has ended; else the opener closes it
        bool picksOnce = true; // one pick per sheet, even while the first is applied
        int rowHeight = 44; // a row's height (its least when labels wrap)
        int listHeight = 360; // the list's greatest height; 0: the room the sheet leaves
        bool fixedListHeight = false; // the list keeps listHeight whatever it holds
        int margin = 12;
        double heightFactor = 0.8;
        // A text whose lone answer is picked at once, without a key (a scanned code).
        std::function<bool(const QString& text)> picksAlone;
    };

    // Starts the search of initialQuery. The scheduler outlives the sheet.
    PickSheet(const QString& initialQuery, Search search, OnPick onPick, Scheduler& scheduler,
        Options options, QWidget* host);
    ~PickSheet() override;

    QLineEdit* searchField() const { return m_query; }
    QListView* resultsView() const { return m_list; }
    QLabel* emptyText() const { return m_empty; }
    QProgressBar* progress() const { return m_progress; }
    const QList<Row>& rows() const { return m_rows; }
    // The items of the rows shown.
    template <class T> QList<T> items() const
    {
        QList<T> out;
        for (const Row& row : m_rows)
            out.append(std::any_cast<T>(row.item));
        return out;
    }
    // The row Enter takes; -1 for none.
    int highlight() const;
    // The rows shown answer the text now in the field.
    bool rowsAreCurrent() const;
    bool isPicking() const { return m_picking; }
    // Where a row's label is drawn, in the results' viewport.
    QRect labelRect(int row) const;
    // What a tap on the row does.
    void pickRow(int row);

    // "01" to "09", then 10, 11…
    static QString positionText(int index);

    // The rows of what `found` answers, each read by `show`, which gives the label, detail and
    // figure; the item is the thing itself.
    template <class T, class Show>
    static QCoro::Task<QList<Row>> rowsOf(QCoro::Task<QList<T>> found, Show show)
    {
        const QList<T> things = co_await found;
        QList<Row> out;
        out.reserve(things.size());
        for (const T& thing : things) {
            Row row = show(thing);
            row.item = thing;
            out.append(std::move(row));
        }
        co_return out;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void run(const QString& text);
    void startSearch(const QString& text);
    void answered(const QString& text, QList<Row> answer);
    QString asked(const QString& text) const;
    // Takes `row` (-1: the one Enter takes) of the current text's rows, once they are in.
    void take(int row);
    void step(int delta);
    void setHighlight(int row);
    void showRows();
    void fitList();
    bool commonKey(QKeyEvent* key);

    Search m_search;
    OnPick m_onPick;
    Scheduler& m_scheduler;
    Options m_options;
    QLineEdit* m_query = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_empty = nullptr;
    QListView* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;
    QList<Row> m_rows;
    bool m_answered = false;
    bool m_picking = false;
    std::optional<QString> m_rowsFor; // the text the rows answer
    std::optional<QString> m_searching; // the text whose answer is on its way
    std::optional<int> m_waitingTake; // a key's take, for the answer on its way
    static constexpr int kEnterRow = -1;
    std::shared_ptr<ScheduledCall> m_debounce;
    LatestAnswer m_latest;
};

} // namespace zantiro
