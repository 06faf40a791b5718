#include "common/widgets/kit/await_dialog.h"

#include "core/async/alive_guard.h"
#include "core/network/completion.h"

#include <QDialog>

#include <memory>

namespace zantiro {

QCoro::Task<bool> awaitDialog(QDialog* dialog)
{
    if (!dialog)
        co_return false;
    // Watching before the wait's own end below, so it has turned when the wait resumes.
    const AliveGuard alive(dialog);
    const auto done = std::make_shared<Completion>();
    QObject::connect(dialog, &QDialog::finished, dialog, [done] { done->complete(); });
    QObject::connect(dialog, &QObject::destroyed, [done] { done->complete(); });
    dialog->open();
    co_await done->wait();
    co_return static_cast<bool>(alive);
}

} // namespace zantiro
