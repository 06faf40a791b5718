#pragma once

#include "core/network/write_intent.h"
#include "core/platform/picked_file.h"
#include "core/state/providers.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

// The uploads of documents whose outcome is unknown, each with its intent and the file it went
// with, by the record and what it adds to (a new document, a new version of one). They outlive the
// panel that sent them: opened again, it retries under the same key with the same bytes, and a
// file chosen since settles the first one before it goes.
class AttachmentUploads {
public:
    // "REAL_ESTATE_PROJECT/41/new", "REAL_ESTATE_PROJECT/41/version:7".
    static QString slotOf(const QString& entityType, qint64 entityId, const QString& target);

    // The intent left unconfirmed in that slot, else a new one.
    WriteIntent intentFor(const QString& slot) const;
    // The file the unconfirmed intent of that slot went with.
    std::optional<PickedFile> pendingFile(const QString& slot) const;
    // After an attempt: the intent kept with the file its unconfirmed request went with, else let go.
    void settle(const QString& slot, const WriteIntent& intent, const PickedFile& file);

private:
    struct Pending {
        WriteIntent intent;
        PickedFile file;
    };
    QHash<QString, Pending> m_pending;
};

// One per signed-in user: the next user, perhaps of another company, starts with none.
extern const Provider<std::shared_ptr<AttachmentUploads>> attachmentUploadsProvider;

} // namespace zantiro
