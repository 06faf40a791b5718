#pragma once

#include "features/clients/public/client_model.h"
#include "features/depots/public/depot_model.h"
#include "features/selling/public/sale.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace zantiro {

class Clock;

// A sales document as the server sends and receives it. Reading is lenient about amounts and
// enumeration texts and strict about ids, flags and texts: a member of another kind fails the
// whole read with JsonTypeError naming the key. Writing sends every key.
struct SaleModel {
    std::optional<qint64> id;
    std::optional<QString> code;
    ApiTime::WallTime saleDate;
    std::optional<qint64> pointOfSale;
    double totalAmount = 0;
    std::optional<double> paidAmount;
    std::optional<double> remainingAmount;
    std::optional<double> renderedAmount;
    std::optional<QString> documentNumber;
    std::optional<bool> active;
    std::optional<QString> username;
    std::optional<PaymentStatus> paymentStatus;
    std::optional<DocStatus> docStatus;
    DocType documentType = DocType::receipt;
    std::optional<SaleType> type;
    std::optional<bool> canceled;
    std::optional<ApiTime::WallTime> canceledAt;
    std::optional<QString> cancelReason;
    std::optional<qint64> originalSaleId;
    QJsonValue shoppingCart;
    QList<Saleligne> saleDetails;
    std::optional<QList<QJsonObject>> payments;
    std::optional<ClientModel> client;
    std::optional<qint64> clientId;
    std::optional<DepotModel> warehouse;
    std::optional<qint64> warehouseId;
    std::vector<SaleModel> relatedReturns;
    std::optional<qint64> quotationId;
    std::optional<QString> quotationNumber;
    std::optional<qint64> manufacturingOrderId;
    std::optional<QString> manufacturingOrderNumber;
    std::optional<qint64> sourceSaleId;
    std::optional<QString> sourceSaleNumber;
    std::optional<bool> stampApplied;
    std::optional<double> stampAmount;

    // A document without "saleDate" is dated now by the clock; an unreadable date fails.
    static SaleModel fromJson(const QJsonObject& json, const Clock& clock);
    QJsonObject toJson() const;
    SalePtr toEntity() const;
    // Without lines, returns, active flag, user name, cart and payments.
    SalePtr toEntitySummary() const;
    // Related returns are carried reduced: their header, client and warehouse only.
    static SaleModel fromEntity(const Sale& sale);
};

// "2024-03-01T10:15:00.000": the wall-clock time without a zone, with milliseconds, and the
// microseconds as three more digits when there are any.
QString wallTimeText(const ApiTime::WallTime& time);

} // namespace zantiro
