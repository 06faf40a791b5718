/*
 * Remembers, per slot, the upload still awaiting confirmation. A sender takes the intent from
 * intentFor, tries the upload, then reports back through settle, which decides whether the slot
 * keeps its entry.
 */
#include "common/attachments/attachment_uploads.h"

namespace zantiro {

QString AttachmentUploads::slotOf(const QString& entityType, qint64 entityId, const QString& target)
{
    return entityType + QLatin1Char('/') + QString::number(entityId) + QLatin1Char('/') + target;
}

WriteIntent AttachmentUploads::intentFor(const QString& slot) const
{
    const auto it = m_pending.constFind(slot);
    return it == m_pending.constEnd() ? WriteIntent() : it->intent;
}

std::optional<PickedFile> AttachmentUploads::pendingFile(const QString& slot) const
{
    const auto it = m_pending.constFind(slot);
    return it == m_pending.constEnd() ? std::nullopt : std::optional<PickedFile>(it->file);
}

void AttachmentUploads::settle(const QString& slot, const WriteIntent& intent, const PickedFile& file)
{
    if (!intent.isPending()) {
        m_pending.remove(slot);
        return;
    }
    // Inserting replaces an entry already under that slot, so a slot holds one intent at most,
    // paired with the file of the latest unconfirmed attempt.
    m_pending.insert(slot, Pending { intent, file });
}

const Provider<std::shared_ptr<AttachmentUploads>> attachmentUploadsProvider(
    userScoped, [](Ref&) { return std::make_shared<AttachmentUploads>(); });

} // namespace zantiro
