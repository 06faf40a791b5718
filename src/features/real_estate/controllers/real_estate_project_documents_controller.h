#pragma once

#include "common/attachments/attachment.h"
#include "core/async/widget_task.h"
#include "core/network/write_intent.h"
#include "core/platform/picked_file.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class AttachmentRemoteDatasource;

// The documents attached to one project at a time. An empty list until the first project; the
// project is never cleared. Every write reloads the list before it returns; a refused write
// reaches the caller as it is and reloads nothing. Only the latest load started lands.
class RealEstateProjectDocumentsController final : public StateNotifier<AsyncValue<QList<Attachment>>> {
public:
    using State = AsyncValue<QList<Attachment>>;

    // The attachment records' entity type of a project.
    static inline const QString kEntityType = QStringLiteral("REAL_ESTATE_PROJECT");

    explicit RealEstateProjectDocumentsController(std::shared_ptr<AttachmentRemoteDatasource> attachments);

    std::optional<qint64> projectId() const { return m_projectId; }

    // The same project again does nothing; another is listed without being waited for.
    void setProject(qint64 projectId);
    // Without a project, nothing; a failure is the error state. Never fails.
    QCoro::Task<> reload();

    // Fails at once, sending nothing, without a project.
    QCoro::Task<Attachment> upload(PickedFile file, std::optional<QString> category, IdempotencyKey key);
    QCoro::Task<Attachment> uploadNewVersion(qint64 attachmentId, PickedFile file, IdempotencyKey key);
    QCoro::Task<Attachment> updateMetadata(qint64 attachmentId, std::optional<QString> category,
        std::optional<QString> fileName, IdempotencyKey key);
    QCoro::Task<> deleteItem(qint64 attachmentId, IdempotencyKey key);
    // The state is not touched.
    QCoro::Task<QList<Attachment>> fetchVersions(qint64 attachmentId);
    // The project's documents as the server holds them now; the state is not touched.
    QCoro::Task<QList<Attachment>> fetchDocuments();

private:
    QCoro::Task<Attachment> thenReload(QCoro::Task<Attachment> write);

    const std::shared_ptr<AttachmentRemoteDatasource> m_attachments;
    std::optional<qint64> m_projectId;
    LatestAnswer m_loads;
};

} // namespace zantiro
