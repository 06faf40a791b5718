#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <stdexcept>

namespace zantiro {

class KnownFolders;
class ShareService;
class SystemOpener;

// A PDF file that could not be written; the message is for the user.
class PdfFileError : public std::runtime_error {
public:
    explicit PdfFileError(const QString& message);
};

// Writes the bytes as `fileName` (a plain name, no folder) in the downloads folder, else in the
// documents folder, replacing a file of that name; returns the full path in the system's form.
QString savePdf(const KnownFolders& folders, const QByteArray& bytes, const QString& fileName);

// Writes the bytes as `fileName` in the temporary folder and hands that file to the share function
// as "application/pdf" with the subject.
QCoro::Task<> sharePdf(
    const KnownFolders& folders, ShareService& share, QByteArray bytes, QString fileName, QString subject);

// Opens the file with the default application; whether one opened it is not looked at.
void openSaved(SystemOpener& opener, const QString& path);

} // namespace zantiro
