#pragma once

#include "features/b2b_portal/public/b2b_status.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::b2b {

// The portal's answers as records. Texts, whole numbers and booleans are read strictly (another
// JSON type fails the whole answer with JsonTypeError), amounts leniently (asDouble). Every reader
// takes a decoded object and never gives "nothing".

// A number, or a text holding a number written with a point ("12.500", " 1e3 "); nothing for
// anything else ("12,5", true, an array) and for what is not finite.
std::optional<double> asDouble(const QJsonValue& value);
double asDoubleOr(const QJsonValue& value, double fallback = 0);

struct Account {
    QString email;
    std::optional<QString> phone;
    std::optional<QString> displayName;
    std::optional<QString> status;

    // The display name when there is one, else the e-mail.
    QString title() const;
    static Account fromJson(const QJsonObject& json);
};

// One supplier company the account is linked to, known by its tenant id.
struct Membership {
    QString supplierTenantId;
    QString supplierName;
    std::optional<QString> customerCode;
    LinkStatus linkStatus = LinkStatus::unknown;

    static Membership fromJson(const QJsonObject& json);
};

// The answer of the sign-in and of the token exchange.
struct Session {
    QString accessToken;
    QString refreshToken;
    Account account;
    QList<Membership> memberships;

    static Session fromJson(const QJsonObject& json);
};

// The answer of the account query.
struct Me {
    Account account;
    QList<Membership> memberships;

    static Me fromJson(const QJsonObject& json);
};

// A supplier the account may ask to be linked to.
struct SupplierDirectoryEntry {
    QString supplierTenantId;
    QString name;
    std::optional<QString> logoUrl;

    static SupplierDirectoryEntry fromJson(const QJsonObject& json);
};

struct Product {
    QString productId;
    QString reference;
    QString name;
    std::optional<QString> description;
    std::optional<QString> categoryName;
    std::optional<QString> imageUrl;
    QString unit;
    double priceHt = 0; // without taxes
    double priceTtc = 0; // taxes included
    std::optional<double> promotionPriceTtc;
    bool hasPromotion = false;
    StockStatus stockStatus = StockStatus::unknown;
    double minOrderQty = 1;
    std::optional<double> packageQty;

    static Product fromJson(const QJsonObject& json);
};

struct PromotionProduct {
    QString productId;
    QString name;
    double priceTtc = 0;
    double promotionPriceTtc = 0;

    static PromotionProduct fromJson(const QJsonObject& json);
};

struct Promotion {
    QString title;
    std::optional<QString> description;
    std::optional<QString> startDate; // the server's text, parsed for display
    std::optional<QString> endDate;
    QList<PromotionProduct> products;

    static Promotion fromJson(const QJsonObject& json);
};

// A row of the order list and of the dashboard's latest orders.
struct OrderSummary {
    QString orderId;
    QString orderNumber;
    QString supplierTenantId;
    QString supplierName;
    OrderStatus status = OrderStatus::unknown;
    double totalTtc = 0;
    qint64 linesCount = 0;
    std::optional<QDateTime> createdAt;

    static OrderSummary fromJson(const QJsonObject& json);
};

struct OrderTotals {
    double totalHt = 0;
    double totalTva = 0;
    double totalTtc = 0;
    QString currency;

    static OrderTotals fromJson(const QJsonObject& json);
};

struct OrderLine {
    QString productId;
    QString name;
    double quantity = 0;
    double unitPriceHt = 0;
    double discount = 0;
    double lineTotalTtc = 0;

    static OrderLine fromJson(const QJsonObject& json);
};

// One step of an order's history.
struct TimelineEvent {
    OrderStatus status = OrderStatus::unknown;
    std::optional<QDateTime> at;
    QString label;

    static TimelineEvent fromJson(const QJsonObject& json);
};

struct OrderDetail {
    QString orderId;
    QString orderNumber;
    QString supplierName;
    OrderStatus status = OrderStatus::unknown;
    std::optional<QDateTime> createdAt;
    std::optional<QString> requestedDeliveryDate; // the server's text
    std::optional<QDateTime> deliveredAt;
    std::optional<QString> note;
    std::optional<OrderTotals> totals;
    QList<OrderLine> lines;
    QList<TimelineEvent> timeline;

    static OrderDetail fromJson(const QJsonObject& json);
};

// The answer of an order placement.
struct OrderCreated {
    QString orderId;
    QString orderNumber;
    OrderStatus status = OrderStatus::unknown;
    std::optional<QDateTime> createdAt;

    static OrderCreated fromJson(const QJsonObject& json);
};

struct Invoice {
    QString invoiceId;
    QString invoiceNumber;
    QString supplierName;
    InvoiceStatus status = InvoiceStatus::unknown;
    std::optional<QString> issuedAt; // the server's texts
    std::optional<QString> dueDate;
    double totalHt = 0;
    double totalTva = 0;
    double totalTtc = 0;
    double paidAmount = 0;
    double remainingAmount = 0;
    QString currency;

    static Invoice fromJson(const QJsonObject& json);
};

// The account's position with one supplier.
struct Balance {
    double currentBalance = 0;
    std::optional<double> creditLimit;
    std::optional<double> availableCredit;
    double overdueAmount = 0;
    std::optional<QString> nextDueDate;
    QString currency;
    std::optional<QDateTime> lastUpdatedAt;

    static Balance fromJson(const QJsonObject& json);
};

// Figures over all linked suppliers.
struct Dashboard {
    qint64 suppliersCount = 0;
    qint64 pendingOrdersCount = 0;
    double currentBalanceTotal = 0;
    double overdueAmountTotal = 0;
    QString currency;
    QList<OrderSummary> latestOrders;
    QList<Promotion> activePromotions;

    static Dashboard fromJson(const QJsonObject& json);
};

// The entries of a list that are objects, read in order; a value that is no array gives none.
template <class Record, class Reader> QList<Record> readObjects(const QJsonValue& value, Reader reader)
{
    QList<Record> records;
    if (!value.isArray())
        return records;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& entry : array) {
        if (entry.isObject())
            records.append(reader(entry.toObject()));
    }
    return records;
}

// Page number and page count of a page answer holding itemCount items (the count never 0).
struct PageNumbers {
    qint64 page = 0;
    qint64 totalPages = 1;
};
PageNumbers pageNumbers(const QJsonObject& json, qsizetype itemCount);
// The items of a page answer: "content", else "items".
QJsonValue pageItems(const QJsonObject& json);

// One page of a list answer, pages counted from 0.
template <class Record> struct Paged {
    QList<Record> items;
    qint64 page = 0;
    qint64 totalPages = 1;

    template <class Reader> static Paged fromJson(const QJsonObject& json, Reader reader)
    {
        Paged paged;
        paged.items = readObjects<Record>(pageItems(json), reader);
        const PageNumbers numbers = pageNumbers(json, paged.items.size());
        paged.page = numbers.page;
        paged.totalPages = numbers.totalPages;
        return paged;
    }
};

Paged<Product> productPageFromJson(const QJsonObject& json);
Paged<Invoice> invoicePageFromJson(const QJsonObject& json);
Paged<OrderSummary> orderSummaryPageFromJson(const QJsonObject& json);

} // namespace zantiro::b2b
