#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QTableView;

namespace zantiro {

// A table kept as wide as its view. The columns keep the widths they have when it is installed
// (the page sizes them to their contents first); when the view is too narrow for them, the columns
// named in `dropFirst` hide in that order until the rest fits, and come back as the view widens.
// Columns not named (a status, the row's actions) are never hidden. The room left over goes to
// `stretch`, which is also the one column that narrows, down to its own title, when the kept
// columns alone do not fit; only then does the view scroll sideways.
// A table that shows every column: each column's width plus `gap`; short of room the gaps narrow
// first (to `leastGap`), then the columns in `narrowFirst` (long names, their text wrapping onto
// more lines), in order, down to their least width. Without `stretch`, room to spare goes to the
// columns that do not narrow.
class FittedColumns final : public QObject {
    Q_OBJECT

public:
    struct Narrowing {
        int column;
        int least;
    };
    struct Options {
        QList<int> dropFirst {};
        QList<Narrowing> narrowFirst {};
        int gap = 0;
        int leastGap = 0;
        int stretch = -1;
        // Runs after each fit: a table whose rows wrap measures their heights again here.
        std::function<void()> fitted {};
    };

    static FittedColumns* install(QTableView* view, Options options);

    // Takes the columns' present widths as their own again (after the rows changed).
    void measure();
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FittedColumns(QTableView* view, Options options);

    QTableView* m_view;
    // Watched as itself: while the table is destroyed its viewport still sends events, and the
    // table is no longer a scroll area to ask for it.
    QPointer<QWidget> m_viewport;
    Options m_options;
    QList<int> m_widths;
    int m_fittedFor = -1;
    bool m_fitting = false;
};

} // namespace zantiro
