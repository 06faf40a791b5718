/*
 * Asks for a save path in a window-modal dialog and suspends the caller until the dialog is closed
 * or destroyed. Either event completes the same wait. The chosen path is kept apart from the
 * dialog, so it can still be read once the dialog is gone.
 */
#include "core/ui/platform/save_path_picker.h"

#include "core/network/completion.h"
#include "core/platform/owned_by_container.h"

#include <QFileDialog>
#include <QPointer>

#include <memory>

namespace zantiro {

namespace {

class DesktopSavePathPicker final : public SavePathPicker {
public:
    QCoro::Task<std::optional<QString>> pickSavePath(
        QWidget* parent, QString proposedName, QString extension) override
    {
        QPointer<QFileDialog> dialog = new QFileDialog(parent ? parent->window() : nullptr,
            QStringLiteral("Enregistrer sous"), proposedName, QStringLiteral("*.%1").arg(extension));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // For the extension "pdf", a typed "rapport" comes back as "rapport.pdf".
        dialog->setDefaultSuffix(extension);
        dialog->selectFile(proposedName);
        // Held by shared pointers because the signal handlers and the coroutine both use them, and
        // neither is sure to end last.
        const auto done = std::make_shared<Completion>();
        const auto chosen = std::make_shared<QString>();
        // The path stays empty unless a file is selected, which is how a cancelled dialog is
        // recognised below.
        QObject::connect(
            dialog, &QFileDialog::fileSelected, dialog, [chosen](const QString& path) { *chosen = path; });
        QObject::connect(dialog, &QDialog::finished, dialog, [done] { done->complete(); });
        // The window may go first, taking the dialog with it.
        QObject::connect(dialog, &QObject::destroyed, [done] { done->complete(); });
        dialog->open();
        co_await done->wait();
        if (chosen->isEmpty())
            co_return std::nullopt;
        co_return *chosen;
    }
};

} // namespace

const Provider<SavePathPicker*> savePathPickerProvider(
    [](Ref& ref) -> SavePathPicker* { return ownedByContainer<DesktopSavePathPicker>(ref); });

} // namespace zantiro
