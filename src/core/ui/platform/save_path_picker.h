#pragma once

#include "core/state/providers.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace zantiro {

// The system's dialog for choosing where a file is saved; tests give the next answer instead.
class SavePathPicker {
public:
    virtual ~SavePathPicker() = default;
    // The chosen path, ending in "." + extension; none when the dialog was cancelled or went with
    // its window. The file itself is neither read nor written.
    virtual QCoro::Task<std::optional<QString>> pickSavePath(
        QWidget* parent, QString proposedName, QString extension)
        = 0;
};

// Default: QFileDialog in save mode, window-modal over the parent's window.
extern const Provider<SavePathPicker*> savePathPickerProvider;

} // namespace zantiro
