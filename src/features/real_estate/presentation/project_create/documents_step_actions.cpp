// The documents step's operations: uploads, new versions, the version history, renaming and
// deleting, each said in a message.
#include "features/real_estate/presentation/project_create/documents_step.h"

#include "common/widgets/attachments/open_attachment.h"
#include "common/widgets/attachments/upload_dropzone.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/network/delete_once.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/file_picker.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/project_create/category_picker_dialog.h"
#include "features/real_estate/presentation/project_create/characteristics_side_cards.h"
#include "features/real_estate/presentation/project_create/document_dialogs.h"
#include "features/real_estate/presentation/project_create/documents_step_parts.h"
#include "features/real_estate/presentation/project_create/project_create_colors.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/step_blocks.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace zantiro {

namespace {

using namespace project_create;

// Carries out what the user asks of a document, in coroutines that send writes through the
// controller, wait, then report in a message. The writes share a pattern: a target string names
// the write among the unconfirmed ones, one function sends it under a key, and another reads the
// stored documents to settle a write whose answer was lost. Step and controller may be destroyed
// during a wait, so QPointers to them are tested after it. Uploads and new versions recognise a
// file by name and size, through sameFile() and fileTarget().
bool sameFile(const Attachment& stored, const PickedFile& file)
{
    // A stored document without a size is matched on its name alone. For a picked "plan.pdf" of
    // 2048 bytes, a stored "plan.pdf" matches with size 2048 or none, but not with 2050.
    return stored.fileName == file.name && (!stored.fileSize || *stored.fileSize == file.bytes.size());
}

// What a file sent is known by: where it goes, its name and its size (the project sheet's quick
// action sends a new document under the same target).
QString fileTarget(const QString& place, const PickedFile& file)
{
    // The null characters keep the parts apart. Without them, name "a1" with size 2 and name "a"
    // with size 12 would both end in "a12" and pass for the same file.
    return place + QChar(0) + file.name + QChar(0) + QString::number(file.bytes.size());
}

} // namespace

// Asks for one category for the whole batch, then starts uploadAll(). The list is carried along as
// given, so the duplicate check uses what was displayed at picking time.
void DocumentsStep::handleFilesPicked(const QList<Attachment>& displayed, const QList<PickedFile>& files)
{
    if (files.isEmpty())
        return;
    // The answer comes after this function has returned, when the step may be gone. A nullopt
    // category means none was chosen, and nothing is sent.
    QPointer<DocumentsStep> self = this;
    CategoryPickerDialog::ask(
        this, int(files.size()), [self, displayed, files](std::optional<QString> category) {
            if (self && category)
                fireAndForget(self->uploadAll(displayed, files, *category));
        });
}

// Sends the files one after another, each waiting for the result of the one before. The parameters
// are taken by value because the coroutine outlives the caller's variables.
QCoro::Task<> DocumentsStep::uploadAll(QList<Attachment> displayed, QList<PickedFile> files, QString category)
{
    QPointer<DocumentsStep> self = this;
    for (const PickedFile& file : files) {
        if (!self)
            co_return;
        // Against the list as it stood: the files of one batch are not compared with each other.
        if (hasDocumentNamed(displayed, file.name)) {
            // A duplicate is reported and skipped; the files after it are still sent.
            SnackbarUtil::showError(this, duplicateMessage(file.name));
            continue;
        }
        // Tested for each file, as the controller can disappear while an earlier one is being
        // sent.
        if (!m_holder)
            co_return;
        QPointer<RealEstateProjectDocumentsController> holder = m_holder;
        // The ids displayed before sending. An older document with the same name and size is in
        // this set, so it cannot be mistaken for the one just sent.
        QSet<qint64> known;
        for (const Attachment& shown : std::as_const(displayed))
            known.insert(shown.id);
        // A lost answer: a document the list did not hold, of the same name and size, is this one.
        QCoro::Task<WriteResult<Attachment>> sending = writeOnce(
            m_container.read(unconfirmedWritesProvider)
                .take(fileTarget(
                    QStringLiteral("real-estate/projects/%1/documents/new").arg(m_projectId.value_or(0)),
                    file)),
            [holder, file, category](
                IdempotencyKey key) { return holder->upload(file, category, std::move(key)); },
            [holder, file, known]() -> QCoro::Task<bool> {
                // Without a controller nothing can be read, so the upload is left unconfirmed
                // rather than taken as done.
                if (!holder)
                    co_return false;
                QCoro::Task<QList<Attachment>> reading = holder->fetchDocuments();
                const QList<Attachment> stored = co_await reading;
                co_return std::ranges::any_of(
                    stored, [&](const Attachment& a) { return !known.contains(a.id) && sameFile(a, file); });
            });
        const WriteResult<Attachment> result = co_await sending;
        if (!self)
            co_return;
        // The upload was recognised in the stored list instead of by its own answer, so the
        // displayed list is read again to include it.
        if (result.status == WriteStatus::found && holder)
            fireAndForget(holder->reload());
        // One file refused does not stop the others.
        if (!result.isSaved())
            SnackbarUtil::showError(this, writeFailureWords(result));
    }
    if (self)
        SnackbarUtil::showSuccess(this, QStringLiteral("Documents ajoutés."));
}

// Turns the action's name into a call. Viewing and downloading share one path, and an unknown name
// does nothing. The coroutines are started without being awaited, so this returns before they
// finish.
void DocumentsStep::onDocumentAction(const QString& action, const Attachment& document)
{
    if (action == QStringLiteral("view") || action == QStringLiteral("download"))
        fireAndForget(openAttachment(this, m_container, document));
    else if (action == QStringLiteral("edit"))
        editDocumentMetadata(document);
    else if (action == QStringLiteral("version"))
        fireAndForget(uploadNewVersionFor(document));
    else if (action == QStringLiteral("history"))
        fireAndForget(showVersionHistory(document));
    else if (action == QStringLiteral("delete"))
        deleteDocument(document);
}

// Picks the file, checks it, asks if it seems not to belong to this document, then leaves the
// sending to sendNewVersion(). Nothing is sent before these checks are over.
QCoro::Task<> DocumentsStep::uploadNewVersionFor(Attachment document)
{
    QPointer<DocumentsStep> self = this;
    QList<PickedFile> picked;
    try {
        QCoro::Task<QList<PickedFile>> picking = m_picker->pickFiles(this, false);
        picked = co_await picking;
    } catch (...) {
        // The picker may fail after the step has been closed, and then there is nothing to show
        // the message over.
        if (self)
            SnackbarUtil::showError(this, failureWords(std::current_exception()));
        co_return;
    }
    // An empty list means no file was chosen, which ends the operation without a message.
    if (!self || picked.isEmpty())
        co_return;
    const PickedFile file = picked.first();
    if (const std::optional<QString> refusal = newVersionRefusal(file.name, file.size())) {
        SnackbarUtil::showError(this, *refusal);
        co_return;
    }
    // With a question to ask, the sending moves into the confirmation's callback, and declining
    // sends nothing.
    if (const std::optional<QString> question = versionMismatchQuestion(document.fileName, file.name)) {
        askConfirmation(this,
            { .title = QStringLiteral("Version incohérente"),
                .text = *question,
                .confirmLabel = QStringLiteral("Continuer"),
                .objectName = QStringLiteral("versionMismatch") },
            [self, document, file] {
                if (self)
                    fireAndForget(self->sendNewVersion(document, file));
            });
        // Ends here whatever the answer will be. Going on would send the file before the user has
        // replied, and again once they confirm.
        co_return;
    }
    co_await sendNewVersion(document, file);
}

QCoro::Task<> DocumentsStep::sendNewVersion(Attachment document, PickedFile file)
{
    if (!m_holder)
        co_return;
    QPointer<DocumentsStep> self = this;
    QPointer<RealEstateProjectDocumentsController> holder = m_holder;
    // Plain copies for the functions below: the version is the one displayed when the user acted,
    // and the confirmation compares against it.
    const qint64 id = document.id;
    const int version = document.version;
    // A lost answer: a version after the one shown, of the same name and size, is this one.
    QCoro::Task<WriteResult<Attachment>> sending = writeOnce(
        m_container.read(unconfirmedWritesProvider)
            .take(fileTarget(QStringLiteral("real-estate/documents/%1/version").arg(id), file)),
        [holder, id, file](IdempotencyKey key) { return holder->uploadNewVersion(id, file, std::move(key)); },
        [holder, id, version, file]() -> QCoro::Task<bool> {
            if (!holder)
                co_return false;
            QCoro::Task<QList<Attachment>> reading = holder->fetchVersions(id);
            const QList<Attachment> versions = co_await reading;
            // With version 3 displayed, a stored version 4 of the same name and size confirms the
            // write. Version 3 itself does not, even if the same file is sent again, since it was
            // there before.
            co_return std::ranges::any_of(
                versions, [&](const Attachment& a) { return a.version > version && sameFile(a, file); });
        });
    const WriteResult<Attachment> result = co_await sending;
    if (!self)
        co_return;
    // The version was found by reading, so the list is loaded again to show it.
    if (result.status == WriteStatus::found && holder)
        fireAndForget(holder->reload());
    if (!result.isSaved())
        SnackbarUtil::showError(this, writeFailureWords(result));
    else
        SnackbarUtil::showSuccess(this, QStringLiteral("Nouvelle version ajoutée."));
}

// Reads the versions afresh at each opening and passes them on in the order received.
QCoro::Task<> DocumentsStep::showVersionHistory(Attachment document)
{
    if (!m_holder)
        co_return;
    QPointer<DocumentsStep> self = this;
    QList<Attachment> versions;
    // Kept until after the handler, so that one check of self covers both success and failure
    // before anything is shown.
    std::exception_ptr failure;
    try {
        QCoro::Task<QList<Attachment>> fetching = m_holder->fetchVersions(document.id);
        versions = co_await fetching;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        SnackbarUtil::showError(this, failureWords(failure));
        co_return;
    }
    openDocumentVersionHistory(versions, this);
}

// Opens the dialog and returns at once; the saving starts from its accepted signal, so cancelling
// writes nothing.
void DocumentsStep::editDocumentMetadata(const Attachment& document)
{
    auto* dialog = new EditDocumentDialog(document, this, window());
    // The dialog deletes itself once closed. Its fields are therefore read in the accepted handler
    // and passed on as strings, and saveMetadata() never touches the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<DocumentsStep> self = this;
    connect(dialog, &QDialog::accepted, this, [self, dialog, document] {
        if (self)
            fireAndForget(self->saveMetadata(
                document, dialog->category->currentData().toString(), dialog->name->text().trimmed()));
    });
    dialog->open();
    dialog->name->setFocus();
}

// Expects the name already trimmed, since the confirmation below compares it exactly with the
// stored one.
QCoro::Task<> DocumentsStep::saveMetadata(Attachment document, QString category, QString name)
{
    if (!m_holder)
        co_return;
    QPointer<DocumentsStep> self = this;
    QPointer<RealEstateProjectDocumentsController> holder = m_holder;
    const qint64 id = document.id;
    // The whole name and category each time: a lost answer is settled by the project's list holding
    // the document so named; another one asked meanwhile settles the earlier one first.
    const auto write = [holder, id, category, name](WriteIntent intent) {
        return writeOnce(
            intent,
            [holder, id, category, name](IdempotencyKey key) -> QCoro::Task<Attachment> {
                // With the controller gone there is nothing to send through, so the write fails by
                // exception instead of using a null pointer.
                if (!holder)
                    throw std::runtime_error("Page fermée");
                return holder->updateMetadata(id, category, name, std::move(key));
            },
            [holder, id, category, name]() -> QCoro::Task<std::optional<Attachment>> {
                if (!holder)
                    co_return std::nullopt;
                QCoro::Task<QList<Attachment>> reading = holder->fetchDocuments();
                const QList<Attachment> listed = co_await reading;
                // Id, name and category must all match, so a rename applied with another category
                // does not count. A document stored without a category matches an empty choice.
                // The stored document is returned, not just a yes or no.
                for (const Attachment& stored : listed)
                    if (stored.id == id && stored.fileName == name
                        && stored.category.value_or(QString()) == category)
                        co_return stored;
                co_return std::nullopt;
            });
    };
    // The target holds the document's id but not the new name, so two renames of one document
    // share it and are settled in order.
    QCoro::Task<WriteResult<Attachment>> sending
        = writeAfterEarlier<Attachment>(m_container.read(unconfirmedWritesProvider),
            QStringLiteral("real-estate/documents/%1/rename").arg(id), write);
    const WriteResult<Attachment> result = co_await sending;
    // Anything but a plain save or refusal leaves doubt about the displayed list, so it is read
    // again. This comes before the check of self because the controller can outlive the step.
    if (result.status != WriteStatus::saved && result.status != WriteStatus::refused && holder)
        fireAndForget(holder->reload());
    if (!self)
        co_return;
    if (result.isSaved())
        SnackbarUtil::showSuccess(this, QStringLiteral("Document mis à jour."));
    else
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("La modification n'est pas confirmée")));
}

// Nothing is deleted before the user confirms. The callback holds its own copy of the document, as
// the reference may no longer be valid by then.
void DocumentsStep::deleteDocument(const Attachment& document)
{
    QPointer<DocumentsStep> self = this;
    askConfirmation(this,
        { .title = QStringLiteral("Confirmation"),
            .text = QStringLiteral("Supprimer le document \"%1\" ?").arg(document.fileName),
            .confirmLabel = QStringLiteral("Supprimer"),
            .objectName = QStringLiteral("deleteDocument"),
            .destructive = true },
        [self, document] {
            if (self)
                fireAndForget(self->sendDelete(document));
        });
}

// Works from the id alone, so a rename made meanwhile does not affect which document is deleted.
QCoro::Task<> DocumentsStep::sendDelete(Attachment document)
{
    if (!m_holder)
        co_return;
    QPointer<DocumentsStep> self = this;
    QPointer<RealEstateProjectDocumentsController> holder = m_holder;
    const qint64 id = document.id;
    // A lost answer: the document is gone when the project's list no longer holds it.
    QCoro::Task<WriteResult<void>> deleting = deleteOnce(
        m_container.read(unconfirmedWritesProvider)
            .take(QStringLiteral("real-estate/documents/%1/delete").arg(id)),
        [holder, id](IdempotencyKey key) -> QCoro::Task<> {
            if (!holder)
                throw std::runtime_error("Page fermée");
            return holder->deleteItem(id, std::move(key));
        },
        [holder, id]() -> QCoro::Task<bool> {
            // False here means the deletion is not confirmed. Answering true would report the
            // document as gone without having looked.
            if (!holder)
                co_return false;
            QCoro::Task<QList<Attachment>> reading = holder->fetchDocuments();
            const QList<Attachment> stored = co_await reading;
            // An empty list also confirms the deletion: none_of is true when there is nothing to
            // test.
            co_return std::none_of(
                stored.cbegin(), stored.cend(), [id](const Attachment& held) { return held.id == id; });
        });
    const WriteResult<void> result = co_await deleting;
    // The list is refreshed even if the step has been closed, since only the message below needs
    // the step.
    if (result.status == WriteStatus::found && holder)
        fireAndForget(holder->reload());
    // Only a failure is put into words here; a successful deletion shows no message.
    if (self && !result.isSaved())
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("La suppression n'est pas confirmée")));
}

} // namespace zantiro
