#include "common/widgets/kit/await_dialog.h"

#include "core/network/completion.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace zantiro {

QCoro::Task<bool> awaitDialog(QDialog* dialog)
{
    const QPointer<QDialog> guard(dialog);
    if (!guard)
        co_return false;
    const auto done = std::make_shared<Completion>();
    // Told by destroyed(): a widget's QPointer is still set when it sends it.
    const auto gone = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::finished, dialog, [done] { done->complete(); });
    QObject::connect(dialog, &QObject::destroyed, [done, gone] {
        *gone = true;
        done->complete();
    });
    dialog->open();
    co_await done->wait();
    co_return !*gone;
}

} // namespace zantiro
