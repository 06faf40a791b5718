/*
 * Asks where to save a file and, as a separate step, writes bytes to a path. chooseSavePath only
 * sets up the dialog and hands it to chosenFile; nothing reaches the disk until a path is given to
 * writeWholeFile.
 */
#include "core/ui/platform/file_saver.h"

#include "core/platform/owned_by_container.h"
#include "core/ui/platform/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace zantiro {

namespace {

class DesktopFileSaver final : public FileSaver {
public:
    QCoro::Task<std::optional<QString>> chooseSavePath(
        QWidget* parent, QString title, QString suggestedName, QString nameFilter) override
    {
        QFileDialog* dialog = windowFileDialog(parent, title, nameFilter);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // A bare name starts in the user's own Downloads folder.
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // With "facture.pdf" the dialog proposes that name inside Downloads; an absolute path, or
        // any name when no Downloads location is known, is passed on unchanged.
        dialog->selectFile(QFileInfo(suggestedName).isRelative() && !downloads.isEmpty()
                ? QDir(downloads).filePath(suggestedName)
                : suggestedName);
        const QString suffix = QFileInfo(suggestedName).suffix();
        // Qt adds this suffix to a name typed without one, so "mars" becomes "mars.pdf" when the
        // suggestion ended in ".pdf".
        if (!suffix.isEmpty())
            dialog->setDefaultSuffix(suffix);
        return chosenFile(dialog);
    }
};

} // namespace

const Provider<FileSaver*> fileSaverProvider(
    [](Ref& ref) -> FileSaver* { return ownedByContainer<DesktopFileSaver>(ref); });

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target in commit(), which is reached
    // only after every byte was accepted.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Impossible d'écrire le fichier %1. Choisissez un autre dossier et réessayez.")
                .arg(QFileInfo(path).fileName())
                .toStdString());
}

} // namespace zantiro
