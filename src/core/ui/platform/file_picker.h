#pragma once

#include "core/state/providers.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace zantiro {

struct PickedFile {
    QString name; // without its folder
    QByteArray bytes;
};

// The system's dialog for choosing one file to send; tests give the next answer instead.
class FilePicker {
public:
    virtual ~FilePicker() = default;

    // The chosen file, read whole; none when the dialog was cancelled or closed with its window.
    // Throws std::runtime_error when the chosen file cannot be read.
    virtual QCoro::Task<std::optional<PickedFile>> pickFile(
        QWidget* parent, QString title, QString nameFilter)
        = 0;
};

// Default: QFileDialog, window-modal over the parent's window.
extern const Provider<FilePicker*> filePickerProvider;

} // namespace zantiro
