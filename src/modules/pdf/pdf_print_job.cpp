/*
 * Prints a PDF by rendering its pages to images and painting them one by one, and asks the user
 * for the print settings. The dialog writes the choices into the QPrinter it is given, and print()
 * reads the page range from the job's own printer, so the choices count only if the dialog
 * received that printer.
 */
#include "modules/pdf/pdf_print_job.h"

#include "modules/pdf/pdf_bytes_document.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintDialog>

#include <algorithm>
#include <memory>
#include <utility>

namespace zantiro {

namespace {

// Sharp enough for text on paper, small enough to hold one A4 page in memory (about 35 MB).
constexpr int kMaxRenderDpi = 300;

void drawPage(QPdfDocument& document, int page, QPrinter& printer, QPainter& painter)
{
    const QSizeF points = document.pagePointSize(page);
    if (points.isEmpty())
        return;
    // Only the size of this area is used below, because the painter's origin already lies at its
    // top left corner.
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSizeF target = points.scaled(area.size(), Qt::KeepAspectRatio);
    const double dpi = std::min(kMaxRenderDpi, printer.resolution());
    // Points are 1/72 inch: an A4 page of 595 x 842 points at 300 dpi gives 2479 x 3508 pixels. On
    // a 600 dpi printer, drawImage enlarges that image to the target.
    const QSize pixels = (points * dpi / 72.0).toSize();
    const QImage image = document.render(page, pixels);
    const QRectF where(QPointF(area.width() - target.width(), area.height() - target.height()) / 2, target);
    painter.drawImage(where, image);
}

} // namespace

QtPdfPrintJob::QtPdfPrintJob(const QByteArray& bytes, const QString& documentName)
    : m_document(openPdfBytes(bytes))
    , m_printer(QPrinter::HighResolution)
{
    m_printer.setDocName(documentName);
}

QtPdfPrintJob::~QtPdfPrintJob() = default;

int QtPdfPrintJob::pageCount() const
{
    return m_document->status() == QPdfDocument::Status::Ready ? m_document->pageCount() : 0;
}

bool QtPdfPrintJob::print()
{
    int first = 0;
    int last = m_document->pageCount() - 1;
    // The printer counts pages from 1, and 0 means no range was set. Pages 2 to 4 of 10 become
    // first 1 and last 3.
    if (m_printer.printRange() == QPrinter::PageRange && m_printer.fromPage() > 0) {
        first = std::max(first, m_printer.fromPage() - 1);
        last = std::min(last, m_printer.toPage() - 1);
    }
    // Also the way out for a document without pages, where last is -1; no print job is started.
    if (first > last)
        return true;
    QPainter painter;
    if (!painter.begin(&m_printer))
        return false;
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first sheet.
        if (page > first)
            m_printer.newPage();
        drawPage(*m_document, page, m_printer, painter);
    }
    painter.end();
    return true;
}

void askPrinter(QPrinter& printer, int pageCount, QWidget* parent, std::function<void(bool accepted)> done)
{
    QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinMax(1, pageCount);
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);

    // Once, whichever comes first: the window may go first, taking the dialog with it.
    const auto answer = std::make_shared<std::function<void(bool)>>(std::move(done));
    // The callback is taken out before it runs, so the dialog's destruction after its finish finds
    // an empty function and does nothing.
    const auto once = [answer](bool accepted) {
        if (std::function<void(bool)> callback = std::exchange(*answer, {}))
            callback(accepted);
    };
    QObject::connect(
        dialog, &QDialog::finished, dialog, [once](int result) { once(result == QDialog::Accepted); });
    QObject::connect(dialog, &QObject::destroyed, [once] { once(false); });
    dialog->open();
}

} // namespace zantiro
