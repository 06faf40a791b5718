#pragma once

#include <QString>

namespace zantiro::StockRoutes {

// The pages of other features that the stock history and the investigation open, by route name.
// The receipt-order editor: with "receiptOrderId" it opens that order, without it a new one.
inline const QString kReceiptOrderDetail = QStringLiteral("receiptOrderDetail");
inline const QString kReceiptOrderId = QStringLiteral("receiptOrderId");
// A sale's ticket details, with "saleId".
inline const QString kSaleTicketDetails = QStringLiteral("saleTicketDetails");
inline const QString kSaleId = QStringLiteral("saleId");

} // namespace zantiro::StockRoutes
