#pragma once

#include "common/attachments/attachment_remote_datasource.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zantiro {

class FilePicker;

// A framed target inviting the user to add documents: a click opens the file dialog for several
// files, each is checked against the accepted extensions and the size limit, every rejected one is
// reported with its own message, then the accepted ones are handed over in one list. Dragged files
// are not taken: the dialog is the only way in.
class UploadDropzone : public QFrame {
    Q_OBJECT

public:
    struct Params {
        QStringList allowedExtensions {}; // lower case, no point, in display order
        qint64 maxBytes = 0; // inclusive
        std::function<void(QList<PickedFile>)> onFilesSelected {};
        std::function<void(QString)> onError {};
    };

    struct Checked {
        QList<PickedFile> accepted;
        QStringList errors; // one per rejected file, in the dialog's order
    };

    UploadDropzone(FilePicker& picker, Params params, QWidget* parent = nullptr);

    // Opens the dialog; what it is given then goes through check().
    void choose();

    static Checked check(
        const QList<PickedFile>& files, const QStringList& allowedExtensions, qint64 maxBytes);
    // "PDF, DOCX (Max 50 Mo par fichier)".
    static QString hint(const QStringList& allowedExtensions, qint64 maxBytes);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FilePicker& m_picker;
    Params m_params;
};

} // namespace zantiro
