#pragma once

#include "common/attachments/attachment.h"

#include <QDialog>
#include <QList>

#include <functional>

namespace zantiro {

// The versions of one document in the server's order, each with its open button; window-modal,
// deleted on close.
class AttachmentHistoryDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 360;

    AttachmentHistoryDialog(const QString& fileName, const QList<Attachment>& versions,
        std::function<void(const Attachment&)> onOpen, QWidget* parent);
};

} // namespace zantiro
