#include "core/ui/platform/pdf_print_service.h"

#include "core/network/completion.h"
#include "core/ui/platform/pdf_bytes_document.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace zantiro {

namespace {

// Sharp enough for text on paper, small enough to hold one A4 page in memory (about 35 MB).
constexpr int kMaxRenderDpi = 300;

void drawPage(QPdfDocument& document, int page, QPrinter& printer, QPainter& painter)
{
    const QSizeF points = document.pagePointSize(page);
    if (points.isEmpty())
        return;
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSizeF target = points.scaled(area.size(), Qt::KeepAspectRatio);
    const double dpi = std::min(kMaxRenderDpi, printer.resolution());
    const QSize pixels = (points * dpi / 72.0).toSize();
    const QImage image = document.render(page, pixels);
    const QRectF where(QPointF(area.width() - target.width(), area.height() - target.height()) / 2, target);
    painter.drawImage(where, image);
}

} // namespace

PdfPrintError::PdfPrintError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

QtPdfPrintService::QtPdfPrintService(PrinterChoice choose)
    : m_choose(choose ? std::move(choose) : PrinterChoice(&QtPdfPrintService::showPrintDialog))
{
}

QCoro::Task<> QtPdfPrintService::printPdf(QByteArray bytes, QString documentName, QWidget* parent)
{
    const std::unique_ptr<QPdfDocument> document = openPdfBytes(bytes);
    if (document->status() != QPdfDocument::Status::Ready || document->pageCount() == 0)
        throw PdfPrintError(QStringLiteral("Impossible d'imprimer : le document n'est pas un PDF lisible."));

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    QCoro::Task<bool> choice = m_choose(printer, document->pageCount(), parent);
    if (!co_await choice)
        co_return;
    printPages(*document, printer);
}

QCoro::Task<bool> QtPdfPrintService::showPrintDialog(QPrinter& printer, int pageCount, QWidget* parent)
{
    QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinMax(1, pageCount);
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);

    const auto done = std::make_shared<Completion>();
    const auto accepted = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::finished, dialog, [done, accepted](int result) {
        *accepted = result == QDialog::Accepted;
        done->complete();
    });
    // The window may go first, taking the dialog with it.
    QObject::connect(dialog, &QObject::destroyed, [done] { done->complete(); });
    dialog->open();
    co_await done->wait();
    co_return *accepted;
}

void QtPdfPrintService::printPages(QPdfDocument& document, QPrinter& printer)
{
    int first = 0;
    int last = document.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage() - 1);
        last = std::min(last, printer.toPage() - 1);
    }
    if (first > last)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw PdfPrintError(QStringLiteral("Impossible de lancer l'impression sur cette imprimante."));
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer.newPage();
        drawPage(document, page, printer, painter);
    }
    painter.end();
}

} // namespace zantiro
