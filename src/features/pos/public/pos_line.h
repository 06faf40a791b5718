#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// A cart line is sold or taken back; only the kind gives a line total its sign.
enum class PosLineType { sale, returnLine };

// "SALE" or "RETURN".
QString wireName(PosLineType type);
// "PosLineType.sale": for diagnostics.
QString textForm(PosLineType type);

// One line of the till's cart. Cart editing changes id, quantity, discount and lineType in place.
struct PosLine {
    std::optional<qint64> id; // the server cart item; none until stored
    double quantity = 0; // positive for both kinds
    double unitPrice = 0; // VAT included
    qint64 productId = 0;
    std::optional<QString> name;
    std::optional<qint64> numberPiece; // sectors counting pieces beside a weight
    std::optional<double> discount; // percent; none counts as 0
    std::optional<double> totalPrice; // a fixed amount replacing the computed one
    std::optional<double> soldQuantity; // return lines: sold on the original sale
    std::optional<double> alreadyReturnedQuantity; // return lines: returned before
    PosLineType lineType = PosLineType::sale;

    // price x quantity x (1 - discount/100) in decimals to the millime, or totalPrice as given; its absolute
    // value, negated for a return line. The discount is not clamped.
    double total() const;
    // Every key written, absent values as null: the cart-item body.
    QJsonObject toJson() const;

    friend bool operator==(const PosLine&, const PosLine&) = default;
};

// A server cart, or a validated sale.
struct PosTicket {
    qint64 id = 0;
    std::optional<QString> documentNumber;
    QDateTime createdAt;
    QList<PosLine> cartItems;
    std::optional<QString> clientName;
    std::optional<QString> paymentMode;

    // The lines' totals added in order, not rounded.
    double total() const;
    QJsonObject toJson() const;

    friend bool operator==(const PosTicket&, const PosTicket&) = default;
};

} // namespace zantiro
