#include "features/printing/documents/platform/pdf_platform_io.h"

#include "core/platform/known_folders.h"
#include "core/platform/share_service.h"
#include "core/platform/system_opener.h"

#include <QDebug>
#include <QDir>
#include <QSaveFile>

namespace zantiro {

namespace {

// Created or replaced whole, on disk before this returns; a failed write leaves the old file.
QString writeFile(const QString& folder, const QString& fileName, const QByteArray& bytes)
{
    // The user reads what to do; the system's text (often English) and the path go to the log.
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << "[PDF] dossier impossible à créer :" << QDir::toNativeSeparators(folder);
        throw PdfFileError(QStringLiteral("Le dossier d'enregistrement du PDF n'a pas pu être créé. "
                                          "Vérifiez les droits de ce poste sur ce dossier, puis réessayez."));
    }
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(fileName));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning().noquote() << "[PDF] écriture impossible :" << path << file.errorString();
        throw PdfFileError(QStringLiteral("Impossible d'enregistrer le PDF %1. Libérez de la place sur le "
                                          "disque ou fermez le fichier s'il est ouvert, puis réessayez.")
                               .arg(fileName));
    }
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
