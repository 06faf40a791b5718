/*
 * Runs the system's open-file dialog and loads each chosen file whole into memory under its bare
 * name, without its folder.
 */
#include "common/widgets/attachments/file_picker.h"

#include "core/platform/owned_by_container.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace zantiro {

QCoro::Task<QList<PickedFile>> DialogFilePicker::pick(QWidget* parent, bool multiple)
{
    const QStringList paths = multiple ? QFileDialog::getOpenFileNames(parent)
                                       : QStringList { QFileDialog::getOpenFileName(parent) };
    QList<PickedFile> files;
    for (const QString& path : paths) {
        // Cancelling a single choice gives one empty path, not an empty list; skipping it makes
        // both modes answer a cancel with no files.
        if (path.isEmpty())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        files.append({ QFileInfo(path).fileName(), file.readAll() });
    }
    co_return files;
}

const Provider<FilePicker*> filePickerProvider(
    [](Ref& ref) -> FilePicker* { return ownedByContainer<DialogFilePicker>(ref); });

} // namespace zantiro
