/*
 * Holds the document list of one project and reads it again after each write. setProject remembers
 * the id and starts reload, which takes the state from loading to data or failure. upload,
 * uploadNewVersion and updateMetadata share thenReload, while deleteItem repeats its steps because
 * it has no attachment to hand back. Coroutines that use the controller after a wait test a
 * QPointer first, and they keep the datasource alive through their own shared pointer copy.
 */
#include "features/real_estate/controllers/real_estate_project_documents_controller.h"

#include "common/attachments/attachment_remote_datasource.h"
#include "core/async/fire_and_forget.h"
#include "features/real_estate/controllers/real_estate_list_controller.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace zantiro {

RealEstateProjectDocumentsController::RealEstateProjectDocumentsController(
    std::shared_ptr<AttachmentRemoteDatasource> attachments)
    : StateNotifier(State::data({}))
    , m_attachments(std::move(attachments))
{
}

void RealEstateProjectDocumentsController::setProject(qint64 projectId)
{
    // An empty optional compares unequal to any number, so the first project gets through whatever
    // its id, 0 included.
    if (m_projectId == projectId)
        return;
    // Stored before the load starts, because reload takes the project from here.
    m_projectId = projectId;
    fireAndForget(reload());
}

QCoro::Task<> RealEstateProjectDocumentsController::reload()
{
    if (!m_projectId)
        co_return;
    const std::shared_ptr<AttachmentRemoteDatasource> attachments = m_attachments;
    // If project 2 is set while project 1 is still being read, this makes the first ticket old, so
    // project 1's documents cannot appear under project 2.
    const LatestAnswer::Ticket ticket = m_loads.take();
    QPointer<StateNotifierBase> self = this;
    setState(State::loading());
    std::optional<QList<Attachment>> documents;
    std::exception_ptr error;
    try {
        QCoro::Task<QList<Attachment>> pending = attachments->findByEntity(kEntityType, *m_projectId);
        documents = co_await pending;
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || !ticket.isLatest())
        co_return;
    // Without an error the await has filled the optional, so it is dereferenced only when it holds
    // a list.
    setState(error ? State::failure(error) : State::data(std::move(*documents)));
}

QCoro::Task<Attachment> RealEstateProjectDocumentsController::thenReload(QCoro::Task<Attachment> write)
{
    const std::shared_ptr<AttachmentRemoteDatasource> attachments = m_attachments;
    QPointer<StateNotifierBase> self = this;
    Attachment written = co_await write;
    // A refused write has already thrown out of the await above. A reload that fails only sets the
    // error state, so the written attachment is still returned.
    if (self) {
        QCoro::Task<> again = reload();
        co_await again;
    }
    co_return written;
}

QCoro::Task<Attachment> RealEstateProjectDocumentsController::upload(
    PickedFile file, std::optional<QString> category, IdempotencyKey key)
{
    // Thrown inside a coroutine, so the caller meets it when awaiting the task.
    if (!m_projectId)
        throw RealEstateNoProjectError();
    QCoro::Task<Attachment> pending = thenReload(m_attachments->upload(
        kEntityType, *m_projectId, std::move(file), std::move(category), std::move(key)));
    Attachment uploaded = co_await pending;
    co_return uploaded;
}

QCoro::Task<Attachment> RealEstateProjectDocumentsController::uploadNewVersion(
    qint64 attachmentId, PickedFile file, IdempotencyKey key)
{
    return thenReload(m_attachments->uploadNewVersion(attachmentId, std::move(file), std::move(key)));
}

QCoro::Task<Attachment> RealEstateProjectDocumentsController::updateMetadata(
    qint64 attachmentId, std::optional<QString> category, std::optional<QString> fileName, IdempotencyKey key)
{
    return thenReload(m_attachments->updateMetadata(
        attachmentId, std::move(category), std::move(fileName), std::move(key)));
}

QCoro::Task<> RealEstateProjectDocumentsController::deleteItem(qint64 attachmentId, IdempotencyKey key)
{
    const std::shared_ptr<AttachmentRemoteDatasource> attachments = m_attachments;
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<> pending = attachments->deleteAttachment(attachmentId, std::move(key));
    co_await pending;
    if (self) {
        QCoro::Task<> again = reload();
        co_await again;
    }
}

QCoro::Task<QList<Attachment>> RealEstateProjectDocumentsController::fetchVersions(qint64 attachmentId)
{
    return m_attachments->fetchVersions(attachmentId);
}

QCoro::Task<QList<Attachment>> RealEstateProjectDocumentsController::fetchDocuments()
{
    // This function has no co_await or co_return, so the exception leaves at the call itself and
    // not through a task as in upload.
    if (!m_projectId)
        throw RealEstateNoProjectError();
    return m_attachments->findByEntity(kEntityType, *m_projectId);
}

} // namespace zantiro
