/*
 * Asks the user for one day within a range, in a window-modal calendar dialog. The coroutine
 * pickDay() opens the dialog, waits without blocking the event loop and returns the day, or
 * nothing when the dialog was cancelled or destroyed; the overload with a callback wraps it for
 * callers that are not coroutines. The day passes from the calendar to m_chosen on acceptance,
 * then to a result that outlives the dialog.
 */
#include "common/widgets/kit/day_picker_dialog.h"

#include "core/async/widget_task.h"
#include "core/network/completion.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <utility>

namespace zantiro {

DayPickerDialog::DayPickerDialog(const DayPickerOptions& options, QWidget* parent)
    : QDialog(parent)
{
    // The object names are those the payroll forms' tests have always found the picker by.
    setObjectName(QStringLiteral("date_pick_dialog"));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    if (!options.helpText.isEmpty()) {
        setWindowTitle(options.helpText);
        auto* help = new QLabel(options.helpText, this);
        help->setObjectName(QStringLiteral("date_pick_help"));
        setRole(help, Role::fieldLabel);
        help->setWordWrap(true);
        column->addWidget(help);
    }
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("date_pick_calendar"));
    m_calendar->setDateRange(options.first, options.last);
    const QDate initial = options.initial.isValid() ? options.initial : QDate::currentDate();
    // An invalid initial day becomes today, which may itself lie outside the range: if the range
    // ended yesterday, yesterday is selected. std::clamp needs first to be no later than last.
    m_calendar->setSelectedDate(std::clamp(initial, options.first, options.last));
    column->addWidget(m_calendar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("date_pick_cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("date_pick_ok"));
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Activating a day in the calendar, by a double click or Enter, accepts the dialog just as OK
    // does.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    // Connected in the constructor, so it runs before the accepted handler pickDay() adds later:
    // Qt calls handlers in the order they were connected. Rejecting leaves m_chosen alone.
    connect(this, &QDialog::accepted, this, [this] { m_chosen = m_calendar->selectedDate(); });
    m_calendar->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<std::optional<QDate>> pickDay(QWidget* context, DayPickerOptions options)
{
    QPointer<DayPickerDialog> dialog = new DayPickerDialog(options, context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const auto closed = std::make_shared<Completion>();
    // Held outside the dialog, which deletes itself on closing and may be gone by the time the
    // coroutine resumes. It stays empty unless the dialog is accepted.
    const auto chosen = std::make_shared<std::optional<QDate>>();
    QObject::connect(
        dialog, &QDialog::accepted, dialog, [chosen, d = dialog.data()] { *chosen = d->chosen(); });
    // Also comes after a rejection, so Cancel and Escape end the wait too.
    QObject::connect(dialog, &QDialog::finished, dialog, [closed] { closed->complete(); });
    // The window may go first, taking the dialog with it.
    QObject::connect(dialog, &QObject::destroyed, [closed] { closed->complete(); });
    dialog->open();
    dialog->calendar()->setFocus(Qt::OtherFocusReason);
    co_await closed->wait();
    co_return *chosen;
}

void pickDay(QWidget* context, DayPickerOptions options, std::function<void(QDate)> onPicked)
{
    startTask(context, pickDay(context, std::move(options)),
        [onPicked = std::move(onPicked)](std::optional<QDate> day) {
            // Without a day the callback is not called, so the caller hears nothing of a cancelled
            // choice.
            if (day && onPicked)
                onPicked(*day);
        });
}

} // namespace zantiro
