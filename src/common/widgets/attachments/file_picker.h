#pragma once

#include "common/attachments/attachment_remote_datasource.h"
#include "core/state/providers.h"

#include <QCoroTask>
#include <QList>

class QWidget;

namespace zantiro {

// The system's open-file dialog for files of any type, their content loaded. Nothing chosen, or
// the dialog cancelled, gives an empty list.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual QCoro::Task<QList<PickedFile>> pick(QWidget* parent, bool multiple) = 0;
};

// QFileDialog; a file that cannot be read is left out.
class DialogFilePicker final : public FilePicker {
public:
    QCoro::Task<QList<PickedFile>> pick(QWidget* parent, bool multiple) override;
};

// Default: DialogFilePicker; tests give their own.
extern const Provider<FilePicker*> filePickerProvider;

} // namespace zantiro
