#pragma once

#include "common/widgets/kit/day_picker_dialog.h"

#include <QDate>
#include <QFrame>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zantiro {

// The kit's picker offering one day between 1 January ten years back and 1 January five years
// ahead of today, starting on `current` (or today).
DayPickerOptions dayPickerOptions(std::optional<QDate> current, const QDate& today);

// Opens the picker over `parent`; onPicked runs only for a picked day, while `parent` exists.
void openDayPicker(
    QWidget* parent, std::optional<QDate> current, const QDate& today, std::function<void(QDate)> onPicked);

// Makes a document's read-only line its date field: the calendar icon at its leading edge, as on
// the other date fields, and a hand over it. A click, Enter, Space or F4 on it runs `open`, which
// opens nothing while the record takes no change.
void makeDatePickerField(QLineEdit* field, std::function<void()> open);

// An input-like box holding a date filter: the label, a calendar icon, the date ("Toutes" when
// none) and, when the box can clear, a small cross. A click, Space or Enter runs the tap action.
// Compact, it is filled and tighter, for the wide list's filter bar.
class DayField : public QFrame {
    Q_OBJECT

public:
    DayField(const QString& label, std::optional<QDate> date, bool compact, QWidget* parent = nullptr);

    std::optional<QDate> date() const { return m_date; }
    void setDate(std::optional<QDate> date);
    QString text() const;
    // Null while there is nothing to clear.
    QToolButton* clearButton() const;
    // False: a date is always held, no cross is offered.
    void setClearable(bool clearable);

    std::function<void()> onTap;
    // None: no clear button.
    std::function<void()> onClear;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    std::optional<QDate> m_date;
    bool m_clearable = true;
    QLabel* m_value = nullptr;
    QToolButton* m_clear = nullptr;
};

// The compact field of the filter bar: a tap picks a day from its date and hands it to onChange,
// the cross hands none.
DayField* compactDayField(const QString& label, std::optional<QDate> date, std::function<QDate()> today,
    std::function<void(std::optional<QDate>)> onChange, QWidget* parent);

} // namespace zantiro
