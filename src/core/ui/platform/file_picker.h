#pragma once

#include "core/platform/picked_file.h"
#include "core/state/providers.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

class QWidget;

namespace zantiro {

// A chosen file above the size its caller takes; it was not read.
class FileTooLargeError : public std::runtime_error {
public:
    FileTooLargeError(qint64 size, qint64 maxBytes);
    qint64 size;
    qint64 maxBytes;
};

// The system's dialogs for choosing files to send; tests give the next answer instead.
class FilePicker {
public:
    virtual ~FilePicker() = default;

    // The chosen file, read whole; none when the dialog was cancelled or closed with its window.
    // Throws std::runtime_error when the chosen file cannot be read.
    virtual QCoro::Task<std::optional<PickedFile>> pickFile(
        QWidget* parent, QString title, QString nameFilter)
        = 0;
    // As pickFile; a file above maxBytes is refused before it is read (FileTooLargeError).
    virtual QCoro::Task<std::optional<PickedFile>> pickFileAtMost(
        QWidget* parent, QString title, QString nameFilter, qint64 maxBytes);
    // Files of any type, one or several; nothing chosen or cancelled gives an empty list, and a
    // file that cannot be read is left out.
    virtual QCoro::Task<QList<PickedFile>> pickFiles(QWidget* parent, bool multiple) = 0;
};

// Default: QFileDialog, window-modal over the parent's window.
extern const Provider<FilePicker*> filePickerProvider;

} // namespace zantiro
