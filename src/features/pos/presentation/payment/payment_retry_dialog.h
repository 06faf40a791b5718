#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace zantiro {

// The question after a failed sale validation: "Fermer" answers false, "Réessayer" true; a
// dismissed dialog answers false. Enter presses "Réessayer", or "Fermer" when trying again cannot
// help (`retryMayHelp` false).
QCoro::Task<bool> askPaymentRetry(QWidget* window, QString title, QString text, bool retryMayHelp = true);
// What the cashier must read about a sale before going on: one "OK", which Enter presses.
QCoro::Task<> tellPaymentNotice(QWidget* window, QString title, QString text);

} // namespace zantiro
