/*
 * Converts the admin side's JSON answers into models and its request models into JSON. Readers go
 * member by member through shared helpers, nested objects through the reader of their own type,
 * and a JsonTypeError thrown on the way ends the whole reading, so no half-filled model is
 * returned. Some members are read only to check them and then dropped. Request writers either send
 * null or leave the member out for a missing value, depending on the member.
 */
#include "features/reference_catalog/data/reference_models.h"

#include "core/util/json_read.h"

#include <QJsonArray>

namespace zantiro {

namespace {

using namespace referencejson;

QString key(const char* name) { return QString::fromLatin1(name); }

// A missing text keeps its key in the request and goes as JSON null, since a default-built
// QJsonValue is null; the number overload does the same.
QJsonValue orNull(const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(); }
QJsonValue orNull(const std::optional<double>& number) { return number ? QJsonValue(*number) : QJsonValue(); }

std::optional<ReferenceCategorySummaryModel> categoryOf(const QJsonObject& json)
{
    return optObject(json, key("category"), &ReferenceCategorySummaryModel::fromJson);
}

} // namespace

ContributionSummaryModel ContributionSummaryModel::fromJson(const QJsonObject& json)
{
    // Filled by position, in the order the fields are declared. The first two are both qint64, so
    // swapping them in the struct would swap the counts with no compile error.
    return { count(json, key("distinctTenantCount")), count(json, key("totalSubmissionCount")),
        optDateTime(json, key("firstSubmittedAt")), optDateTime(json, key("lastSubmittedAt")) };
}

ReferenceBootstrapPreviewModel ReferenceBootstrapPreviewModel::fromJson(const QJsonObject& json)
{
    ReferenceBootstrapPreviewModel m;
    m.tenantProducts = count(json, key("tenantProducts"));
    m.eligibleGtins = count(json, key("eligibleGtins"));
    m.unknownReferences = count(json, key("unknownReferences"));
    m.alreadyApproved = count(json, key("alreadyApproved"));
    m.alreadyPending = count(json, key("alreadyPending"));
    m.alreadyRejected = count(json, key("alreadyRejected"));
    m.invalidOrLocalBarcode = count(json, key("invalidOrLocalBarcode"));
    m.duplicateBarcodeInTenant = count(json, key("duplicateBarcodeInTenant"));
    m.categoriesToCreate = count(json, key("categoriesToCreate"));
    m.productsWithPurchasePrice = count(json, key("productsWithPurchasePrice"));
    m.productsWithSalePrice = count(json, key("productsWithSalePrice"));
    return m;
}

ReferenceBootstrapResultModel ReferenceBootstrapResultModel::fromJson(const QJsonObject& json)
{
    ReferenceBootstrapResultModel m;
    m.analyzed = count(json, key("analyzed"));
    m.created = count(json, key("created"));
    m.skippedApproved = count(json, key("skippedApproved"));
    m.skippedPending = count(json, key("skippedPending"));
    m.skippedRejected = count(json, key("skippedRejected"));
    m.skippedInvalidBarcode = count(json, key("skippedInvalidBarcode"));
    m.duplicateBarcodeInTenant = count(json, key("duplicateBarcodeInTenant"));
    m.categoriesCreated = count(json, key("categoriesCreated"));
    m.categoriesReused = count(json, key("categoriesReused"));
    m.pricesCreated = count(json, key("pricesCreated"));
    m.createdWithoutPrice = count(json, key("createdWithoutPrice"));
    m.failed = count(json, key("failed"));
    return m;
}

QJsonObject ReferenceImportRequestModel::toJson() const
{
    QJsonObject json { { key("scope"), wireName(scope) } };
    // No list leaves the member out, while an empty list is still sent as []. A list of 4 and 9
    // goes as [4, 9].
    if (referenceProductIds) {
        QJsonArray ids;
        for (const qint64 id : *referenceProductIds)
            ids.append(id);
        json.insert(key("referenceProductIds"), ids);
    }
    json.insert(key("includeReferencePrices"), includeReferencePrices);
    return json;
}

ReferenceImportItemModel ReferenceImportItemModel::fromJson(const QJsonObject& json)
{
    // The id is not kept by the model. The call stays for its check: an item without a usable id
    // throws and fails the whole import answer.
    json::reqIntegerPart(json, key("referenceProductId"));
    ReferenceImportItemModel m;
    m.barcode = text(json, key("barcode"));
    m.result = fromName<ReferenceImportOutcome>(json::optText(json, key("result")));
    m.reason = json::optText(json, key("reason"));
    // The price outcome is read and dropped, so a value of the wrong type still fails the item
    // though no field holds it.
    fromNameOrNull<ReferencePriceImportOutcome>(json::optText(json, key("priceOutcome")));
    return m;
}

ReferenceImportResultModel ReferenceImportResultModel::fromJson(const QJsonObject& json)
{
    // These three have no field in the model and are read only so that a wrong type fails the
    // answer.
    json::optBool(json, key("includeReferencePrices"));
    json::optNumber(json, key("requested"));
    json::optNumber(json, key("updated"));
    ReferenceImportResultModel m;
    m.scope = fromName<ReferenceImportScope>(json::optText(json, key("scope")));
    m.created = count(json, key("created"));
    m.skipped = count(json, key("skipped"));
    m.failed = count(json, key("failed"));
    // Absent items leave the list empty. Otherwise one element that is not an object rejects the
    // whole answer, even if the elements before it were already read.
    if (!json::isAbsent(json, key("items"))) {
        const QJsonValue items = json.value(key("items"));
        if (!items.isArray())
            throw JsonTypeError(QStringLiteral("\"items\" is not a list"));
        for (const QJsonValue& item : items.toArray()) {
            if (!item.isObject())
                throw JsonTypeError(QStringLiteral("an element of \"items\" is not an object"));
            m.items.append(ReferenceImportItemModel::fromJson(item.toObject()));
        }
    }
    return m;
}

ReferenceProductAdminModel ReferenceProductAdminModel::fromJson(const QJsonObject& json)
{
    requireTexts(json, { "barcodeType", "sector", "country" });
    // The list row has no contribution field; the nested reader still runs so that a malformed one
    // is refused here as in the detail.
    optObject(json, key("contribution"), &ContributionSummaryModel::fromJson);
    ReferenceProductAdminModel m;
    m.id = json::reqIntegerPart(json, key("id"));
    m.barcode = text(json, key("barcode"));
    m.name = text(json, key("name"));
    m.brandName = json::optText(json, key("brandName"));
    m.status = fromName<ReferenceStatus>(json::optText(json, key("status")));
    m.category = categoryOf(json);
    m.createdAt = optDateTime(json, key("createdAt"));
    return m;
}

ReferenceProductAdminDetailModel ReferenceProductAdminDetailModel::fromJson(const QJsonObject& json)
{
    requireTexts(json, { "sector" });
    ReferenceProductAdminDetailModel m;
    m.id = json::reqIntegerPart(json, key("id"));
    m.barcode = text(json, key("barcode"));
    m.barcodeType = json::optText(json, key("barcodeType"));
    m.name = text(json, key("name"));
    m.brandName = json::optText(json, key("brandName"));
    m.status = fromName<ReferenceStatus>(json::optText(json, key("status")));
    m.category = categoryOf(json);
    m.country = json::optText(json, key("country"));
    m.createdAt = optDateTime(json, key("createdAt"));
    m.reviewedAt = optDateTime(json, key("reviewedAt"));
    m.reviewedBy = json::optText(json, key("reviewedBy"));
    // Set only when the answer carries a reason. Passing an absent one to fromName could give a
    // fallback, and a product never rejected would seem to have a reason.
    if (const std::optional<QString> reason = json::optText(json, key("rejectionReason")))
        m.rejectionReason = fromName<RejectionReason>(reason);
    m.rejectionComment = json::optText(json, key("rejectionComment"));
    m.contribution = optObject(json, key("contribution"), &ContributionSummaryModel::fromJson);
    return m;
}

QJsonObject ReferenceProductRejectRequestModel::toJson() const
{
    return { { key("rejectionReason"), wireName(rejectionReason) },
        { key("rejectionComment"), orNull(rejectionComment) } };
}

QJsonObject ReferenceProductCorrectionRequestModel::toJson() const
{
    QJsonObject json { { key("name"), name }, { key("brandName"), orNull(brandName) },
        { key("country"), orNull(country) } };
    // Unlike the brand and country, which go as null when missing, an unset category id is left
    // out entirely; that is what keeps the product's category.
    if (referenceCategoryId)
        json.insert(key("referenceCategoryId"), *referenceCategoryId);
    return json;
}

ReferenceCategoryAdminModel ReferenceCategoryAdminModel::fromJson(const QJsonObject& json)
{
    requireTexts(json, { "sector" });
    // Positional like the contribution counts: code and name are both QString, so the declaration
    // order in the struct must match.
    return { json::reqIntegerPart(json, key("id")), text(json, key("code")), text(json, key("name")) };
}

QJsonObject ReferenceCategoryCreateRequestModel::toJson() const
{
    // The sector is fixed here, so the request model has no field for it.
    return { { key("sector"), QStringLiteral("FOOD") }, { key("code"), code }, { key("name"), name } };
}

ReferenceProductPriceModel ReferenceProductPriceModel::fromJson(const QJsonObject& json)
{
    requireTexts(json, { "source", "createdBy" });
    ReferenceProductPriceModel m;
    m.id = json::reqIntegerPart(json, key("id"));
    m.purchasePrice = json::optNumber(json, key("purchasePrice"));
    m.salePrice = json::optNumber(json, key("salePrice"));
    m.priceBasis = fromName<PriceBasis>(json::optText(json, key("priceBasis")));
    m.currency = text(json, key("currency"));
    m.country = json::optText(json, key("country"));
    // The one required date: missing or unreadable text throws, where createdAt below may stay
    // empty. The value is therefore present when it is dereferenced.
    const std::optional<QDateTime> from = parseDateTime(json::reqText(json, key("effectiveFrom")));
    if (!from)
        throw JsonTypeError(QStringLiteral("\"effectiveFrom\" is not an ISO-8601 date"));
    m.effectiveFrom = *from;
    m.createdAt = optDateTime(json, key("createdAt"));
    return m;
}

QJsonObject ReferenceProductPriceCreateRequestModel::toJson() const
{
    // A missing price goes as null and its key stays. The date is written without a time; if
    // dateOnly yields nothing, the member goes as empty text.
    return { { key("purchasePrice"), orNull(purchasePrice) }, { key("salePrice"), orNull(salePrice) },
        { key("priceBasis"), wireName(priceBasis) }, { key("currency"), currency },
        { key("country"), orNull(country) },
        { key("effectiveFrom"), json::dateOnly(effectiveFrom).value_or(QString()) } };
}

} // namespace zantiro
