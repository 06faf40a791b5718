/*
 * Shows the documents of one server record and runs each change to them as a network task. The
 * first show or a refresh() fetches the list; the answer is filtered and turned into rows, whose
 * buttons start a new version, a deletion, the history or the opening. An upload goes from the
 * file choice through send(), which disables the upload buttons while the request runs, and a
 * saved one ends in a refresh. Uploads and deletions share the user's unconfirmed writes, keyed by
 * record and target, so a write whose outcome stayed unknown is taken up again under its earlier
 * intent.
 */
#include "common/widgets/attachments/attachments_section.h"

#include "common/attachments/attachment_providers.h"
#include "common/widgets/attachments/attachment_history_dialog.h"
#include "common/widgets/attachments/open_attachment.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/loading_words.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/delete_once.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/platform/file_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

namespace {

// Where an upload or a deletion left unknown waits in the user's unconfirmed writes, by the record
// and what it adds to: "attachments/REAL_ESTATE_PROJECT/41/new", ".../version:7", ".../delete:9".
QString attachmentTarget(const QString& entityType, qint64 entityId, const QString& target)
{
    return QStringLiteral("attachments/") + entityType + QLatin1Char('/') + QString::number(entityId)
        + QLatin1Char('/') + target;
}

const QString kEmpty = QStringLiteral("Aucune pièce jointe.");

// The PDF test comes first and matches anywhere in the type, the image test only at its start:
// "application/pdf" gives the PDF icon, "image/png" the image one. A missing type falls through to
// the plain file icon.
QString leadingIconName(const std::optional<QString>& contentType)
{
    if (contentType && contentType->contains(QLatin1String("pdf")))
        return QStringLiteral("picture_as_pdf");
    if (contentType && contentType->startsWith(QLatin1String("image/")))
        return QStringLiteral("image");
    return QStringLiteral("insert_drive_file");
}

QToolButton* rowButton(const QString& icon, const QString& tooltip, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIcon(MaterialIcons::icon(icon, AppTheme::colors().menuMuted));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tooltip);
    return button;
}

} // namespace

// Nothing is requested here: the widgets are made and the load waits for the first show. The
// params are moved into m_params, so the body reads the member and no longer the argument.
AttachmentsSection::AttachmentsSection(ProviderContainer& container, Params params, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_source(container.read(attachmentRemoteDatasourceProvider))
    , m_picker(container.read(filePickerProvider))
    , m_uploads(container.read(unconfirmedWritesProvider))
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("attachments_section"));
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);

    m_add = new QPushButton(MaterialIcons::icon(QStringLiteral("attach_file"), AppTheme::colors().primary),
        m_params.addLabel, this);
    m_add->setObjectName(QStringLiteral("attachments_add"));
    m_add->setFlat(true);
    connect(m_add, &QPushButton::clicked, this, &AttachmentsSection::addDocument);
    m_progress = new CircularProgressIndicator(this);
    m_progress->setObjectName(QStringLiteral("attachments_busy"));
    m_progress->setDiameter(16);
    m_progress->setStrokeWidth(2);
    m_progress->hide();
    m_status = new QLabel(kLoadingWords, this);
    m_status->setObjectName(QStringLiteral("attachments_status"));

    // Both forms place m_add, m_progress and m_status, so these must exist before either build
    // runs. The rows box is added afterwards, which puts it below the header in both.
    if (isCompact())
        buildCompact(column);
    else
        buildCard(column);

    m_rowsBox = new QWidget(this);
    m_rows = new QVBoxLayout(m_rowsBox);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    column->addWidget(m_rowsBox);
    m_rowsBox->hide();
}

AttachmentsSection::~AttachmentsSection() = default;

void AttachmentsSection::buildCard(QVBoxLayout* column)
{
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(m_params.title, this);
    title->setObjectName(QStringLiteral("attachments_title"));
    setRole(title, Role::strong);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_progress);
    header->addWidget(m_add);
    column->addLayout(header);
    column->addWidget(m_status);
}

// Called only with a header action, which it dereferences. The shared widgets were made as
// children of the section, so each is moved under `line`, the widget whose layout places it. The
// caller's header action goes there too and is from then on destroyed with the section.
void AttachmentsSection::buildCompact(QVBoxLayout* column)
{
    auto* line = new QWidget(this);
    auto* flow = new FlowLayout(line, 8);
    auto* title = new QLabel(m_params.title, line);
    title->setObjectName(QStringLiteral("attachments_title"));
    setRole(title, Role::strong);
    flow->addWidget(title);
    m_status->setParent(line);
    flow->addWidget(m_status);
    m_params.headerAction->setParent(line);
    flow->addWidget(m_params.headerAction);
    m_progress->setParent(line);
    flow->addWidget(m_progress);
    m_add->setParent(line);
    flow->addWidget(m_add);
    column->addWidget(line);
}

// French takes the plural from two on, so 0 gives "0 pièce jointe" and 2 gives "2 pièces jointes".
// The second arg() fills both %2 marks at once.
QString AttachmentsSection::countLabel(qsizetype count)
{
    const QString s = count > 1 ? QStringLiteral("s") : QString();
    return QStringLiteral("%1 pièce%2 jointe%2").arg(count).arg(s);
}

// A widget can be shown many times, but only the first show loads. refresh() sets the same flag,
// so a section refreshed before it was ever visible does not load a second time when it appears.
void AttachmentsSection::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (!m_started) {
        m_started = true;
        refresh();
    }
}

// The rows and m_shown are emptied before the request, so after a failure the section shows only
// the error text. m_known is left alone: until a new answer arrives it still holds the ids of the
// last list received.
void AttachmentsSection::refresh()
{
    m_started = true;
    m_shown.clear();
    clearRows();
    showStatus(kLoadingWords);
    m_load.start(
        this, m_source->findByEntity(m_params.entityType, m_params.entityId),
        [this](QList<Attachment> attachments) { showLoaded(std::move(attachments)); },
        [this](const std::exception_ptr& error) {
            showStatus(QStringLiteral("Erreur : ") + failureWords(error));
        });
}

void AttachmentsSection::showStatus(const QString& text)
{
    m_status->setText(text);
    m_status->show();
}

void AttachmentsSection::showLoaded(QList<Attachment> attachments)
{
    // The ids are collected before the filter removes anything. A document the filter hides
    // therefore still counts as known, and addDocument() cannot mistake it for an upload that has
    // just arrived.
    m_known.clear();
    for (const Attachment& attachment : std::as_const(attachments))
        m_known.insert(attachment.id);
    if (m_params.filter)
        attachments.removeIf([this](const Attachment& a) { return !m_params.filter(a); });
    m_shown = std::move(attachments);
    clearRows();
    // An empty result, whether the server sent none or the filter removed them all, leaves the
    // rows box hidden and ends without rowsShown().
    if (m_shown.isEmpty()) {
        showStatus(kEmpty);
        return;
    }
    for (const Attachment& attachment : std::as_const(m_shown))
        m_rows->addWidget(rowFor(attachment));
    m_rowsBox->show();
    // The compact form keeps its status label for the count, while the card form needs it only for
    // loading, empty and error texts and hides it once rows are there.
    if (isCompact())
        showStatus(countLabel(m_shown.size()));
    else
        m_status->hide();
    emit rowsShown();
}

// The button list is emptied first because its pointers die with the rows, and setBusy() would
// otherwise reach deleted buttons. The rows are deleted at once, so this must not be called
// directly from a signal of a button inside one of them.
void AttachmentsSection::clearRows()
{
    m_versionButtons.clear();
    // takeAt() hands over the layout item but not its widget, so both are deleted, the widget
    // first because it is reached through the item.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rowsBox->hide();
}

// Each handler captures its own copy of the attachment: the reference passed in points into
// m_shown, which the next refresh() empties. A tap on the row opens the document, while the
// buttons carry the other actions.
QWidget* AttachmentsSection::rowFor(const Attachment& attachment)
{
    auto* row = new TapArea([this, attachment] { open(attachment); }, m_rowsBox);
    row->setObjectName(QStringLiteral("attachment_row_%1").arg(attachment.id));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 4, 4, 4);
    auto* icon = new QLabel(row);
    icon->setPixmap(MaterialIcons::icon(leadingIconName(attachment.contentType), AppTheme::colors().primary)
                        .pixmap(QSize(24, 24)));
    line->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleLine = new QHBoxLayout;
    auto* name = new QLabel(row);
    name->setObjectName(QStringLiteral("attachment_name"));
    // The name is cut once, at 320 pixels in the label's font, and does not follow later resizing;
    // the tooltip gives it whole.
    name->setText(name->fontMetrics().elidedText(attachment.fileName, Qt::ElideRight, 320));
    name->setToolTip(attachment.fileName);
    titleLine->addWidget(name);
    if (attachment.version > 1) {
        auto* tag = new QLabel(QStringLiteral("v%1").arg(attachment.version), row);
        tag->setObjectName(QStringLiteral("attachment_version_tag"));
        titleLine->addWidget(tag);
    }
    titleLine->addStretch(1);
    texts->addLayout(titleLine);
    const QString size = attachment.sizeLabel();
    if (!size.isEmpty()) {
        auto* sizeLabel = new QLabel(size, row);
        sizeLabel->setObjectName(QStringLiteral("attachment_size"));
        AppTheme::applyTextStyle(sizeLabel, TextStyle::subtitle);
        texts->addWidget(sizeLabel);
    }
    line->addLayout(texts, 1);

    // A first version has no earlier ones to list, so the history button, like the tag above,
    // appears from version 2 on: version 3 gets "v3" and the button.
    if (attachment.version > 1) {
        QToolButton* history = rowButton(
            QStringLiteral("history"), QStringLiteral("Historique des versions"), "attachment_history", row);
        connect(history, &QToolButton::clicked, this, [this, attachment] { showHistory(attachment); });
        line->addWidget(history);
    }
    QToolButton* version = rowButton(QStringLiteral("upload_file"),
        QStringLiteral("Envoyer une nouvelle version"), "attachment_new_version", row);
    // Rows can be made in the middle of an upload, for example when a deletion ends and refreshes
    // the list. setBusy() only reached the buttons that existed when it ran, so a new one takes
    // the current state here.
    version->setEnabled(!m_busy);
    connect(version, &QToolButton::clicked, this, [this, attachment] { addVersion(attachment); });
    m_versionButtons.append(version);
    line->addWidget(version);
    QToolButton* remove
        = rowButton(QStringLiteral("delete"), QStringLiteral("Supprimer"), "attachment_delete", row);
    connect(remove, &QToolButton::clicked, this, [this, attachment] { confirmDelete(attachment); });
    line->addWidget(remove);
    return row;
}

// The one place where m_busy changes, which keeps the flag, the add button, the progress ring and
// the rows' version buttons in step. The add button loses its icon while the ring is shown.
void AttachmentsSection::setBusy(bool busy)
{
    m_busy = busy;
    m_add->setEnabled(!busy);
    m_add->setIcon(
        busy ? QIcon() : MaterialIcons::icon(QStringLiteral("attach_file"), AppTheme::colors().primary));
    m_progress->setVisible(busy);
    for (QToolButton* button : std::as_const(m_versionButtons))
        button->setEnabled(!busy);
}

namespace {

// A cheap first test before any download. Where the server gives no size, the name alone decides,
// and holdsContent() settles the rest by comparing the bytes.
bool sameFile(const Attachment& stored, const PickedFile& file)
{
    return stored.fileName == file.name && (!stored.fileSize || *stored.fileSize == file.bytes.size());
}

// Among the candidates of the file's name and size, one whose content is the file's bytes: a twin
// of the same name differing only in its content is not this upload.
QCoro::Task<bool> holdsContent(
    std::shared_ptr<AttachmentRemoteDatasource> source, QList<Attachment> candidates, PickedFile file)
{
    // The candidates are downloaded one at a time, stopping at the first match; with none the
    // answer is false without any request. The source, list and file are taken by value, so they
    // live in the coroutine frame while it is suspended.
    for (const Attachment& candidate : std::as_const(candidates)) {
        QCoro::Task<QByteArray> reading = source->downloadContent(candidate.id, candidate.contentType);
        if (co_await reading == file.bytes)
            co_return true;
    }
    co_return false;
}

QString quoted(const QString& name) { return QStringLiteral("« %1 »").arg(name); }

} // namespace

void AttachmentsSection::addDocument()
{
    const QString type = m_params.entityType;
    const qint64 id = m_params.entityId;
    // The ids known when the button is clicked, copied because m_known changes with each list
    // received. With {4, 5} known and {4, 5, 9} listed after a lost answer, only 9 can be this
    // upload.
    const QSet<qint64> known = m_known;
    uploadPicked({
        .target = QStringLiteral("new"),
        .send =
            [source = m_source, type, id](PickedFile file, IdempotencyKey key) {
                return source->upload(type, id, std::move(file), std::nullopt, std::move(key));
            },
        // A document the list did not hold before, of that name, size, content and no category.
        .held = [source = m_source, type, id, known](PickedFile file) -> QCoro::Task<bool> {
            // A coroutine lambda keeps its captures in the lambda object and not in the coroutine
            // frame. `known` is read after the wait, so the function object must outlive the task
            // it returned.
            QCoro::Task<QList<Attachment>> reading = source->findByEntity(type, id);
            QList<Attachment> stored = co_await reading;
            stored.removeIf([&](const Attachment& a) {
                return known.contains(a.id) || !sameFile(a, file) || a.category.has_value();
            });
            QCoro::Task<bool> comparing = holdsContent(source, std::move(stored), file);
            co_return co_await comparing;
        },
        .successMessage = QStringLiteral("Pièce jointe ajoutée."),
        .question =
            [](const QString& stored, const QString& chosen) {
                // Both names go into a single arg() call, so a name that itself contains "%2" is
                // not taken for a place to fill.
                return QStringLiteral("Le document %1 est enregistré. Ajouter aussi %2 ?")
                    .arg(quoted(stored), quoted(chosen));
            },
    });
}

// The id and version are copied out now, since the callbacks run long after the click, when the
// row and its attachment may be gone. Neither callback touches the section itself.
void AttachmentsSection::addVersion(const Attachment& attachment)
{
    const qint64 id = attachment.id;
    const int version = attachment.version;
    uploadPicked({
        .target = QStringLiteral("version:%1").arg(id),
        .send
        = [source = m_source, id](PickedFile file,
              IdempotencyKey key) { return source->uploadNewVersion(id, std::move(file), std::move(key)); },
        // A version after the one shown, of that name, size and content.
        .held = [source = m_source, id, version](PickedFile file) -> QCoro::Task<bool> {
            QCoro::Task<QList<Attachment>> reading = source->fetchVersions(id);
            QList<Attachment> versions = co_await reading;
            // With version 2 shown, 1 and 2 are dropped even if they carry the same file, and a
            // stored version 3 stays when its name and size match. Sending a file identical to the
            // current version is thus not taken for already done.
            versions.removeIf(
                [&](const Attachment& a) { return a.version <= version || !sameFile(a, file); });
            QCoro::Task<bool> comparing = holdsContent(source, std::move(versions), file);
            co_return co_await comparing;
        },
        .successMessage = QStringLiteral("Nouvelle version ajoutée."),
        .question =
            [](const QString& stored, const QString& chosen) {
                return QStringLiteral("La nouvelle version %1 est enregistrée. Envoyer aussi %2 ?")
                    .arg(quoted(stored), quoted(chosen));
            },
    });
}

void AttachmentsSection::uploadPicked(Upload upload)
{
    // Tested here so that no picker opens during an upload, and again once a file is chosen, since
    // another upload may have started while the picker was open. A cancelled choice gives an empty
    // list and leaves a waiting write untouched.
    if (m_busy)
        return;
    startTask(
        this, m_picker->pickFiles(this, false), [this, upload = std::move(upload)](QList<PickedFile> files) {
            if (files.isEmpty() || m_busy)
                return;
            startTask(this, send(upload, files.first()), [] {});
        });
}

// Settles one upload from start to end. The upload and file are taken by value because the
// coroutine outlasts the callback that started it.
QCoro::Task<> AttachmentsSection::send(Upload upload, PickedFile file)
{
    // The section can be destroyed while the request runs. `self` tells this after each wait, and
    // the copy of the unconfirmed writes lets the outcome be recorded even then.
    QPointer<AttachmentsSection> self = this;
    UnconfirmedWrites uploads = m_uploads;
    const QString slot = attachmentTarget(m_params.entityType, m_params.entityId, upload.target);
    // Read before the write, as the slot may be emptied or given the new file further down. The
    // earlier name is still needed there for the question and the error text.
    const std::optional<PickedFile> earlier = uploads.first<PickedFile>(slot);
    const WriteIntent intent = uploads.take(slot);
    setBusy(true);
    // The first callback sends the file under the key it is given, the second asks the server
    // whether it already holds that file. Each owns a copy of the file, so one does not depend on
    // the other having run.
    QCoro::Task<WriteResult<Attachment>> sending = writeOnce(
        intent, [send = upload.send, file](IdempotencyKey key) { return send(file, std::move(key)); },
        [held = upload.held, file]() { return held(file); });
    const WriteResult<Attachment> result = co_await sending;
    // Settled in place of this file, the earlier one stays with its intent while still unknown;
    // else the file the intent's request went with.
    if (!intent.isPending())
        uploads.forget(slot);
    else if (!result.earlier || !earlier)
        uploads.replace(slot, file);
    // The slot was brought up to date above, before this test, so closing the page during an
    // upload does not lose its outcome. From here on members and widgets are used, which needs the
    // section alive.
    if (!self)
        co_return;
    // The busy state ends before the outcome is handled, since refresh() builds rows that read it.
    // A second pass through send() sets it again.
    setBusy(false);
    if (result.isSaved()) {
        SnackbarUtil::showSuccess(this, upload.successMessage);
        refresh();
        co_return;
    }
    if (result.earlierIsSaved()) {
        // The first file is on the server, this one is not: shown, then asked about.
        refresh();
        const QString stored = earlier ? earlier->name : file.name;
        QCoro::Task<bool> asking = askSecondWrite(this, upload.question(stored, file.name));
        // The wait comes first and the test of `self` after it, because the section may vanish
        // while the question is open. A refusal ends here: the earlier file is stored and the one
        // just chosen is not sent.
        if (!co_await asking || !self)
            co_return;
        QCoro::Task<> again = send(std::move(upload), std::move(file));
        co_await again;
        co_return;
    }
    // When the write still in doubt is the earlier file's, the message names that file, which
    // differs from the one the user has just picked.
    if (result.status == WriteStatus::unknown) {
        // Unconfirmed, the rows stay as they were, so that the retry is asked on the same
        // document under the same key.
        SnackbarUtil::showError(this,
            result.earlier && earlier ? writeFailureWords(
                result, QStringLiteral("L'envoi de %1 n'est pas confirmé").arg(quoted(earlier->name)))
                                      : writeFailureWords(result));
        co_return;
    }
    // Only a failure with a definite outcome gets here. The list is read again for alreadyDone
    // alone; after other failures the rows remain as they are.
    SnackbarUtil::showException(this, result.failure);
    if (result.status == WriteStatus::alreadyDone)
        refresh();
}

void AttachmentsSection::confirmDelete(const Attachment& attachment)
{
    const qint64 id = attachment.id;
    askConfirmation(this,
        { .title = QStringLiteral("Confirmation"),
            .text = QStringLiteral("Supprimer \"%1\" ?").arg(attachment.fileName),
            .confirmLabel = QStringLiteral("Supprimer"),
            .objectName = QStringLiteral("attachment_delete_dialog"),
            .destructive = true },
        [this, id] {
            // A lost answer is settled by the list read again; unsettled, the row stays for the
            // retry, whose 404 is then this delete's own, from this panel or the next one opened.
            UnconfirmedWrites pending = m_uploads;
            const QString slot = attachmentTarget(
                m_params.entityType, m_params.entityId, QStringLiteral("delete:%1").arg(id));
            const WriteIntent intent = pending.take(slot);
            // The callbacks below hold these copies and not the section, so they do not need it to
            // be alive while the deletion is in progress.
            const std::shared_ptr<AttachmentRemoteDatasource> source = m_source;
            const QString type = m_params.entityType;
            const qint64 entity = m_params.entityId;
            startTask(this,
                deleteOnce(
                    intent,
                    [source, id](IdempotencyKey key) { return source->deleteAttachment(id, std::move(key)); },
                    [source, type, entity, id]() -> QCoro::Task<bool> {
                        QCoro::Task<QList<Attachment>> reading = source->findByEntity(type, entity);
                        const QList<Attachment> listed = co_await reading;
                        // True means the deletion took effect: with id 9 deleted, a list of {4, 5}
                        // confirms it and {4, 5, 9} does not. An empty list confirms it too.
                        co_return std::none_of(
                            listed.cbegin(), listed.cend(), [id](const Attachment& a) { return a.id == id; });
                    }),
                [this, pending, slot, intent](const WriteResult<void>& result) mutable {
                    // The slot is released as soon as the intent is settled, whether the deletion
                    // succeeded or failed, and kept only while the outcome is in doubt.
                    if (!intent.isPending())
                        pending.forget(slot);
                    if (result.status == WriteStatus::unknown)
                        SnackbarUtil::showError(this,
                            writeFailureWords(result, QStringLiteral("La suppression n'est pas confirmée")));
                    else if (!result.isSaved())
                        SnackbarUtil::showException(this, result.failure);
                    // A definite failure refreshes as well as a success, so the rows show what the
                    // server holds after the attempt.
                    if (result.status != WriteStatus::unknown)
                        refresh();
                });
        });
}

void AttachmentsSection::showHistory(const Attachment& attachment)
{
    // Copied for the callback, which runs when the versions arrive and may outlive the attachment
    // passed in.
    const QString fileName = attachment.fileName;
    startTask(
        this, m_source->fetchVersions(attachment.id),
        [this, fileName](QList<Attachment> versions) {
            auto* dialog = new AttachmentHistoryDialog(
                fileName, versions, [this](const Attachment& version) { open(version); }, window());
            dialog->open();
        },
        [this](const std::exception_ptr& error) { SnackbarUtil::showException(this, error); });
}

// Nothing waits for the result and no error handler is needed, as openAttachment() reports its own
// failures.
void AttachmentsSection::open(const Attachment& attachment)
{
    fireAndForget(openAttachment(this, m_container, attachment));
}

} // namespace zantiro
