#pragma once

#include <QByteArray>
#include <QColor>
#include <QMargins>
#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

class QAbstractScrollArea;
class QObject;
class QPrinter;
class QWidget;

namespace zantiro {

// The module that shows and prints PDFs (Qt Pdf, Qt Print Support), loaded the first time a PDF is
// previewed or printed.
inline constexpr char kPdfModuleName[] = "zantiro_pdf";

enum class PdfPagesStatus { loading, ready, error };

// What the kit decides of the pages' look, which the module cannot read from the theme.
struct PdfPagesLook {
    QColor backdrop;
    int pageSpacing = 0;
    QMargins margins;
};

// A PDF's pages one under the other, scrolling vertically, fitted to the width until a zoom is set.
// Its widget belongs to the parent it was made with; this goes with it.
class PdfPages {
public:
    virtual ~PdfPages() = default;

    virtual QAbstractScrollArea* widget() = 0;
    // Closes the open document, then opens the bytes, which it keeps while open.
    virtual void open(const QByteArray& bytes) = 0;
    // Nothing is shown and the status is heard no more until the next open.
    virtual void close() = 0;
    // Ready once the document has pages; error for bytes that are no readable PDF.
    virtual PdfPagesStatus status() const = 0;
    // The open QPdfDocument, for those that link Qt Pdf.
    virtual QObject* document() const = 0;
    virtual qreal zoomFactor() const = 0;
    virtual void setZoomFactor(qreal factor) = 0;
};

// One PDF to print and the printer it goes to.
class PdfPrintJob {
public:
    virtual ~PdfPrintJob() = default;

    // 0 for bytes that are no readable PDF.
    virtual int pageCount() const = 0;
    virtual QPrinter& printer() = 0;
    // The pages of the printer's range (every page when it has none), each scaled to fit its
    // printable area; false when the printer cannot start the job.
    virtual bool print() = 0;
};

class PdfModule {
public:
    virtual ~PdfModule() = default;

    // `statusChanged` runs each time the status changes, until close().
    virtual PdfPages* createPages(
        const PdfPagesLook& look, std::function<void()> statusChanged, QWidget* parent)
        = 0;
    virtual std::unique_ptr<PdfPrintJob> openPrintJob(const QByteArray& bytes, const QString& documentName)
        = 0;
    // The system's print dialog for pages 1 to pageCount, window-modal over the parent's window;
    // `done` runs once, accepted or not, when it closes or goes with its window.
    virtual void askPrinter(
        QPrinter& printer, int pageCount, QWidget* parent, std::function<void(bool accepted)> done)
        = 0;
};

} // namespace zantiro

#define ZANTIRO_PDF_MODULE_IID "com.zantiro.PdfModule/1"
Q_DECLARE_INTERFACE(zantiro::PdfModule, ZANTIRO_PDF_MODULE_IID)
