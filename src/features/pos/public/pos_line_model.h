#pragma once

#include "features/articles/public/article_model.h"
#include "features/pos/public/pos_line.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// A cart item as the server sends it, read strictly: a member of the wrong JSON type, or a missing
// productId, quantity or unitPrice, throws JsonTypeError. No alternative keys. The till computes,
// shows and prints with its figures, so one beyond what a till can hold (a quantity above
// kMaxQuantity, an amount above kMaxAmount, 1e308) makes the item unreadable too.
struct PosLineModel {
    static constexpr double kMaxQuantity = 1e6; // pieces or grams
    static constexpr double kMaxAmount = 1e9; // dinars
    static constexpr double kMaxDiscount = 1e6; // percent; above 100 is the server's business

    std::optional<qint64> id;
    qint64 productId = 0;
    double quantity = 0;
    double unitPrice = 0;
    QString lineType = QStringLiteral("SALE");
    std::optional<qint64> numberPiece;
    std::optional<double> discount;
    std::optional<double> soldQuantity;
    std::optional<double> alreadyReturnedQuantity;
    std::optional<double> totalPrice;
    std::optional<ArticleModel> product; // the embedded article

    static PosLineModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // "[reference] name", the reference or the name alone, or none.
    std::optional<QString> name() const;
    // Exactly "RETURN" is a return line; any other text a sale line.
    PosLine toEntity() const;
};

// A cart or sale as the server sends it. Throws JsonTypeError for a missing id, a member of the
// wrong type or an unreadable creation time.
struct PosTicketModel {
    qint64 id = 0;
    std::optional<QString> documentNumber;
    QDateTime createdAt; // now, when the answer has none
    QList<PosLineModel> cartItems;
    std::optional<QString> clientName;
    std::optional<QString> paymentMode;

    static PosTicketModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    PosTicket toEntity() const;
};

} // namespace zantiro
