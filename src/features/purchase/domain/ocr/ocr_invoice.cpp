/*
 * Reads the invoice recognised by the OCR, with its lines, from snake-case JSON. Figures go
 * through ocrJson::number, which also takes numbers sent as text, and the invoice reads its lines
 * through OcrLine::fromJson.
 */
#include "features/purchase/domain/ocr/ocr_invoice.h"

#include "core/util/json_read.h"
#include "features/purchase/domain/ocr/ocr_json.h"
#include "features/purchase/domain/purchase_json.h"

namespace zantiro {

namespace {

using purchase_json::text;

std::optional<double> number(const QJsonObject& json, const char* name)
{
    return ocrJson::number(json.value(QString::fromLatin1(name)));
}

} // namespace

OcrLine OcrLine::fromJson(const QJsonObject& json)
{
    const QJsonValue quantity = json.value(QStringLiteral("quantity"));
    OcrLine line {
        .description = text(json, "description"),
        .quantity = ocrJson::number(quantity),
        .unitPrice = number(json, "unit_price"),
        .discountRate = number(json, "discount_rate"),
    };
    // Needs the raw value as well as the parsed one: the text "2.0" or "2,5" sets the flag once it
    // reads as a number, while the text "2" or any JSON number leaves it false.
    line.quantityWrittenDecimal = line.quantity && quantity.isString()
        && (quantity.toString().contains(u'.') || quantity.toString().contains(u','));
    return line;
}

OcrInvoice OcrInvoice::fromJson(const QJsonObject& json)
{
    OcrInvoice invoice;
    invoice.supplier = text(json, "supplier");
    invoice.invoiceNumber = text(json, "invoice_number");
    invoice.invoiceDate = text(json, "invoice_date");
    invoice.currency = text(json, "currency");
    invoice.amountHt = number(json, "amount_ht");
    invoice.amountVat = number(json, "amount_vat");
    invoice.amountTtc = number(json, "amount_ttc");
    invoice.confidence = number(json, "confidence");
    const QJsonValue coherent = json.value(QStringLiteral("coherent"));
    // A text such as "true" leaves the member unset, which stays distinct from false.
    if (coherent.isBool())
        invoice.coherent = coherent.toBool();
    for (const QJsonObject& line : ocrJson::objectsOf(json, "lines"))
        invoice.lines.append(OcrLine::fromJson(line));
    return invoice;
}

} // namespace zantiro
