#pragma once

#include "features/articles/public/article.h"
#include "features/depots/public/depot.h"
#include "features/purchase/public/fournisseur.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// A cheque or bill of exchange of a payment recorded on a receipt order.
struct PurchaseInstrumentModel {
    std::optional<qint64> id;
    std::optional<QString> numberInstrument;
    std::optional<QString> bank;
    double amount = 0;
    std::optional<QDate> date;

    // Strict for the id and the list shapes, lenient for the amount; an unreadable date is none.
    static PurchaseInstrumentModel fromJson(const QJsonObject& json);
    // Blank numbers and banks are left out; the date goes as local midnight without zone.
    QJsonObject toJson() const;
};

// A payment recorded on the receipt order itself ("paiements historiques"), before the supplier
// payments existed.
struct PurchasePaymentModel {
    std::optional<qint64> id;
    QString paymentType; // "CASH", "CHECK", "TRAITE", "BANK_TRANSFER", "CREDIT_CARD"
    std::optional<QString> status;
    double amount = 0;
    std::optional<double> givenAmount; // cash handed over
    std::optional<double> renderedAmount; // change given back
    std::optional<QString> flow;
    QList<PurchaseInstrumentModel> instruments;

    static PurchasePaymentModel fromJson(const QJsonObject& json);
    // "instruments" only when there are some.
    QJsonObject toJson() const;
};

// One line of a receipt order. Rates are fractions (0.19 for 19 %); the unit price sent is always
// the gross one, the net cost travels only from the server.
struct ReceiptOrderLine {
    std::optional<qint64> id;
    std::optional<int> lineIndex; // from 1
    std::optional<qint64> orderLineId; // the purchase-order line this one receives
    qint64 productId = 0;
    std::optional<Article> product;
    double quantity = 0;
    std::optional<int> numberPiece;
    double grossPurchasePriceHt = 0;
    double unitCostHt = 0;
    double discountRate = 0;
    double discountAmountHt = 0;
    double tvaRate = 0;
    double fodecRate = 0;
    std::optional<QString> lotNumber;
    std::optional<QDate> expiryDate;

    // The fields copyWith may change; an empty one keeps the old value.
    struct Changes {
        std::optional<double> quantity = {};
        std::optional<int> numberPiece = {};
        std::optional<double> grossPurchasePriceHt = {};
        std::optional<double> unitCostHt = {};
        std::optional<double> discountRate = {};
        std::optional<double> tvaRate = {};
        std::optional<double> fodecRate = {};
        std::optional<qint64> orderLineId = {};
        std::optional<int> lineIndex = {};
    };
    // Nothing can be cleared this way: a changed line keeps every field not given.
    ReceiptOrderLine copyWith(const Changes& changes) const;

    // A JsonTypeError names the first strict member of the wrong type.
    static ReceiptOrderLine fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// The receipt order ("bon d'entrée", BE). The server numbers it, computes its totals and keeps its
// payment follow-up; a page that builds one fills only what it sends. Statuses are "DRAFT",
// "VALIDATED", "CANCELED"; payment statuses "PAID", "PARTIALLY_PAID", "UNPAID", "CANCELED".
struct Achat {
    std::optional<qint64> id;
    std::optional<QString> numberBE;
    std::optional<QString> invoiceNumber;
    QString orderDate; // ISO-8601
    std::optional<qint64> orderId; // the purchase order received
    double totalAmount = 0;
    std::optional<double> totalHt;
    std::optional<double> totalTva;
    std::optional<double> totalTpf;
    std::optional<double> totalTtc;
    std::optional<double> forfaitAmount;
    std::optional<double> totalFinal;
    std::optional<QString> forfaitBase; // "HT" or "TTC"
    std::optional<double> forfaitRate;
    std::optional<bool> applyStamp; // unset is sent as true
    std::optional<double> stampAmount;
    bool needsReview = false;
    qint64 supplierId = 0;
    qint64 warehouseId = 0;
    QList<ReceiptOrderLine> orderDetails;
    std::optional<Fournisseur> supplier;
    std::optional<Depot> warehouse;
    std::optional<QString> status;
    std::optional<QString> cancelReason;
    std::optional<QString> canceledBy;
    std::optional<QString> canceledAt;
    std::optional<double> paidAmount;
    std::optional<double> remainingAmount;
    std::optional<QString> paymentStatus;
    std::optional<qint64> withholdingTaxTypeId;
    std::optional<QString> withholdingTaxLabel;
    std::optional<double> withholdingTaxRate; // a fraction
    std::optional<double> withholdingTaxAmount;
    std::optional<double> totalNetToPay;
    std::optional<QList<PurchasePaymentModel>> payments;

    // Compared upper-cased; a missing status is neither.
    bool isValidated() const;
    bool isCanceled() const;
};

// The body of the receipt-order search. Blank texts are left out; an empty filter is {}.
struct AchatFilterRequest {
    std::optional<QString> keyword = {}; // sent trimmed
    std::optional<QString> status = {};
    std::optional<qint64> supplierId = {};
    std::optional<QString> dateFrom = {}; // local date-times without zone
    std::optional<QString> dateTo = {};
    std::optional<bool> excludeCanceled = {};

    QJsonObject toJson() const;
};

// One changed net unit cost of a line of a validated receipt order.
struct PriceCorrection {
    qint64 lineId = 0;
    double newUnitCostHt = 0;
};

} // namespace zantiro
