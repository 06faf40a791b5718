#pragma once

#include "features/articles/public/article.h"
#include "features/depots/public/depot.h"

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One article taken out by a stock exit.
struct StockExitLine {
    std::optional<qint64> id; // absent until the server stored the line
    qint64 productId = 0; // 0: a line without article
    std::optional<Article> product;
    double quantity = 0;
    int numberPiece = 0;
    double unitCostHt = 0;
    double unitCostTtc = 0;
    double lineTotalHt = 0;
    double lineTotalTtc = 0;

    // New figures; the line's identity (id, product, pieces) stays.
    StockExitLine copyWith(double quantity, double unitCostHt, double unitCostTtc, double lineTotalHt,
        double lineTotalTtc) const;
    // The product the line is about: its id, else its product object's, else none.
    std::optional<qint64> key() const;
};

// A stock exit order ("bon de sortie"): goods leaving one warehouse outside any sale.
struct StockExit {
    std::optional<qint64> id;
    std::optional<QString> numberBS;
    QString orderDate;
    double totalAmount = 0;
    bool calcWithWeight = false;
    std::optional<QString> status; // "DRAFT", "VALIDATED", "CANCELED", in any case
    std::optional<QString> reason;
    std::optional<QString> destination;
    qint64 warehouseId = 0;
    std::optional<Depot> warehouse;
    QList<StockExitLine> orderDetails;

    bool isValidated() const;
    bool isCancelled() const;
    // "Brouillon", "Validé", "Annulé"; none for a status without words (or none).
    std::optional<QString> statusWords() const;
    // The warehouse's name, else its id as text.
    QString warehouseLabel() const;
};

} // namespace zantiro
