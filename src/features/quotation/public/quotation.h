#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One line of a quotation. Rates are percentages in memory (19 means 19 %); the totals are the
// server's, 0 on a line the client built.
struct QuotationLine {
    std::optional<qint64> id;
    qint64 productId = 0;
    std::optional<QString> productCode;
    std::optional<QString> productName;
    qint64 lineNo = 1;
    std::optional<QString> description;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> depth;
    double quantity = 0;
    std::optional<QString> unit;
    double unitPriceHt = 0;
    double discountRate = 0;
    double tvaRate = 0;
    double fodecRate = 0;
    double totalHt = 0;
    double totalFodec = 0;
    double totalTva = 0;
    double totalTtc = 0;

    // "code - name", whichever of the two is not blank, else "Produit #" and the product id.
    QString displayLabel() const;

    bool operator==(const QuotationLine&) const = default;
};

// A priced offer to a client ("Devis"). The server numbers it, computes its totals and moves it
// along "DRAFT", "SENT", "ACCEPTED", "REJECTED", "CANCELED" (statuses compared upper-cased).
struct Quotation {
    std::optional<qint64> id;
    std::optional<QString> number;
    QString status = QStringLiteral("DRAFT");
    qint64 clientId = 0;
    std::optional<QString> clientName;
    std::optional<qint64> warehouseId;
    std::optional<QString> warehouseName;
    std::optional<QString> quotationDate; // as the server sends it
    std::optional<QString> validUntil;
    std::optional<QString> projectName;
    std::optional<QString> siteAddress;
    std::optional<QString> note;
    double totalHt = 0;
    double totalFodec = 0;
    double totalTva = 0;
    double totalTtc = 0;
    double depositRate = 0; // a percentage of totalTtc: 30 means 30 %
    double depositAmount = 0;
    bool requiresManufacturing = false;
    bool manufacturingPrepared = false;
    bool deliveryNoteIssued = false;
    std::optional<qint64> deliveryNoteId;
    std::optional<QString> deliveryNoteNumber;
    QList<QuotationLine> lines;

    bool hasStatus(QStringView upper) const;
    bool isDraft() const;
    bool isAccepted() const;
    bool canPrepareManufacturing() const;
    bool canCreateDeliveryNoteDirect() const;
    bool canCancel() const;

    bool operator==(const Quotation&) const = default;
};

} // namespace zantiro
