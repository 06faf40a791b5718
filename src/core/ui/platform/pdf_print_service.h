#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <stdexcept>

class QPrinter;
class QWidget;

namespace zantiro {

class ModuleLoader;

// Bytes the print service cannot open as a PDF; the message is for the user.
class PdfPrintError : public std::runtime_error {
public:
    explicit PdfPrintError(const QString& message);
};

// The system's print dialog for a PDF held in memory.
class PdfPrintService {
public:
    virtual ~PdfPrintService() = default;

    // Opens the bytes (PdfPrintError before any dialog when they are no readable PDF), shows the
    // print dialog over `parent` with the job named `documentName`, and prints what the user chose.
    // Ends when the dialog closes, printed or cancelled.
    virtual QCoro::Task<> printPdf(QByteArray bytes, QString documentName, QWidget* parent) = 0;
};

// Each PDF page drawn on one printer page, scaled to fit its printable area, by the PDF module
// (modules/pdf): without it, PdfPrintError before any dialog.
class QtPdfPrintService : public PdfPrintService {
public:
    // Lets the user set up the printer (made by the module) for a document of pageCount pages;
    // true to print.
    using PrinterChoice = std::function<QCoro::Task<bool>(QPrinter& printer, int pageCount, QWidget* parent)>;

    // By default the choice is QPrintDialog, window-modal over the parent's window; the module
    // comes from the process's loader.
    explicit QtPdfPrintService(PrinterChoice choose = {}, ModuleLoader* modules = nullptr);

    QCoro::Task<> printPdf(QByteArray bytes, QString documentName, QWidget* parent) override;

    // False at once without the module.
    static QCoro::Task<bool> showPrintDialog(QPrinter& printer, int pageCount, QWidget* parent);

private:
    PrinterChoice m_choose;
    ModuleLoader* m_modules;
};

} // namespace zantiro
