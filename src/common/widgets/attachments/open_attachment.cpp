/*
 * Fetches a document's bytes, hands them with the file name to the opener, and turns a failure of
 * either step into one message for the user. The download must finish before the opening starts,
 * and the widget is touched only at the end, if it still exists.
 */
#include "common/widgets/attachments/open_attachment.h"

#include "common/attachments/attachment_document_opener.h"
#include "common/attachments/attachment_providers.h"
#include "common/attachments/attachment_remote_datasource.h"
#include "common/widgets/snackbar_util.h"
#include "core/network/api_error.h"
#include "core/platform/known_folders.h"
#include "core/platform/owned_by_container.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/ui/platform/desktop_platform_providers.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace zantiro {

const Provider<AttachmentDocumentOpener*> attachmentDocumentOpenerProvider(
    [](Ref& ref) -> AttachmentDocumentOpener* {
        // The folder service is looked up now, but temporary() is called only when the opener asks
        // for the folder.
        KnownFolders* folders = ref.read(knownFoldersProvider);
        return ownedByContainer<IoAttachmentDocumentOpener>(
            ref, *ref.read(systemOpenerProvider), [folders] { return folders->temporary(); });
    });

QString openAttachmentErrorMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AttachmentOpenException& opening) {
        return opening.message();
    } catch (const ApiError& api) {
        // An error without a status counts as 0 and, like a 500, takes the default branch to the
        // general message after the try block.
        switch (api.status().value_or(0)) {
        case 401:
            return QStringLiteral("Votre session a expiré. Reconnectez-vous pour consulter le document.");
        case 403:
            return QStringLiteral("Vous n’avez pas l’autorisation de consulter ce document.");
        case 404:
            return QStringLiteral("Cette pièce jointe est introuvable ou a été supprimée.");
        default:
            break;
        }
    } catch (const std::exception&) {
    }
    return QStringLiteral("Le téléchargement du document a échoué. Veuillez réessayer.");
}

QCoro::Task<> openAttachment(QWidget* context, ProviderContainer& container, Attachment attachment)
{
    const QPointer<QWidget> page(context);
    const std::shared_ptr<AttachmentRemoteDatasource> source
        = container.read(attachmentRemoteDatasourceProvider);
    // Both services are read before the first wait, so the container reference is not used once
    // the coroutine has been suspended.
    AttachmentDocumentOpener* opener = container.read(attachmentDocumentOpenerProvider);
    std::exception_ptr failure;
    try {
        QCoro::Task<QByteArray> download = source->downloadContent(attachment.id, attachment.contentType);
        QByteArray bytes = co_await download;
        QCoro::Task<> opening = opener->open(std::move(bytes), attachment.fileName);
        co_await opening;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // `page` becomes null if the widget was destroyed during the download, and the failure then
    // goes unshown.
    if (failure && page)
        SnackbarUtil::showError(page, openAttachmentErrorMessage(failure));
}

} // namespace zantiro
