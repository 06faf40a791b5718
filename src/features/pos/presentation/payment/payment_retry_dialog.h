#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace zantiro {

// The question after a failed sale validation: "Fermer" answers false, "Réessayer" true; a
// dismissed dialog answers false.
QCoro::Task<bool> askPaymentRetry(QWidget* window, QString title, QString text);

} // namespace zantiro
