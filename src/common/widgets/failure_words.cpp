#include "common/widgets/failure_words.h"

#include "common/widgets/snackbar_util.h"
#include "core/network/dio_client.h"
#include "core/network/transport_error.h"
#include "core/util/json_read.h"

namespace zantiro {

QString failureWords(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const JsonTypeError&) {
        return QStringLiteral("La réponse du serveur est illisible.");
    } catch (const TransportError& failure) {
        // An upload's failure on the raw pipeline: the server's detail, or the failure in words.
        return DioClient::_toApiError(nullptr, &failure).toUserMessage();
    } catch (...) {
    }
    return SnackbarUtil::extractMessage(error);
}

} // namespace zantiro
