/*
 * Fetches a document over HTTP and lets through only bytes that begin as a PDF does. fetchPdf
 * hands what fetchPdfBytes received to requirePdf, which returns the bytes or throws. Both errors
 * built here carry status 200, since the request itself succeeded and only its content is
 * unusable.
 */
#include "core/network/pdf_answer.h"

#include "core/network/api_error.h"
#include "core/network/dio_client.h"

#include <utility>

namespace zantiro {

namespace {

ApiError emptyDocument()
{
    return ApiError(std::nullopt, std::nullopt, 200,
        QStringLiteral("Le document est vide : le serveur n'a envoyé aucune donnée. Réessayez plus tard."),
        QStringLiteral("EMPTY_DOCUMENT"), std::nullopt);
}

ApiError notAPdf()
{
    return ApiError(std::nullopt, std::nullopt, 200,
        QStringLiteral("Le serveur n'a pas envoyé un document PDF : rien n'a été enregistré ni imprimé. "
                       "Réessayez plus tard."),
        QStringLiteral("NOT_A_PDF"), std::nullopt);
}

} // namespace

bool isPdf(const QByteArray& bytes) { return bytes.startsWith("%PDF-"); }

QByteArray requirePdf(QByteArray bytes)
{
    // Tested first because isPdf is false for empty bytes too: the other order would report
    // NOT_A_PDF for an empty answer.
    if (bytes.isEmpty())
        throw emptyDocument();
    if (!isPdf(bytes))
        throw notAPdf();
    return bytes;
}

QCoro::Task<QByteArray> fetchPdfBytes(DioClient& client, QString path, HttpOptions options)
{
    // Only an unset limit takes the default; a caller's own value is kept, 0 (no limit) included.
    if (!options.maxResponseBytes)
        options.maxResponseBytes = kMaxPdfAnswerBytes;
    QCoro::Task<QByteArray> pending
        = client.getBytes(std::move(path), QStringLiteral("application/pdf"), {}, std::move(options));
    try {
        co_return co_await pending;
    } catch (const ApiError& error) {
        // getBytes refuses a 200 only for having no body.
        if (error.status() == 200)
            throw emptyDocument();
        throw;
    }
}

QCoro::Task<QByteArray> fetchPdf(DioClient& client, QString path, HttpOptions options)
{
    QCoro::Task<QByteArray> fetching = fetchPdfBytes(client, std::move(path), std::move(options));
    co_return requirePdf(co_await fetching);
}

} // namespace zantiro
