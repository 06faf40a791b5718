/*
 * Opens the menu of actions for one instrument and carries out the one chosen. A menu entry calls
 * one of four functions, which asks its question in a dialog; the answer then goes through
 * Act::run(), which calls the controller and reports the outcome over the view. The user may take
 * any time over each step, so the view and the controller are held by pointers that notice their
 * end, and the line is copied or reduced to its id.
 */
#include "features/purchase/purchase_payment_reminder/presentation/reminder_actions.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/purchase/purchase_payment_reminder/presentation/reminder_format.h"
#include "features/purchase/purchase_payment_reminder/presentation/reminder_reject_dialog.h"
#include "features/purchase/purchase_payment_reminder/purchase_payment_reminder_controller.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <utility>

namespace zantiro::reminder {

namespace {

using Controller = PurchasePaymentReminderController;
using Line = PurchasePaymentReminderLine;

// What an action needs to run once its question is answered, while the view is still shown.
struct Act {
    // A QPointer turns null when its object is destroyed, which can happen while a dialog is open.
    QPointer<QWidget> view;
    QPointer<Controller> controller;

    // `send` makes the controller's task, and it is called only after both pointers are checked:
    // if either object is gone, nothing is sent and nothing is shown.
    void run(const std::function<QCoro::Task<>(Controller&)>& send, const QString& success) const
    {
        if (!view || !controller)
            return;
        QWidget* shown = view;
        startTask(
            shown, send(*controller), [shown, success] { SnackbarUtil::showSuccess(shown, success); },
            [shown](const std::exception_ptr& error) {
                SnackbarUtil::showError(
                    shown, writeFailureWords(error, QStringLiteral("Le changement n'est pas confirmé")));
            });
    }
};

void markCleared(const Act& act, const Line& line)
{
    // Only the id is kept for the answer. `line` refers to the copy held by the menu's connection,
    // which ends with the menu, perhaps before a day is picked.
    pickDay(act.view,
        DayPickerOptions {
            QDate::currentDate(), kFirstDay, kLastDay, QStringLiteral("Date réelle de règlement") },
        [act, id = line.id](QDate day) {
            // The picker gives a day but the controller takes a date and time: 3 May is sent as
            // the start of 3 May in local time, normally 00:00.
            act.run([id, day](Controller& c) { return c.markCleared(id, day.startOfDay()); },
                QStringLiteral("Règlement marqué comme payé."));
        });
}

void markRejected(const Act& act, const Line& line)
{
    askRejectReason(act.view, rejectMessage(line), [act, id = line.id](const QString& reason) {
        // An empty reason becomes no reason at all. One made of spaces passes this test, and the
        // datasource then sends it as none.
        const std::optional<QString> given = reason.isEmpty() ? std::nullopt : std::optional(reason);
        act.run([id, given](Controller& c) { return c.markRejected(id, given); },
            QStringLiteral("Règlement marqué comme rejeté."));
    });
}

void reschedule(const Act& act, const Line& line)
{
    // The picker opens on a day worked out from the line and today, not simply on today as for a
    // payment.
    pickDay(act.view,
        DayPickerOptions { rescheduleStart(line, QDate::currentDate()), kFirstDay, kLastDay,
            QStringLiteral("Nouvelle date d’échéance") },
        [act, id = line.id](QDate day) {
            act.run([id, day](Controller& c) { return c.reschedule(id, day.startOfDay()); },
                QStringLiteral("Échéance reprogrammée."));
        });
}

void cancel(const Act& act, const Line& line)
{
    const QColor error = AppTheme::colors().error;
    askConfirmation(act.view,
        Confirmation {
            .title = QStringLiteral("Annuler ce règlement"),
            .text = cancelText(line),
            .confirmLabel = QStringLiteral("Oui, annuler"),
            .cancelLabel = QStringLiteral("Non"),
            .objectName = QStringLiteral("reminder_cancel_dialog"),
            .destructive = true,
            .confirmIcon = AppIcons::icon(AppIcon::block, AppTheme::colors().onPrimary),
            .confirmColor = error,
            .titleIcon = MaterialIcons::icon(QStringLiteral("warning_amber"), error),
        },
        [act, id = line.id] {
            // The confirmation brings no value, so the id is all that the call needs.
            act.run([id](Controller& c) { return c.cancel(id); }, QStringLiteral("Règlement annulé."));
        });
}

} // namespace

QMenu* openActionsMenu(
    QWidget* view, Controller* controller, const Line& line, QWidget* anchor, Rights rights)
{
    if (!rights.any())
        return nullptr;
    const Act act { view, controller };
    // A new menu is made at each opening. Deleting it on close keeps old ones from piling up under
    // the view.
    auto* menu = new QMenu(view);
    menu->setObjectName(QStringLiteral("reminder_actions_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Act and the line are copied into each entry, as the caller's line may go when the list is
    // rebuilt under an open menu.
    const auto add
        = [menu, act, line](const QString& text, const char* name, void (*action)(const Act&, const Line&)) {
              QAction* item = menu->addAction(text);
              item->setObjectName(QLatin1String(name));
              QObject::connect(item, &QAction::triggered, menu, [act, line, action] {
                  if (act.view)
                      action(act, line);
              });
          };
    if (rights.change) {
        add(QStringLiteral("Marquer payé / encaissé"), "reminder_mark_cleared", &markCleared);
        add(QStringLiteral("Marquer rejeté"), "reminder_mark_rejected", &markRejected);
        add(QStringLiteral("Reprogrammer l’échéance"), "reminder_reschedule", &reschedule);
    }
    // The separator stands between two groups, so it is added only when both are present.
    if (rights.change && rights.cancel)
        menu->addSeparator();
    if (rights.cancel) {
        add(QStringLiteral("Annuler le règlement"), "reminder_cancel", &cancel);
        // Takes the last entry of the menu, so it must directly follow the call that adds the
        // cancel entry.
        setTone(menu->actions().constLast(), Tone::danger); // it ends the payment
    }
    // popup() returns at once, without waiting for a choice. The pointer returned is good only
    // until the menu closes.
    menu->popup(anchor->mapToGlobal(QPoint(0, 0)));
    return menu;
}

} // namespace zantiro::reminder
