#pragma once

#include "common/attachments/attachment.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zantiro {

// The documents step's dialogs.

// The rename dialog: it stays open on an empty name.
class EditDocumentDialog final : public QDialog {
public:
    // Messages about the typed name show over `messages`, else over the dialog.
    EditDocumentDialog(const Attachment& document, QWidget* messages, QWidget* parent);

    QLineEdit* name = nullptr;
    QComboBox* category = nullptr;
    QPushButton* save = nullptr;
};

// The file's versions, newest first as given, the latest marked; opened over the context's window.
void openDocumentVersionHistory(const QList<Attachment>& versions, QWidget* context);

} // namespace zantiro
