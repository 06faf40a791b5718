/*
 * Declares the print job, which owns its document and its printer, and the dialog that sets up a
 * printer.
 */
#pragma once

#include "modules/pdf/pdf_module.h"

#include <QPrinter>

#include <functional>
#include <memory>

class QPdfDocument;

namespace zantiro {

class QtPdfPrintJob : public PdfPrintJob {
public:
    QtPdfPrintJob(const QByteArray& bytes, const QString& documentName);
    ~QtPdfPrintJob() override;

    int pageCount() const override;
    // Returned by reference so that settings made by the caller reach print().
    QPrinter& printer() override { return m_printer; }
    bool print() override;

private:
    std::unique_ptr<QPdfDocument> m_document;
    QPrinter m_printer;
};

void askPrinter(QPrinter& printer, int pageCount, QWidget* parent, std::function<void(bool accepted)> done);

} // namespace zantiro
