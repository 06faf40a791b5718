/*
 * Builds a calendar dialog in code and reports the chosen day through a callback. The call returns
 * as soon as the dialog is open, so the answer comes later, from the accepted signal. "OK", a
 * double click and Enter all lead to accept(), which keeps the delivery in one place.
 */
#include "common/widgets/day_picker.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace zantiro {

void pickDate(QWidget* context, QDate shown, QDate first, QDate last, std::function<void(QDate)> onPicked,
    const QString& helpText)
{
    auto* dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("date_pick_dialog"));
    // Nothing holds the dialog after the call, so closing it must also delete it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(dialog);
    if (!helpText.isEmpty()) {
        dialog->setWindowTitle(helpText);
        auto* help = new QLabel(helpText, dialog);
        help->setObjectName(QStringLiteral("date_pick_help"));
        help->setWordWrap(true);
        column->addWidget(help);
    }
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("date_pick_calendar"));
    calendar->setDateRange(first, last);
    // std::clamp needs `first` not to come after `last`. With bounds 1 to 31 March, a `shown` of 5
    // April selects 31 March.
    calendar->setSelectedDate(std::clamp(shown, first, last));
    column->addWidget(calendar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), dialog);
    cancel->setObjectName(QStringLiteral("date_pick_cancel"));
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("date_pick_ok"));
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // A double click or Enter on a day picks it.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    // The callback may touch the context, so its existence is checked again when the dialog is
    // accepted.
    QPointer<QWidget> alive = context;
    QObject::connect(dialog, &QDialog::accepted, dialog, [alive, calendar, onPicked = std::move(onPicked)] {
        if (alive && onPicked)
            onPicked(calendar->selectedDate());
    });
    dialog->open();
    calendar->setFocus(Qt::OtherFocusReason);
}

} // namespace zantiro
