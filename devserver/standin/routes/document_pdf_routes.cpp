/*
 * Serves quotations and sales as PDF files. A handler takes the id from the path, looks the
 * document up in its book for the request's tenant, has it laid out as a PrintedDocument and
 * passes that to pdfOf, which writes the bytes. A failed look-up ends in a 404 with a code for the
 * kind of document.
 */
#include "standin/routes/routes.h"

#include "standin/books/quotation_book.h"
#include "standin/books/sales_book.h"
#include "standin/pdf/document_pdf_writer.h"
#include "standin/pdf/printed_documents.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace zantiro::standin {

namespace {

const QByteArray kPdf = QByteArrayLiteral("application/pdf");

Answer documentNotFound(const HttpRequest& request, const QString& detail, const QString& code)
{
    return Answer::problem(404, QStringLiteral("Not Found"), detail, code, request.rawPath);
}

// Fonts need a QGuiApplication: a suite running on a QCoreApplication gets a clear refusal.
Answer pdfOf(const PrintedDocument& document)
{
    // The cast also fails when there is no application object at all, since it gives null for a
    // null pointer.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Answer::problem(500, QStringLiteral("Internal Server Error"),
            QStringLiteral("The stand-in writes PDFs only inside a QGuiApplication."));
    return Answer::raw(200, writeDocumentPdf(document), kPdf);
}

Answer quotationPdf(StandinServer& server, const HttpRequest& request)
{
    const std::optional<qint64> id = pathId(request);
    // A path id that cannot be read skips the look-up and ends in the same 404 as an unknown
    // quotation.
    const std::optional<QJsonObject> quotation
        = id ? server.book<QuotationBook>().find(tenantOf(request), *id) : std::nullopt;
    if (!quotation)
        return documentNotFound(request, QStringLiteral("Devis introuvable."), QStringLiteral("NOT_FOUND"));
    return pdfOf(printedQuotation(*quotation));
}

// The print service's PDF and the sales service's A4 invoice are the same layout of the document.
Answer salePdf(StandinServer& server, const HttpRequest& request)
{
    const std::optional<qint64> id = pathId(request);
    const std::optional<QJsonObject> sale
        = id ? server.book<SalesBook>().find(tenantOf(request), *id) : std::nullopt;
    if (!sale)
        return documentNotFound(
            request, QStringLiteral("Document de vente introuvable."), QStringLiteral("SALE_NOT_FOUND"));
    return pdfOf(printedSale(*sale));
}

} // namespace

// Both sales paths share salePdf, so they give the same answer for the same document. The handlers
// hold the server by reference, so it must outlive them.
void registerDocumentPdfRoutes(StandinServer& server)
{
    server.route("GET", QStringLiteral("/api/print/quotations/{id}/pdf"),
        [&server](const HttpRequest& request) { return quotationPdf(server, request); });
    server.route("GET", QStringLiteral("/api/print/sales/{id}/pdf"),
        [&server](const HttpRequest& request) { return salePdf(server, request); });
    server.route("GET", QStringLiteral("/api/sales/{id}/invoice.pdf"),
        [&server](const HttpRequest& request) { return salePdf(server, request); });
}

} // namespace zantiro::standin
