/*
 * Offers a panel that opens the file picker and sorts the chosen files by extension and size
 * before handing them on. A click on the panel or its button leads to choose(), which passes the
 * picker's answer through check() and reports refusals and accepted files to the owner's
 * callbacks.
 */
#include "common/widgets/attachments/upload_dropzone.h"

#include "core/async/widget_task.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/platform/file_picker.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

constexpr qint64 kMega = 1024 * 1024;

// Rounded to a whole number for display: 10485760 bytes give "10" and 2.75 times kMega gives "3".
// The size test itself compares exact bytes.
QString megabytes(qint64 bytes) { return QString::number(double(bytes) / kMega, 'f', 0); }

QString upperList(const QStringList& extensions) { return extensions.join(QStringLiteral(", ")).toUpper(); }

// The part after the last dot, in lower case: "Plan.PDF" gives "pdf" and "a.tar.gz" gives "gz". A
// name without a dot is returned whole, so "README" is tested as "readme".
QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.mid(dot + 1)).toLower();
}

} // namespace

UploadDropzone::UploadDropzone(FilePicker& picker, Params params, QWidget* parent)
    : QFrame(parent)
    , m_picker(picker)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("upload_dropzone"));
    setCursor(Qt::PointingHandCursor);
    const QColor primary = AppTheme::colors().primary;
    // Its dashed blue edge and tint: the theme's rule for the drop zone.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setAlignment(Qt::AlignCenter);
    auto* icon = new QLabel(this);
    icon->setPixmap(MaterialIcons::icon(QStringLiteral("cloud_upload"), primary).pixmap(QSize(48, 48)));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* invite = new QLabel(QStringLiteral("Glissez-déposez vos documents ici"), this);
    setRole(invite, Role::strong);
    column->addWidget(invite, 0, Qt::AlignHCenter);
    column->addWidget(new QLabel(QStringLiteral("ou"), this), 0, Qt::AlignHCenter);
    auto* button
        = new QPushButton(MaterialIcons::icon(QStringLiteral("folder"), AppTheme::colors().onPrimary),
            QStringLiteral("Sélectionner des fichiers"), this);
    button->setObjectName(QStringLiteral("upload_dropzone_button"));
    connect(button, &QPushButton::clicked, this, &UploadDropzone::choose);
    column->addWidget(button, 0, Qt::AlignHCenter);
    auto* hintLabel = new QLabel(hint(m_params.allowedExtensions, m_params.maxBytes), this);
    hintLabel->setObjectName(QStringLiteral("upload_dropzone_hint"));
    AppTheme::applyTextStyle(hintLabel, TextStyle::subtitle);
    column->addWidget(hintLabel, 0, Qt::AlignHCenter);
}

QString UploadDropzone::hint(const QStringList& allowedExtensions, qint64 maxBytes)
{
    return upperList(allowedExtensions) + QStringLiteral(" (Max ") + megabytes(maxBytes)
        + QStringLiteral(" Mo par fichier)");
}

// Each file ends in exactly one list, in the order chosen. The format is tested first, so a file
// wrong on both counts gives one error. A file of exactly maxBytes is accepted. The allowed
// extensions must be in lower case and without a dot, since they are compared as they stand.
UploadDropzone::Checked UploadDropzone::check(
    const QList<PickedFile>& files, const QStringList& allowedExtensions, qint64 maxBytes)
{
    Checked checked;
    for (const PickedFile& file : files) {
        const QString extension = extensionOf(file.name);
        if (!allowedExtensions.contains(extension)) {
            // A single arg() call fills all three places together, so a "%2" inside a file name
            // stays as it is.
            checked.errors.append(QStringLiteral("Format non autorisé : \"%1\" (.%2). Formats acceptés : %3.")
                                      .arg(file.name, extension, upperList(allowedExtensions)));
        } else if (file.size() > maxBytes) {
            checked.errors.append(
                QStringLiteral("Fichier trop volumineux : \"%1\" dépasse la taille maximale de %2 Mo.")
                    .arg(file.name, megabytes(maxBytes)));
        } else {
            checked.accepted.append(file);
        }
    }
    return checked;
}

void UploadDropzone::choose()
{
    startTask(this, m_picker.pickFiles(this, true), [this](const QList<PickedFile>& files) {
        if (files.isEmpty())
            return;
        const Checked checked = check(files, m_params.allowedExtensions, m_params.maxBytes);
        // Refusals do not hold back the rest: with one bad file among three, onError runs once and
        // onFilesSelected then receives the other two. Either callback may be unset.
        if (m_params.onError) {
            for (const QString& error : checked.errors)
                m_params.onError(error);
        }
        if (!checked.accepted.isEmpty() && m_params.onFilesSelected)
            m_params.onFilesSelected(checked.accepted);
    });
}

void UploadDropzone::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // A press dragged out of the panel before release does nothing. The push button consumes its
    // own mouse events, so a click on it does not open the picker twice.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        choose();
}

} // namespace zantiro
