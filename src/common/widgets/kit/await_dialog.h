#pragma once

#include <QCoroTask>

class QDialog;

namespace zantiro {

// Shows the dialog window-modal and waits until it is finished; false when it was destroyed
// first (its window went), so the caller treats it as cancelled. The dialog is not deleted.
QCoro::Task<bool> awaitDialog(QDialog* dialog);

} // namespace zantiro
