/*
 * Lets the user choose files in the desktop's dialogs and returns them already read into memory.
 * The two single-file calls share one coroutine and differ only in the byte limit, which travels
 * with the path to readPickedFile. The base-class fallback works the other way round, measuring
 * the file once pickFile has returned it. pickFiles uses Qt's static dialogs, which block in their
 * own event loop instead of suspending the coroutine.
 */
#include "core/ui/platform/file_picker.h"

#include "core/platform/owned_by_container.h"
#include "core/ui/platform/file_dialog.h"

#include <QFileDialog>
#include <QStringList>

#include <stdexcept>

namespace zantiro {

// Pickers that cannot tell the size first read the file, then judge it.
QCoro::Task<std::optional<PickedFile>> FilePicker::pickFileAtMost(
    QWidget* parent, QString title, QString nameFilter, qint64 maxBytes)
{
    std::optional<PickedFile> file = co_await pickFile(parent, std::move(title), std::move(nameFilter));
    // A file of exactly maxBytes passes; a cancelled dialog skips the check and comes back as
    // none.
    if (file && file->size() > maxBytes)
        throw FileTooLargeError(file->size(), maxBytes);
    co_return file;
}

namespace {

class DesktopFilePicker final : public FilePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(
        QWidget* parent, QString title, QString nameFilter) override
    {
        return choose(parent, std::move(title), std::move(nameFilter), kMaxPickedFileBytes);
    }

    QCoro::Task<std::optional<PickedFile>> pickFileAtMost(
        QWidget* parent, QString title, QString nameFilter, qint64 maxBytes) override
    {
        return choose(parent, std::move(title), std::move(nameFilter), maxBytes);
    }

    QCoro::Task<QList<PickedFile>> pickFiles(QWidget* parent, bool multiple) override
    {
        // A cancelled single choice gives a list holding one empty path, which the loop skips; a
        // cancelled multiple choice gives an empty list.
        const QStringList paths = multiple ? QFileDialog::getOpenFileNames(parent)
                                           : QStringList { QFileDialog::getOpenFileName(parent) };
        QList<PickedFile> files;
        for (const QString& path : paths) {
            if (path.isEmpty())
                continue;
            // Caught file by file, so one unreadable file among three still returns the other two.
            try {
                files.append(readPickedFile(path));
            } catch (const std::exception&) {
                // Left out, as the contract says.
            }
        }
        co_return files;
    }

private:
    static QCoro::Task<std::optional<PickedFile>> choose(
        QWidget* parent, QString title, QString nameFilter, qint64 maxBytes)
    {
        QFileDialog* dialog = windowFileDialog(parent, title, nameFilter);
        dialog->setFileMode(QFileDialog::ExistingFile);
        QCoro::Task<std::optional<QString>> choosing = chosenFile(dialog);
        const std::optional<QString> chosen = co_await choosing;
        if (!chosen)
            co_return std::nullopt;
        co_return readPickedFile(*chosen, maxBytes);
    }
};

} // namespace

const Provider<FilePicker*> filePickerProvider(
    [](Ref& ref) -> FilePicker* { return ownedByContainer<DesktopFilePicker>(ref); });

} // namespace zantiro
