#pragma once

#include "core/models/doc_type.h"
#include "core/time/api_time.h"
#include "features/clients/public/client.h"
#include "features/depots/public/depot.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

// The state of a document; the wire form is the value's name.
enum class DocStatus { DRAFT, VALIDATED, CANCELED };
// The payment state the server computes; the wire form is the value's name.
enum class PaymentStatus { UNPAID, PARTIAL_PAID, PAID, CANCELED };
// A sale or a return ("SALE", "RETURN").
enum class SaleType { normal, returnSale };

struct DocStatusX {
    // Compared upper-cased; an unknown text gives none.
    static std::optional<DocStatus> fromString(const std::optional<QString>& text);
    static QString name(DocStatus status);
    // The label of the sales list.
    static QString label(DocStatus status);
};

struct PaymentStatusX {
    // An unknown text is UNPAID; only no text gives none.
    static std::optional<PaymentStatus> fromString(const std::optional<QString>& text);
    static QString name(PaymentStatus status);
    static QString label(PaymentStatus status);
};

struct SaleTypeX {
    // Compared upper-cased; an unknown text gives none.
    static std::optional<SaleType> fromBackend(const std::optional<QString>& text);
    static QString toBackend(SaleType type);
};

// "Ticket", "Bon de livraison (BL)", "Facture".
QString docTypeLabel(DocType type);

// One line of a sales document. Rates are percentages here (19 is 19 %); the wire carries fractions.
struct Saleligne {
    std::optional<qint64> id;
    std::optional<qint64> saleId;
    std::optional<qint64> productId;
    std::optional<QString> productName;
    double quantity = 0;
    std::optional<qint64> numberPiece;
    double unitPriceHt = 0;
    double tvaRate = 0;
    double fodecRate = 0;
    double discountRate = 0;
    double discountAmount = 0; // used when the rate is 0
    double totalHt = 0;
    double totalTva = 0;
    double totalFodec = 0;
    double totalTtc = 0;

    // Lenient amounts and rates (an unreadable one is 0); a non-integer id fails with JsonTypeError.
    static Saleligne fromJson(const QJsonObject& json);
    // Every key, rates as fractions.
    QJsonObject toJson() const;

    // The four totals from quantity, price, rates and discount, in decimals to the millime. VAT
    // and FODEC are taken on the discounted base; a negative base counts as 0.
    void computeTotalsFallback();

    bool operator==(const Saleligne&) const = default;
};

struct Sale;
// Sales are shared, never compared by value: two are the same sale only when they are the same object.
using SalePtr = std::shared_ptr<const Sale>;

// What a sale's entity and its model both hold, with the same types: the header a return's
// summary carries.
struct SaleHeader {
    std::optional<qint64> id;
    std::optional<QString> code;
    ApiTime::WallTime saleDate;
    std::optional<qint64> pointOfSale;
    double totalAmount = 0;
    // The server sent a total that reads as no number ("1,5"): it is said unreadable, never 0.
    bool totalUnreadable = false;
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
    std::optional<qint64> clientId;
    std::optional<qint64> warehouseId;
};

// The rest they share: the lines, the cart and payments as received, the documents it came from.
struct SaleContent {
    QJsonValue shoppingCart; // held as received, sent back unchanged (null when none)
    QList<Saleligne> saleDetails;
    std::optional<QList<QJsonObject>> payments; // held as received
    std::optional<qint64> quotationId;
    std::optional<QString> quotationNumber;
    std::optional<qint64> manufacturingOrderId;
    std::optional<QString> manufacturingOrderNumber;
    std::optional<qint64> sourceSaleId;
    std::optional<QString> sourceSaleNumber;
    std::optional<bool> stampApplied;
    std::optional<double> stampAmount;
};

// A sales document: a till ticket, a delivery note or an invoice, each a sale or a return. A value
// once built; a changed document is a new record.
struct Sale : SaleHeader, SaleContent {
    std::optional<Client> client;
    std::optional<Depot> warehouse;
    QList<SalePtr> relatedReturns; // summaries: their own lines and returns are empty

    bool operator==(const Sale&) const = delete;

    // A copy in which only the cancelled flag is replaced.
    SalePtr copyWith(std::optional<bool> canceled) const;
    // The same keys as the document model writes.
    QJsonObject toJson() const;
};

} // namespace zantiro
