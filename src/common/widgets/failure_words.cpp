#include "common/widgets/failure_words.h"

#include "common/widgets/snackbar_util.h"
#include "core/util/json_read.h"

namespace zantiro {

QString failureWords(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const JsonTypeError&) {
        return QStringLiteral("La réponse du serveur est illisible.");
    } catch (...) {
    }
    return SnackbarUtil::extractMessage(error);
}

} // namespace zantiro
