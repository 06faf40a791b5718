/*
 * Builds the attachment datasource over the client read from dioClientProvider; the datasource
 * keeps a reference, so that client must outlive it.
 */
#include "common/attachments/attachment_providers.h"

#include "common/attachments/attachment_remote_datasource.h"
#include "core/network/dio_client_provider.h"

namespace zantiro {

const Provider<std::shared_ptr<AttachmentRemoteDatasource>> attachmentRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<AttachmentRemoteDatasource>(*ref.read(dioClientProvider)); });

} // namespace zantiro
