/*
 * Holds the plain value types that the catalogue's administration sends and receives. Answer types
 * have a static fromJson and a member-wise equality; request types have only toJson. The defaults
 * matter when a type is built by hand: counts and ids start at zero, and an optional field
 * separates a value that was not given from an empty or zero one.
 */
#pragma once

#include "features/reference_catalog/public/reference_enums.h"
#include "features/reference_catalog/public/reference_product_model.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// Every reader below is strict: a member of another type than stated fails the whole reading
// with JsonTypeError; unknown enumeration names take their fallback.

struct ContributionSummaryModel {
    // fromJson fills these four by position, so their order here is part of its contract.
    qint64 distinctTenantCount = 0;
    qint64 totalSubmissionCount = 0;
    std::optional<QDateTime> firstSubmittedAt;
    std::optional<QDateTime> lastSubmittedAt;

    static ContributionSummaryModel fromJson(const QJsonObject& json);
    bool operator==(const ContributionSummaryModel&) const = default;
};

// What the server counted before a bootstrap from the current company.
struct ReferenceBootstrapPreviewModel {
    qint64 tenantProducts = 0;
    qint64 eligibleGtins = 0;
    // Drives the dialog: its headline quotes this count, and the run button needs at least 1.
    qint64 unknownReferences = 0;
    qint64 alreadyApproved = 0;
    qint64 alreadyPending = 0;
    qint64 alreadyRejected = 0;
    qint64 invalidOrLocalBarcode = 0;
    qint64 duplicateBarcodeInTenant = 0;
    qint64 categoriesToCreate = 0;
    qint64 productsWithPurchasePrice = 0;
    qint64 productsWithSalePrice = 0;

    static ReferenceBootstrapPreviewModel fromJson(const QJsonObject& json);
    bool operator==(const ReferenceBootstrapPreviewModel&) const = default;
};

// What a bootstrap did, in counts. The three skipped statuses are kept apart here and summed by
// the dialog into one line.
struct ReferenceBootstrapResultModel {
    qint64 analyzed = 0;
    qint64 created = 0;
    qint64 skippedApproved = 0;
    qint64 skippedPending = 0;
    qint64 skippedRejected = 0;
    qint64 skippedInvalidBarcode = 0;
    qint64 duplicateBarcodeInTenant = 0;
    qint64 categoriesCreated = 0;
    qint64 categoriesReused = 0;
    qint64 pricesCreated = 0;
    qint64 createdWithoutPrice = 0;
    qint64 failed = 0;

    static ReferenceBootstrapResultModel fromJson(const QJsonObject& json);
    bool operator==(const ReferenceBootstrapResultModel&) const = default;
};

// Body of an import request. The scope and the price flag are sent every time, the ids only when
// set.
struct ReferenceImportRequestModel {
    ReferenceImportScope scope = ReferenceImportScope::selected;
    std::optional<QList<qint64>> referenceProductIds;
    bool includeReferencePrices = false;

    QJsonObject toJson() const;
};

// One line of an import answer. The product id and the price outcome are checked on reading but
// not kept.
struct ReferenceImportItemModel {
    QString barcode;
    ReferenceImportOutcome result = ReferenceImportOutcome::failed;
    std::optional<QString> reason;

    static ReferenceImportItemModel fromJson(const QJsonObject& json);
    bool operator==(const ReferenceImportItemModel&) const = default;
};

struct ReferenceImportResultModel {
    ReferenceImportScope scope = ReferenceImportScope::selected;
    // These counts are taken from the answer, not worked out from the items, which may be absent.
    qint64 created = 0;
    qint64 skipped = 0;
    qint64 failed = 0;
    QList<ReferenceImportItemModel> items;

    static ReferenceImportResultModel fromJson(const QJsonObject& json);
    bool operator==(const ReferenceImportResultModel&) const = default;
};

// One row of the admin list.
struct ReferenceProductAdminModel {
    qint64 id = 0;
    QString barcode;
    QString name;
    std::optional<QString> brandName;
    ReferenceStatus status = ReferenceStatus::pending;
    std::optional<ReferenceCategorySummaryModel> category;
    std::optional<QDateTime> createdAt;

    static ReferenceProductAdminModel fromJson(const QJsonObject& json);
    bool operator==(const ReferenceProductAdminModel&) const = default;
};

// The whole product, as the review requests answer it.
struct ReferenceProductAdminDetailModel {
    qint64 id = 0;
    QString barcode;
    std::optional<QString> barcodeType;
    QString name;
    std::optional<QString> brandName;
    ReferenceStatus status = ReferenceStatus::pending;
    std::optional<ReferenceCategorySummaryModel> category;
    std::optional<QString> country;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> reviewedAt;
    std::optional<QString> reviewedBy;
    // Stays none unless the answer names a reason, so it can be told from the fallback of an
    // unknown name.
    std::optional<RejectionReason> rejectionReason;
    std::optional<QString> rejectionComment;
    // None when the answer has no contribution, which differs from a contribution of zero.
    std::optional<ContributionSummaryModel> contribution;

    static ReferenceProductAdminDetailModel fromJson(const QJsonObject& json);
    bool operator==(const ReferenceProductAdminDetailModel&) const = default;
};

struct ReferenceProductRejectRequestModel {
    RejectionReason rejectionReason = RejectionReason::other;
    std::optional<QString> rejectionComment;

    QJsonObject toJson() const;
};

// Body of a correction. The name, brand and country go out each time, the last two as null when
// none; only the category id can be left out.
struct ReferenceProductCorrectionRequestModel {
    QString name;
    std::optional<QString> brandName;
    std::optional<qint64> referenceCategoryId; // none: the product keeps its category
    std::optional<QString> country;

    QJsonObject toJson() const;
};

struct ReferenceCategoryAdminModel {
    // Filled by position in fromJson: id, code, name. Swapping code and name here would swap their
    // values unnoticed.
    qint64 id = 0;
    QString code;
    QString name;

    static ReferenceCategoryAdminModel fromJson(const QJsonObject& json);
    bool operator==(const ReferenceCategoryAdminModel&) const = default;
};

// Holds no sector: toJson adds it.
struct ReferenceCategoryCreateRequestModel {
    QString code;
    QString name;

    QJsonObject toJson() const;
};

// Either price may be none; fromJson does not require one. A reading without a valid effectiveFrom
// throws.
struct ReferenceProductPriceModel {
    qint64 id = 0;
    std::optional<double> purchasePrice;
    std::optional<double> salePrice;
    PriceBasis priceBasis = PriceBasis::ht;
    QString currency;
    std::optional<QString> country; // none: every country
    QDateTime effectiveFrom;
    std::optional<QDateTime> createdAt;

    static ReferenceProductPriceModel fromJson(const QJsonObject& json);
    bool operator==(const ReferenceProductPriceModel&) const = default;
};

struct ReferenceProductPriceCreateRequestModel {
    std::optional<double> purchasePrice;
    std::optional<double> salePrice;
    PriceBasis priceBasis = PriceBasis::ht;
    QString currency;
    std::optional<QString> country;
    // A day with no time, unlike the QDateTime read back for the same member.
    QDate effectiveFrom;

    QJsonObject toJson() const;
};

} // namespace zantiro
