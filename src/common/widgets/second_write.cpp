/*
 * Fills in a two-button confirmation and waits for its answer, which becomes the coroutine's
 * result.
 */
#include "common/widgets/second_write.h"

#include "common/widgets/confirm_dialog.h"

namespace zantiro {

// The strings are taken by value: the coroutine can outlast the caller's own, and reference
// parameters would then dangle.
QCoro::Task<bool> askSecondWrite(QWidget* context, QString question, QString confirmLabel)
{
    Confirmation confirmation;
    confirmation.title = QStringLiteral("Déjà enregistré");
    confirmation.text = std::move(question);
    confirmation.confirmLabel
        = confirmLabel.isEmpty() ? QStringLiteral("Enregistrer aussi") : std::move(confirmLabel);
    confirmation.cancelLabel = QStringLiteral("Non");
    confirmation.objectName = QString::fromLatin1(kSecondWriteDialog);
    QCoro::Task<bool> asking = confirmationAnswer(context, std::move(confirmation));
    co_return co_await asking;
}

} // namespace zantiro
