#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace zantiro {

// The dialog's name; its buttons are "secondWrite_confirm" and "secondWrite_cancel".
inline constexpr char kSecondWriteDialog[] = "secondWrite";

// After a changed write found its earlier request stored in its place (WriteEnd::earlierIsSaved)
// and the record has no update to carry the change (a payment, an expense, an order): shows what
// is stored and asks before a second write, in the user's words ("Le paiement de 5,000 est
// enregistré. Enregistrer aussi 48,000 ?"). True only on its confirm button, "Enregistrer aussi"
// or the words of what it does instead (`confirmLabel`: "Remplacer" for a picture that replaces
// the one stored); every other way of closing, and `context` going first, answer no.
QCoro::Task<bool> askSecondWrite(QWidget* context, QString question, QString confirmLabel = {});

} // namespace zantiro
