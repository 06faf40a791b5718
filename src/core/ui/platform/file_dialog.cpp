/*
 * Builds a window-modal file dialog and awaits its answer in a coroutine, with no nested event
 * loop. The dialog deletes itself on close, so the path and the completion live outside it, in
 * shared pointers its handlers hold too.
 */
#include "core/ui/platform/file_dialog.h"

#include "core/network/completion.h"

#include <QFileDialog>
#include <QPointer>

#include <memory>

namespace zantiro {

QFileDialog* windowFileDialog(QWidget* parent, const QString& title, const QString& nameFilter)
{
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, title, {}, nameFilter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    return dialog;
}

QCoro::Task<std::optional<QString>> chosenFile(QFileDialog* dialog)
{
    const auto done = std::make_shared<Completion>();
    const auto chosen = std::make_shared<QString>();
    QObject::connect(
        dialog, &QFileDialog::fileSelected, dialog, [chosen](const QString& path) { *chosen = path; });
    QObject::connect(dialog, &QDialog::finished, dialog, [done] { done->complete(); });
    // The window may go first, taking the dialog with it.
    QObject::connect(dialog, &QObject::destroyed, [done] { done->complete(); });
    dialog->open();
    co_await done->wait();
    // Only fileSelected fills the path, so a dialog cancelled or destroyed before a choice gives
    // nullopt.
    if (chosen->isEmpty())
        co_return std::nullopt;
    co_return *chosen;
}

} // namespace zantiro
