#include "features/printing/documents/platform/pdf_platform_io.h"

#include "core/platform/known_folders.h"
#include "core/platform/share_service.h"
#include "core/platform/system_opener.h"

#include <QDir>
#include <QSaveFile>

namespace zantiro {

namespace {

// Created or replaced whole, on disk before this returns; a failed write leaves the old file.
QString writeFile(const QString& folder, const QString& fileName, const QByteArray& bytes)
{
    if (!QDir().mkpath(folder))
        throw PdfFileError(
            QStringLiteral("Impossible de créer le dossier %1.").arg(QDir::toNativeSeparators(folder)));
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(fileName));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PdfFileError(
            QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(path, file.errorString()));
    return path;
}

QString downloadsOrDocuments(const KnownFolders& folders)
{
    std::optional<QString> folder;
    try {
        folder = folders.downloads();
    } catch (const std::exception&) {
        // A platform that fails to name it is one that has none.
    }
    if (!folder)
        folder = folders.documents();
    if (!folder)
        throw PdfFileError(QStringLiteral("Aucun dossier de téléchargements ni de documents disponible."));
    return *folder;
}

} // namespace

PdfFileError::PdfFileError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

QString savePdf(const KnownFolders& folders, const QByteArray& bytes, const QString& fileName)
{
    return writeFile(downloadsOrDocuments(folders), fileName, bytes);
}

QCoro::Task<> sharePdf(
    const KnownFolders& folders, ShareService& share, QByteArray bytes, QString fileName, QString subject)
{
    const QString path = writeFile(folders.temporary(), fileName, bytes);
    co_await share.shareFile(path, QStringLiteral("application/pdf"), subject);
}

void openSaved(SystemOpener& opener, const QString& path) { opener.openFile(path); }

} // namespace zantiro
