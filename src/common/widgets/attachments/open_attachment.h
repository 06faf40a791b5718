#pragma once

#include "common/attachments/attachment.h"
#include "core/state/providers.h"

#include <QCoroTask>
#include <QString>

#include <exception>

class QWidget;

namespace zantiro {

class AttachmentDocumentOpener;
class ProviderContainer;

// Default: IoAttachmentDocumentOpener over the system opener and the known temporary folder.
extern const Provider<AttachmentDocumentOpener*> attachmentDocumentOpenerProvider;

// Downloads the document and opens it with the system's application. Never fails: every failure
// ends in an error snackbar over `context`, shown only while `context` still exists.
QCoro::Task<> openAttachment(QWidget* context, ProviderContainer& container, Attachment attachment);

// The message shown for a failed opening.
QString openAttachmentErrorMessage(const std::exception_ptr& error);

} // namespace zantiro
