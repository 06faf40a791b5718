/*
 * Shows the versions of one attachment in a window-modal dialog, one line per version, each with a
 * button that hands that version to the caller's callback. The constructor builds everything once
 * from the given list, and versionLine() makes each line with its own copies of what its button
 * needs. Opening a version leaves the dialog open; the close button accepts it, which also deletes
 * it.
 */
#include "common/widgets/attachments/attachment_history_dialog.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

QWidget* versionLine(
    const Attachment& version, const std::function<void(const Attachment&)>& onOpen, QWidget* parent)
{
    auto* line = new QWidget(parent);
    // The id tells the lines apart; the widgets inside share their names from line to line, so
    // look them up within their line.
    line->setObjectName(QStringLiteral("attachment_version_%1").arg(version.id));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    auto* badge = new QLabel(QStringLiteral("v%1").arg(version.version), line);
    badge->setObjectName(QStringLiteral("attachment_version_badge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(32, 32);
    badge->setProperty("latest", version.latest);
    // Green for the version in force, grey for the older ones.
    setTone(badge, version.latest ? Tone::success : Tone::neutral);
    row->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new QLabel(version.fileName, line));
    auto* state = new QLabel(
        version.latest ? QStringLiteral("Version actuelle") : QStringLiteral("Version antérieure"), line);
    state->setObjectName(QStringLiteral("attachment_version_state"));
    AppTheme::applyTextStyle(state, TextStyle::subtitle);
    texts->addWidget(state);
    // The texts take the spare width, which keeps the open buttons aligned at the end of the
    // lines.
    row->addLayout(texts, 1);
    auto* open = new QToolButton(line);
    open->setObjectName(QStringLiteral("attachment_version_open"));
    open->setAutoRaise(true);
    open->setIcon(MaterialIcons::icon(QStringLiteral("open_in_new"), AppTheme::colors().primary));
    // Captured by value: both parameters are references that may be gone by the time of a click.
    // onOpen is called without a check, so it must hold a function.
    QObject::connect(open, &QToolButton::clicked, line, [onOpen, version] { onOpen(version); });
    row->addWidget(open);
    return line;
}

} // namespace

AttachmentHistoryDialog::AttachmentHistoryDialog(const QString& fileName, const QList<Attachment>& versions,
    std::function<void(const Attachment&)> onOpen, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("attachment_history_dialog"));
    setWindowTitle(QStringLiteral("Historique — ") + fileName);
    // The dialog deletes itself once closed, so it must be created with new, and a pointer kept to
    // it dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(windowTitle(), this);
    title->setObjectName(QStringLiteral("attachment_history_title"));
    setRole(title, Role::dialogTitle);
    title->setWordWrap(true); // a long file name goes on two lines within the dialog's width
    column->addWidget(title);
    // Lines follow the list's order, with no sorting here; an empty list leaves just the title and
    // the close button.
    for (const Attachment& version : versions)
        column->addWidget(versionLine(version, onOpen, this));
    auto* close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("attachment_history_close"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);
}

} // namespace zantiro
