/*
 * Prints a PDF held in memory through a module loaded on demand, keeping here only the order of
 * the steps: open the job, refuse it without pages, let the user choose, print. The choice sets up
 * the job's own printer by reference, and that same job then prints with it. The choice is a
 * replaceable function, the print dialog by default.
 */
#include "core/ui/platform/pdf_print_service.h"

#include "core/network/completion.h"
#include "core/util/module_loader.h"
#include "modules/pdf/pdf_module.h"

#include <memory>
#include <utility>

namespace zantiro {

namespace {

PdfModule* pdfModule(ModuleLoader& modules)
{
    return modules.load<PdfModule>(QString::fromLatin1(kPdfModuleName));
}

} // namespace

PdfPrintError::PdfPrintError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

// An empty function or a null loader selects the default; a loader passed in is not owned and must
// outlive the service.
QtPdfPrintService::QtPdfPrintService(PrinterChoice choose, ModuleLoader* modules)
    : m_choose(choose ? std::move(choose) : PrinterChoice(&QtPdfPrintService::showPrintDialog))
    , m_modules(modules ? modules : &ModuleLoader::shared())
{
}

QCoro::Task<> QtPdfPrintService::printPdf(QByteArray bytes, QString documentName, QWidget* parent)
{
    PdfModule* module = pdfModule(*m_modules);
    if (!module)
        throw PdfPrintError(
            QStringLiteral("L'impression n'est pas disponible sur ce poste : réinstallez l'application."));
    const std::unique_ptr<PdfPrintJob> job = module->openPrintJob(bytes, documentName);
    if (job->pageCount() == 0)
        throw PdfPrintError(QStringLiteral("Impossible d'imprimer : le document n'est pas un PDF lisible."));

    QCoro::Task<bool> choice = m_choose(job->printer(), job->pageCount(), parent);
    // Cancelling ends the task normally, without an error.
    if (!co_await choice)
        co_return;
    if (!job->print())
        throw PdfPrintError(QStringLiteral("Impossible de lancer l'impression sur cette imprimante."));
}

QCoro::Task<bool> QtPdfPrintService::showPrintDialog(QPrinter& printer, int pageCount, QWidget* parent)
{
    PdfModule* module = pdfModule(ModuleLoader::shared());
    if (!module)
        co_return false;
    // Shared with the callback, so both values stay valid for as long as the module keeps it.
    const auto done = std::make_shared<Completion>();
    const auto accepted = std::make_shared<bool>(false);
    module->askPrinter(printer, pageCount, parent, [done, accepted](bool yes) {
        *accepted = yes;
        // Completed after the answer is stored, because the waiting coroutine reads it on
        // resuming.
        done->complete();
    });
    co_await done->wait();
    co_return *accepted;
}

} // namespace zantiro
