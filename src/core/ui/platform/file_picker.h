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

// The system's dialogs for choosing files to send; tests give the next answer instead.
class FilePicker {
public:
    virtual ~FilePicker() = default;

    // The chosen file, read whole through readPickedFile (a regular file, kMaxPickedFileBytes at
    // most); none when the dialog was cancelled or closed with its window. Throws
    // std::runtime_error when the chosen file cannot be read, FileTooLargeError when it is larger.
    virtual QCoro::Task<std::optional<PickedFile>> pickFile(
        QWidget* parent, QString title, QString nameFilter)
        = 0;
    // As pickFile with another limit; a file above it is refused before it is read.
    virtual QCoro::Task<std::optional<PickedFile>> pickFileAtMost(
        QWidget* parent, QString title, QString nameFilter, qint64 maxBytes);
    // Files of any type, one or several; nothing chosen or cancelled gives an empty list, and a
    // file that cannot be read (not a regular file, above kMaxPickedFileBytes) is left out.
    virtual QCoro::Task<QList<PickedFile>> pickFiles(QWidget* parent, bool multiple) = 0;
};

// Default: QFileDialog, window-modal over the parent's window.
extern const Provider<FilePicker*> filePickerProvider;

} // namespace zantiro
