#pragma once

#include "core/state/providers.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace zantiro {

// The system's dialog for choosing where to save a file; tests give the path instead.
class FileSaver {
public:
    virtual ~FileSaver() = default;

    // The chosen path, the suggested name filled in; none when the dialog was cancelled or closed
    // with its window.
    virtual QCoro::Task<std::optional<QString>> chooseSavePath(
        QWidget* parent, QString title, QString suggestedName, QString nameFilter)
        = 0;
};

// Default: QFileDialog in save mode, window-modal over the parent's window; a bare suggested name
// opens in the user's Downloads folder.
extern const Provider<FileSaver*> fileSaverProvider;

// Writes the bytes whole in place of any file at the path, or leaves it as it was; throws
// std::runtime_error saying so in words.
void writeWholeFile(const QString& path, const QByteArray& bytes);

} // namespace zantiro
