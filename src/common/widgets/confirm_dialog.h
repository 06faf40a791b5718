#pragma once

#include <QColor>
#include <QCoroTask>
#include <QIcon>
#include <QString>

#include "core/theme/theme_roles.h"

#include <functional>

class QWidget;

namespace zantiro {

struct Confirmation {
    QString title {};
    QString text {};
    QString confirmLabel {};
    QString cancelLabel = QStringLiteral("Annuler");
    // The dialog's name; its buttons are named with "_confirm" and "_cancel" after it.
    QString objectName {};
    // The confirm button deletes or undoes something: drawn in the error colour.
    bool destructive = false;
    // Drawn before the confirm button's label; none when null.
    QIcon confirmIcon {};
    // The confirm button filled in this colour when valid; prefer confirmTone.
    QColor confirmColor {};
    // Drawn before the title (a warning sign); none when null.
    QIcon titleIcon {};
    // The confirm button filled in the colour of this tone (a warning's orange) when not neutral.
    Tone confirmTone = Tone::neutral;
    // Enter answers no, as Escape does (a destructive question always does).
    bool cancelIsDefault = false;
};

// A window-modal question over the window of `context`: only the confirm button answers yes, the
// cancel button and every other way of closing answer no. onConfirmed runs only while `context`
// still exists.
void askConfirmation(QWidget* context, const Confirmation& confirmation, std::function<void()> onConfirmed);
// The same question for a caller that goes on either way: onAnswer(true) on the confirm button,
// onAnswer(false) on every other way of closing; nothing runs once `context` is gone.
void askConfirmationAnswer(
    QWidget* context, const Confirmation& confirmation, std::function<void(bool confirmed)> onAnswer);
// The same question awaited: true on the confirm button only; false on every other way of closing
// and when `context` goes first.
QCoro::Task<bool> confirmationAnswer(QWidget* context, Confirmation confirmation);
// The same question with a one-line text field labelled `fieldLabel` under the text, which has the
// focus; onConfirmed gets what it holds, as typed.
void askConfirmationWithText(QWidget* context, const Confirmation& confirmation, const QString& fieldLabel,
    std::function<void(const QString& text)> onConfirmed);

} // namespace zantiro
