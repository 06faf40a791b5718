/*
 * Joins a search field and its results view for keyboard use: one filter on both sends key presses
 * to fieldKey() or resultsKey(), and the chosen row goes to the take callback. The highlighted row
 * is not stored but read from the view each time, so a change made with the mouse counts too. The
 * filter is a child of the field and holds the results by a guarded pointer, so the results may be
 * destroyed first.
 */
#include "common/widgets/picker/search_results_keys.h"

#include "core/theme/app_theme.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

namespace zantiro {

namespace {

bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

bool plain(const QKeyEvent* key)
{
    // The keypad's Enter carries KeypadModifier, which is not in this mask, so it still counts as
    // plain.
    return !(
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier));
}

} // namespace

void SearchResultsKeys::showHighlightPlainly(QAbstractItemView* results)
{
    const AppColors& c = AppTheme::colors();
    QPalette palette = results->palette();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Highlight, c.primary);
        palette.setColor(group, QPalette::HighlightedText, c.onPrimary);
    }
    results->setPalette(palette);
    // Lists that draw their rows by a style sheet take the highlight from the theme's rule.
    results->setProperty("pickerResults", true);
    // Style sheet rules that depend on a property are matched again only on a repolish, so this
    // has to follow setProperty().
    AppTheme::repolish(results);
    results->setSelectionMode(QAbstractItemView::SingleSelection);
    results->setSelectionBehavior(QAbstractItemView::SelectRows);
}

SearchResultsKeys* SearchResultsKeys::attach(QLineEdit* field, QAbstractItemView* results, Take take)
{
    return new SearchResultsKeys(field, results, std::move(take));
}

SearchResultsKeys::SearchResultsKeys(QLineEdit* field, QAbstractItemView* results, Take take)
    : QObject(field)
    , m_field(field)
    , m_results(results)
    , m_take(std::move(take))
{
    setObjectName(QStringLiteral("searchResultsKeys"));
    showHighlightPlainly(results);
    field->installEventFilter(this);
    results->installEventFilter(this);
}

int SearchResultsKeys::highlightedRow() const
{
    if (!m_results || !m_results->model() || !m_results->selectionModel())
        return -1;
    const QModelIndex current = m_results->currentIndex();
    // A view can have a current index that is not selected. That gives -1, so Enter never takes a
    // row the user does not see highlighted.
    return current.isValid() && m_results->selectionModel()->isSelected(current) ? current.row() : -1;
}

bool SearchResultsKeys::hasRows() const
{
    // Visibility is asked relative to the window: results hidden inside it do not count, even when
    // the model still has rows.
    return m_results && m_results->model() && m_results->model()->rowCount() > 0
        && m_results->isVisibleTo(m_results->window());
}

void SearchResultsKeys::highlight(int row)
{
    const QModelIndex index = m_results->model()->index(row, 0);
    m_results->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_results->scrollTo(index);
}

bool SearchResultsKeys::fieldKey(QKeyEvent* key)
{
    if (!plain(key))
        return false;
    if (key->key() == Qt::Key_Down && hasRows()) {
        m_results->setFocus(Qt::TabFocusReason);
        // With no highlight, qMax(-1, 0) gives row 0; with row 3 highlighted it stays 3. hasRows()
        // has already made sure that row 0 exists.
        highlight(qMax(highlightedRow(), 0));
        return true;
    }
    if (isEnter(key) && hasRows() && highlightedRow() >= 0) {
        // A copy: taking the row may close what holds this filter.
        const Take take = m_take;
        take(highlightedRow());
        return true;
    }
    return false;
}

bool SearchResultsKeys::resultsKey(QKeyEvent* key)
{
    if (!plain(key))
        return false;
    const int row = highlightedRow();
    if (isEnter(key)) {
        // Taken here, so a list that also activates on Enter does not take it twice.
        if (row >= 0) {
            const Take take = m_take;
            take(row);
        }
        // Enter is consumed even with no row highlighted, so the view's own handling of it does
        // not run.
        return true;
    }
    // The test covers both row 0 and no highlight (-1). From row 2, Up is left to the view, which
    // moves the highlight itself.
    if (key->key() == Qt::Key_Up && row <= 0) {
        m_field->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool SearchResultsKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Once the results are destroyed the guarded pointer is null, and the field keeps its keys to
    // itself.
    if (event->type() != QEvent::KeyPress || !m_results)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_field)
        return fieldKey(key);
    if (watched == m_results)
        return resultsKey(key);
    return false;
}

} // namespace zantiro
