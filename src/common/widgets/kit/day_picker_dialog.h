#pragma once

#include <QCoroTask>
#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCalendarWidget;

namespace zantiro {

struct DayPickerOptions {
    QDate initial; // the day shown first, brought into [first, last]; invalid: today
    QDate first;
    QDate last;
    QString helpText {}; // a line above the calendar; empty for none
};

// A window-modal calendar from `first` to `last`. "OK", Enter or a double click on a day choose
// it; "Annuler", Escape and every other close choose nothing.
class DayPickerDialog final : public QDialog {
    Q_OBJECT

public:
    DayPickerDialog(const DayPickerOptions& options, QWidget* parent);

    QCalendarWidget* calendar() const { return m_calendar; }
    // The day chosen; none until the dialog was accepted.
    std::optional<QDate> chosen() const { return m_chosen; }

private:
    QCalendarWidget* m_calendar = nullptr;
    std::optional<QDate> m_chosen;
};

// Opens a DayPickerDialog over `context` (it deletes itself once closed) and resumes with the
// chosen day, or none when it was dismissed or went with its window.
QCoro::Task<std::optional<QDate>> pickDay(QWidget* context, DayPickerOptions options);
// The same, handing a chosen day to onPicked while `context` exists.
void pickDay(QWidget* context, DayPickerOptions options, std::function<void(QDate)> onPicked);

} // namespace zantiro
