#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One line of a supplier invoice as the OCR read it. The discount is a fraction.
struct OcrLine {
    std::optional<QString> description;
    std::optional<double> quantity;
    // Sent as a text with a decimal separator ("2.0"): shown so. A JSON number 2.0 cannot be told
    // from 2 once read.
    bool quantityWrittenDecimal = false;
    std::optional<double> unitPrice; // excluding VAT, as printed
    std::optional<double> discountRate;

    static OcrLine fromJson(const QJsonObject& json);
};

// The invoice as the OCR read it: a reference shown beside the draft, never saved.
struct OcrInvoice {
    std::optional<QString> supplier; // the name as printed
    std::optional<QString> invoiceNumber;
    std::optional<QString> invoiceDate; // as printed
    std::optional<QString> currency;
    std::optional<double> amountHt;
    std::optional<double> amountVat;
    std::optional<double> amountTtc;
    std::optional<double> confidence; // a fraction from 0 to 1
    std::optional<bool> coherent; // only a JSON boolean counts
    QList<OcrLine> lines;

    // Fails when "lines" is neither a list nor null.
    static OcrInvoice fromJson(const QJsonObject& json);
};

} // namespace zantiro
