#pragma once

#include <QDate>
#include <QDialog>

#include <optional>
#include <utility>

QT_BEGIN_NAMESPACE
class QCalendarWidget;
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace zantiro {

// Picks a range of two days on one calendar: the first click sets the start, the second the end
// (a day before the start starts over). A start alone is a one-day range. Its buttons are the
// toolkit's own, in the toolkit's translation.
class DateRangePickerDialog : public QDialog {
    Q_OBJECT

public:
    // shownMonth: the month the calendar opens on, kept within first..last.
    DateRangePickerDialog(QDate first, QDate last, QDate shownMonth, QWidget* parent = nullptr);

    // Start and end once a start was picked.
    std::optional<std::pair<QDate, QDate>> range() const;
    // Opens on a range already chosen (start <= end), shown on the start's month.
    void preselect(QDate start, QDate end);
    QCalendarWidget* calendar() const { return m_calendar; }

private:
    void pick(QDate date);
    void showRange();

    QCalendarWidget* m_calendar;
    QLabel* m_summary;
    QPushButton* m_save;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
};

} // namespace zantiro
