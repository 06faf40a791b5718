#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One article line of a ticket, as the server summarises it.
struct SaleTicketLine {
    qint64 id = 0;
    qint64 lineNo = 0;
    QString productName;
    double quantity = 0;
    double unitPriceHt = 0;
    double totalHt = 0;
    double totalTva = 0;
    double totalFodec = 0;
    double totalTtc = 0;
    std::optional<QString> lineType;

    bool operator==(const SaleTicketLine&) const = default;
};

// One payment of a ticket: the amount applied, the cash received and the change given back.
struct SaleTicketPayment {
    std::optional<QString> paymentType;
    std::optional<QString> status;
    std::optional<QString> flow;
    double amount = 0;
    double givenAmount = 0;
    double renderedAmount = 0;
    std::optional<QDateTime> createdAt; // with a zone: in UTC

    bool operator==(const SaleTicketPayment&) const = default;
};

// A read-only summary of one sale for its ticket: figures, lines, payments. Server codes (types,
// statuses) are kept as received.
struct SaleTicketDetails {
    QString code;
    QString documentNumber;
    std::optional<QDateTime> saleDate; // the business's wall-clock time
    QString customerName;
    std::optional<QString> customerPhone;
    std::optional<QString> warehouseName;
    std::optional<QString> storeName;
    std::optional<QString> documentType;
    std::optional<QString> docStatus;
    std::optional<QString> saleType;
    std::optional<QString> paymentStatus;
    bool canceled = false;
    double totalAmount = 0;
    double paidAmount = 0;
    double remainingAmount = 0;
    double renderedAmount = 0;
    double saleAmount = 0;
    double returnedAmount = 0;
    double netAmount = 0;
    QList<SaleTicketLine> lines;
    QList<SaleTicketPayment> payments;

    bool operator==(const SaleTicketDetails&) const = default;
};

// Ids and line numbers must be JSON numbers and list items objects: anything else fails the whole
// answer with a JsonTypeError. Amounts never fail: a text that is not a decimal with a point is 0.
struct SaleTicketDetailsModel {
    static SaleTicketDetails fromJson(const QJsonObject& json);
};

} // namespace zantiro
