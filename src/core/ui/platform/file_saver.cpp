#include "core/ui/platform/file_saver.h"

#include "core/network/completion.h"
#include "core/platform/owned_by_container.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <memory>
#include <stdexcept>

namespace zantiro {

namespace {

class DesktopFileSaver final : public FileSaver {
public:
    QCoro::Task<std::optional<QString>> chooseSavePath(
        QWidget* parent, QString title, QString suggestedName, QString nameFilter) override
    {
        QPointer<QFileDialog> dialog
            = new QFileDialog(parent ? parent->window() : nullptr, title, {}, nameFilter);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // A bare name starts in the user's own Downloads folder.
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        dialog->selectFile(QFileInfo(suggestedName).isRelative() && !downloads.isEmpty()
                ? QDir(downloads).filePath(suggestedName)
                : suggestedName);
        const QString suffix = QFileInfo(suggestedName).suffix();
        if (!suffix.isEmpty())
            dialog->setDefaultSuffix(suffix);
        const auto done = std::make_shared<Completion>();
        const auto chosen = std::make_shared<QString>();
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

const Provider<FileSaver*> fileSaverProvider(
    [](Ref& ref) -> FileSaver* { return ownedByContainer<DesktopFileSaver>(ref); });

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Impossible d'écrire le fichier %1. Choisissez un autre dossier et réessayez.")
                .arg(QFileInfo(path).fileName())
                .toStdString());
}

} // namespace zantiro
