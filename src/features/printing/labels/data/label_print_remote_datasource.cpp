/*
 * Posts the label request as JSON and asks for a PDF in raw bytes, with this source's own time
 * limits and a cap on the answer's size.
 */
#include "features/printing/labels/data/label_print_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/network/pdf_answer.h"
#include "features/printing/labels/data/label_endpoints.h"

namespace zantiro {

// The client is held by reference and has to outlive this object.
LabelPrintRemoteDatasource::LabelPrintRemoteDatasource(DioClient& client, LabelPrintTimeouts timeouts)
    : m_client(client)
    , m_timeouts(timeouts)
{
}

QCoro::Task<QByteArray> LabelPrintRemoteDatasource::generatePdf(LabelPrintRequestDto request)
{
    HttpOptions options;
    options.headers.set(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/pdf"));
    options.responseType = ResponseType::bytes;
    options.sendTimeout = m_timeouts.send;
    options.receiveTimeout = m_timeouts.receive;
    options.maxResponseBytes = kMaxPdfAnswerBytes;
    QCoro::Task<QByteArray> pending = m_client.postJson<QByteArray>(
        LabelEndpoints::labelsPdfUrl(), request.toJson(), {}, std::move(options));
    // The body goes through requirePdf before the caller gets it.
    co_return requirePdf(co_await pending);
}

} // namespace zantiro
