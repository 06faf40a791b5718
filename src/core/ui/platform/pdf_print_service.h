#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <stdexcept>

class QPdfDocument;
class QPrinter;
class QWidget;

namespace zantiro {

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

// Each PDF page drawn on one printer page, scaled to fit its printable area.
class QtPdfPrintService : public PdfPrintService {
public:
    // Lets the user set up the printer for a document of pageCount pages; true to print.
    using PrinterChoice = std::function<QCoro::Task<bool>(QPrinter& printer, int pageCount, QWidget* parent)>;

    // By default the choice is QPrintDialog, window-modal over the parent's window.
    explicit QtPdfPrintService(PrinterChoice choose = {});

    QCoro::Task<> printPdf(QByteArray bytes, QString documentName, QWidget* parent) override;

    static QCoro::Task<bool> showPrintDialog(QPrinter& printer, int pageCount, QWidget* parent);
    // The pages of the printer's range (every page when it has none); PdfPrintError when the
    // printer cannot start the job.
    static void printPages(QPdfDocument& document, QPrinter& printer);

private:
    PrinterChoice m_choose;
};

} // namespace zantiro
