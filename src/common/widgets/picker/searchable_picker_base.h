#pragma once

#include "core/async/widget_task.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace zantiro {

class ScheduledCall;
class Scheduler;

// A second line under a row's label, in its own colour ("Disponible : 12").
struct PickerRowNote {
    QString text;
    QColor color;
};

// The picker's widgets without the record type: a read-only line showing the choice, and a pop-up
// with a search box over the list of what the loader answered. Each search is asked again after
// the typing pauses; only the latest answer is shown. SearchablePicker<T> holds the records.
class SearchablePickerBase : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString placeholder {};
        QString searchHint {};
        std::chrono::milliseconds debounce { 300 };
        int maxPopupHeight = 420;
        Scheduler* scheduler = nullptr; // null: real timers
        // A button beside the choice empties it (the signal cleared()).
        bool clearable = false;
        // The loader runs once per opening, with an empty query; what is typed then filters its
        // answer by label (ignoring case) once the typing pauses.
        bool filterLocally = false;
    };

    ~SearchablePickerBase() override;

    // Opens the pop-up and loads the list for the search box's text (empty at first).
    void openPopup();
    void closePopup();
    bool isPopupOpen() const;

    QLineEdit* display() const { return m_display; }
    // Null unless the picker is clearable.
    QToolButton* clearButton() const { return m_clear; }
    QLineEdit* searchField() const { return m_search; }
    QListWidget* list() const { return m_list; }
    // The text shown instead of the list: loading, empty answer or failure; empty while rows show.
    QString statusText() const;
    // The rows shown, in order.
    QStringList rowLabels() const;
    // The second line of each row shown, empty for a row without one.
    QStringList rowNotes() const;
    // A row's note text and colour are held in these item roles.
    static constexpr int kNoteRole = Qt::UserRole + 1;
    static constexpr int kNoteColorRole = Qt::UserRole + 2;
    // What choosing the row does; a row that does not exist does nothing.
    void chooseRow(int row);
    // The rows shown answer the search box's text now (not an earlier text's answer).
    bool rowsAreCurrent() const;
    // Enter in the search box or the list: the highlighted row, or the lone one, of the search
    // box's text; rows of an earlier text are not taken: the text is searched at once and, once
    // answered, its lone row is chosen or its first highlighted in the list.
    void enter();

signals:
    // Only a choice made in the pop-up, not setSelected().
    void picked();
    // Only the clear button, not setSelected().
    void cleared();

protected:
    SearchablePickerBase(Options options, QWidget* parent);

    // The loader's answer for `query` (trimmed), started by the base through startAnswer().
    virtual void startLoad(const QString& query) = 0;
    // The row was chosen: the record becomes the selection.
    virtual void takeRow(int row) = 0;
    // The clear button was pressed: there is no selection any more.
    virtual void takeNone() = 0;
    // With filterLocally: the rows of the last answer whose label holds `query`.
    virtual void showLocalMatches(const QString& query) = 0;

    // Of the tasks started here only the latest one's answer is shown.
    template <class R, class Then> void startAnswer(QCoro::Task<R> task, Then then)
    {
        m_answer.start(this, std::move(task), std::move(then),
            [this](const std::exception_ptr& error) { showFailure(error); });
    }
    // `notes` is empty or holds one optional note per label.
    void showRows(const QStringList& labels, const QList<std::optional<PickerRowNote>>& notes = {});
    void showSelectionText(const QString& text);
    bool filtersLocally() const { return m_options.filterLocally; }
    // The search box's text, trimmed.
    QString searchText() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void searchLater();
    void loadNow();
    void showFailure(const std::exception_ptr& error);
    void showStatus(const QString& text);
    void enterOnCurrentRows();

    Options m_options;
    std::optional<QString> m_rowsFor; // the search text the rows shown answer
    QString m_loadingFor;
    bool m_enterWaits = false;
    QLineEdit* m_display = nullptr;
    QToolButton* m_arrow = nullptr;
    QToolButton* m_clear = nullptr;
    QFrame* m_popup = nullptr;
    QLineEdit* m_search = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_status = nullptr;
    std::unique_ptr<Scheduler> m_ownTimers;
    std::shared_ptr<ScheduledCall> m_pending;
    LatestAnswer m_answer;
};

} // namespace zantiro
