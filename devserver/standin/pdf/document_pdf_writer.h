#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zantiro::standin {

// What the stand-in prints of a sales document or a quotation. The amounts are the line's own
// (after its discount), as the document's book counted them.
struct PrintedLine {
    QString designation;
    double quantity = 0;
    double unitPriceHt = 0;
    double tvaRate = 0; // a fraction: 0.19
    double amountHt = 0;
    double amountTva = 0;
    double amountFodec = 0;
};

struct PrintedDocument {
    QString kind; // "Facture", "Devis"...
    QString number;
    QString date; // as shown
    QString clientName;
    QList<PrintedLine> lines;
    double stamp = 0; // the fiscal stamp, when applied
};

struct PrintedTotals {
    double totalHt = 0;
    double totalTva = 0;
    double totalFodec = 0;
    double stamp = 0;
    double totalTtc = 0;
};

// The lines' amounts summed, rounded to 3 decimals after every step.
PrintedTotals totalsOf(const PrintedDocument& document);
// "1234,500": three decimals with a decimal comma, no grouping.
QString moneyText(double amount);

// An A4 PDF: the kind and number at the top of every page, "Page i / n" at the bottom, the client
// and the lines (their heading repeated on each page), the totals after the last line. Needs a
// QGuiApplication (fonts).
QByteArray writeDocumentPdf(const PrintedDocument& document);

} // namespace zantiro::standin
