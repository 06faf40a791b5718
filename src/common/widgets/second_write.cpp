#include "common/widgets/second_write.h"

#include "common/widgets/confirm_dialog.h"

namespace zantiro {

QCoro::Task<bool> askSecondWrite(QWidget* context, QString question)
{
    Confirmation confirmation;
    confirmation.title = QStringLiteral("Déjà enregistré");
    confirmation.text = std::move(question);
    confirmation.confirmLabel = QStringLiteral("Enregistrer aussi");
    confirmation.cancelLabel = QStringLiteral("Non");
    confirmation.objectName = QString::fromLatin1(kSecondWriteDialog);
    QCoro::Task<bool> asking = confirmationAnswer(context, std::move(confirmation));
    co_return co_await asking;
}

} // namespace zantiro
