#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zantiro::standin {

// What the stand-in prints of a sales document or a quotation.
struct PrintedLine {
    QString designation;
    double quantity = 0;
    double unitPriceHt = 0;
    double tvaRate = 0; // a fraction: 0.19
};

struct PrintedDocument {
    QString kind; // "Facture", "Devis"...
    QString number;
    QString date; // as shown
    QString clientName;
    QList<PrintedLine> lines;
};

struct PrintedTotals {
    double totalHt = 0;
    double totalTva = 0;
    double totalTtc = 0;
};

// Rounded to 3 decimals after every step, as the server does.
PrintedTotals totalsOf(const PrintedDocument& document);
// "1234,500": three decimals with a decimal comma, no grouping.
QString moneyText(double amount);

// An A4 PDF: the kind and number at the top of every page, "Page i / n" at the bottom, the client
// and the lines (their heading repeated on each page), the totals after the last line. Needs a
// QGuiApplication (fonts).
QByteArray writeDocumentPdf(const PrintedDocument& document);

} // namespace zantiro::standin
