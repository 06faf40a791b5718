/*
 * Turns the JSON of a sale or a quotation into the PrintedDocument that the PDF writer takes. Both
 * conversions copy the amounts as they stand, without recomputing any, and put French wording
 * where a label is missing. Absent JSON keys raise no error: they read as empty text, zero or an
 * empty list.
 */
#include "standin/pdf/printed_documents.h"

#include "standin/books/client_book.h"

#include <QDateTime>
#include <QJsonArray>

namespace zantiro::standin {

namespace {

const QString kShownDate = QStringLiteral("dd/MM/yyyy");

QString kindOf(const QJsonObject& sale)
{
    // Tested before documentType, so a returned invoice prints as "Avoir" and not as "Facture".
    if (sale.value(QLatin1StringView("type")).toString() == QLatin1StringView("RETURN"))
        return QStringLiteral("Avoir");
    const QString type = sale.value(QLatin1StringView("documentType")).toString();
    if (type == QLatin1StringView("INVOICE"))
        return QStringLiteral("Facture");
    if (type == QLatin1StringView("DELIVERY_NOTE"))
        return QStringLiteral("Bon de livraison");
    return QStringLiteral("Ticket");
}

QString saleNumberOf(const QJsonObject& sale)
{
    const QString number = sale.value(QLatin1StringView("documentNumber")).toString();
    // A sale without a number is named by its id: id 42 gives "Brouillon n° 42".
    return number.isEmpty()
        ? QStringLiteral("Brouillon n° ") + QString::number(sale.value(QLatin1StringView("id")).toInteger())
        : number;
}

QString clientOf(const QJsonObject& sale)
{
    const QString name = customerDisplayName(sale.value(QLatin1StringView("client")).toObject());
    return name.isEmpty() ? QStringLiteral("Client comptoir") : name;
}

PrintedLine printedLine(const QJsonObject& line)
{
    const auto number = [&line](const char* key) { return line.value(QLatin1StringView(key)).toDouble(); };
    // Filled by position, in the order PrintedLine declares its fields. Six of them are doubles,
    // so a swapped pair would still compile and print wrong amounts.
    return { line.value(QLatin1StringView("productName")).toString(), number("quantity"),
        number("unitPriceHt"), number("tvaRate"), number("totalHt"), number("totalTva"),
        number("totalFodec") };
}

} // namespace

PrintedDocument printedSale(const QJsonObject& sale)
{
    // saleDate is read as a date with a time, of which only the day is shown:
    // "2025-03-07T10:15:00" gives "07/03/2025". Text that does not parse gives an empty date.
    PrintedDocument document { kindOf(sale), saleNumberOf(sale),
        QDateTime::fromString(sale.value(QLatin1StringView("saleDate")).toString(), Qt::ISODate)
            .date()
            .toString(kShownDate),
        clientOf(sale), {} };
    for (const QJsonValue& line : sale.value(QLatin1StringView("saleDetails")).toArray())
        document.lines.append(printedLine(line.toObject()));
    // The amount counts only when the flag is set; otherwise the stamp keeps its default of 0.
    if (sale.value(QLatin1StringView("stampApplied")).toBool())
        document.stamp = sale.value(QLatin1StringView("stampAmount")).toDouble();
    return document;
}

PrintedDocument printedQuotation(const QJsonObject& quotation)
{
    const auto text
        = [&quotation](const char* key) { return quotation.value(QLatin1StringView(key)).toString(); };
    // quotationDate is parsed as a plain day, unlike a sale's date. No stamp is read here, so it
    // stays 0.
    PrintedDocument document { QStringLiteral("Devis"), text("number"),
        QDate::fromString(text("quotationDate"), Qt::ISODate).toString(kShownDate), text("clientName"), {} };
    for (const QJsonValue& value : quotation.value(QLatin1StringView("lines")).toArray()) {
        const QJsonObject line = value.toObject();
        const auto number
            = [&line](const char* key) { return line.value(QLatin1StringView(key)).toDouble(); };
        QString designation = line.value(QLatin1StringView("productName")).toString();
        // A line without a product name is still identifiable by its product: id 7 prints as
        // "Produit #7".
        if (designation.isEmpty())
            designation = QStringLiteral("Produit #")
                + QString::number(line.value(QLatin1StringView("productId")).toInteger());
        document.lines.append({ designation, number("quantity"), number("unitPriceHt"), number("tvaRate"),
            number("totalHt"), number("totalTva"), number("totalFodec") });
    }
    return document;
}

} // namespace zantiro::standin
