#pragma once

#include "core/platform/known_folders.h"
#include "core/platform/share_service.h"
#include "core/platform/system_opener.h"
#include "core/ui/platform/file_picker.h"
#include "core/ui/platform/file_saver.h"
#include "core/ui/platform/pdf_print_service.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace zantiro::test {

// Folders the test chooses; a downloads folder that fails to be named when asked.
class FakeKnownFolders : public KnownFolders {
public:
    std::optional<QString> downloadsFolder;
    std::optional<QString> documentsFolder;
    QString temporaryFolder;
    bool downloadsFails = false;

    std::optional<QString> downloads() const override
    {
        if (downloadsFails)
            throw std::runtime_error("no downloads folder on this platform");
        return downloadsFolder;
    }
    std::optional<QString> documents() const override { return documentsFolder; }
    QString temporary() const override { return temporaryFolder; }
};

class FakeSystemOpener : public SystemOpener {
public:
    QList<QUrl> opened;

    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
};

// Keeps what it was handed, the file's content as it was at that moment.
class FakeShareService : public ShareService {
public:
    struct Shared {
        QString path;
        QString mimeType;
        QString subject;
        QByteArray content;
    };
    QList<Shared> shared;

    QCoro::Task<> shareFile(QString path, QString mimeType, QString subject) override
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        shared.append({ path, mimeType, subject, file.readAll() });
        co_return;
    }
};

// Prints nothing: keeps each job, or fails with the message it is given.
class FakePdfPrintService : public PdfPrintService {
public:
    struct Job {
        QByteArray bytes;
        QString documentName;
    };
    QList<Job> jobs;
    std::optional<QString> failure;

    QCoro::Task<> printPdf(QByteArray bytes, QString documentName, QWidget*) override
    {
        if (failure)
            throw PdfPrintError(*failure);
        jobs.append({ bytes, documentName });
        co_return;
    }
};

// Answers the file dialog with the file it is given (none: cancelled), or fails with its message.
class FakeFilePicker : public FilePicker {
public:
    std::optional<PickedFile> next;
    std::optional<QString> failure;
    int asked = 0;

    // A file chosen by its path instead, read as the desktop's dialog reads it.
    std::optional<QString> nextPath;
    std::optional<qint64> askedLimit; // the limit of the last pickFileAtMost

    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget*, QString, QString) override
    {
        ++asked;
        if (failure)
            throw std::runtime_error(failure->toStdString());
        if (nextPath)
            co_return readPickedFile(*nextPath);
        co_return next;
    }

    QCoro::Task<std::optional<PickedFile>> pickFileAtMost(
        QWidget* parent, QString title, QString nameFilter, qint64 maxBytes) override
    {
        askedLimit = maxBytes;
        if (nextPath) {
            ++asked;
            co_return readPickedFile(*nextPath, maxBytes);
        }
        QCoro::Task<std::optional<PickedFile>> picking
            = FilePicker::pickFileAtMost(parent, std::move(title), std::move(nameFilter), maxBytes);
        co_return co_await picking;
    }

    // The file dialogs' answers, in order; with none left, as if cancelled.
    QList<QList<PickedFile>> choices;
    QList<bool> askedForMany;

    QCoro::Task<QList<PickedFile>> pickFiles(QWidget*, bool multiple) override
    {
        askedForMany.append(multiple);
        co_return choices.isEmpty() ? QList<PickedFile>() : choices.takeFirst();
    }
};

// Answers the save dialog with the path it is given (none: cancelled), and keeps what it was offered.
class FakeFileSaver : public FileSaver {
public:
    std::optional<QString> next;
    QString suggestedName;
    QString nameFilter;
    int asked = 0;

    QCoro::Task<std::optional<QString>> chooseSavePath(
        QWidget*, QString, QString suggested, QString filter) override
    {
        ++asked;
        suggestedName = suggested;
        nameFilter = filter;
        co_return next;
    }
};

} // namespace zantiro::test
