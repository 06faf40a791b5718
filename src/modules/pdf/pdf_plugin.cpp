// The PDF module's root object: what the program asks of Qt Pdf and Qt Print Support.
#include "modules/pdf/pdf_module.h"
#include "modules/pdf/pdf_pages_view.h"
#include "modules/pdf/pdf_print_job.h"

#include <QObject>

#include <utility>

namespace zantiro {

// Keeps no state: each call builds a new object or hands over to a free function.
class PdfPlugin : public QObject, public PdfModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZANTIRO_PDF_MODULE_IID)
    Q_INTERFACES(zantiro::PdfModule)

public:
    PdfPages* createPages(
        const PdfPagesLook& look, std::function<void()> statusChanged, QWidget* parent) override
    {
        // With a parent, Qt deletes the view along with it; with a null parent the caller must
        // delete it.
        return new PdfPagesView(look, std::move(statusChanged), parent);
    }

    std::unique_ptr<PdfPrintJob> openPrintJob(const QByteArray& bytes, const QString& documentName) override
    {
        return std::make_unique<QtPdfPrintJob>(bytes, documentName);
    }

    void askPrinter(
        QPrinter& printer, int pageCount, QWidget* parent, std::function<void(bool accepted)> done) override
    {
        // The qualifier reaches the free function; the bare name would find this method and call
        // it again without end.
        zantiro::askPrinter(printer, pageCount, parent, std::move(done));
    }
};

} // namespace zantiro

#include "pdf_plugin.moc"
