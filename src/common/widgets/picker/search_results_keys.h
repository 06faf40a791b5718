#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QLineEdit;

namespace zantiro {

// The keys of a search field over its list of results, as every picker has them: Down moves
// from the field into the results (onto the first row, or the one already highlighted), Up on
// the first row goes back to the field, and Enter takes the highlighted row, from the results or
// from the field. The highlighted row is drawn in the theme's highlight, plain whether the list
// has the keyboard or not. Enter in the field with no row highlighted is left to the field (a
// search run at once); so is a key the results do not use.
class SearchResultsKeys : public QObject {
    Q_OBJECT

public:
    using Take = std::function<void(int row)>;

    // Belongs to the field. `take` receives the row chosen, in the results' model.
    static SearchResultsKeys* attach(QLineEdit* field, QAbstractItemView* results, Take take);

    // The row highlighted, -1 for none.
    int highlightedRow() const;

    // The theme's highlight on the current row whether the list has the keyboard or not (Qt draws
    // an inactive selection in another colour, faint on some styles), one row at a time.
    static void showHighlightPlainly(QAbstractItemView* results);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SearchResultsKeys(QLineEdit* field, QAbstractItemView* results, Take take);
    bool fieldKey(QKeyEvent* key);
    bool resultsKey(QKeyEvent* key);
    bool hasRows() const;
    void highlight(int row);

    QLineEdit* m_field;
    QPointer<QAbstractItemView> m_results;
    Take m_take;
};

} // namespace zantiro
