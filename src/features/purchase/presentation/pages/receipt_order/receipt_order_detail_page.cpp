#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"

#include <utility>

namespace zantiro {

ReceiptOrderDetailPage::ReceiptOrderDetailPage(ReceiptOrderDetailPageParams params, QWidget* parent)
    : PlainTitlePage(titleFor(params), true, parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("receiptOrderDetailPage"));
}

QString ReceiptOrderDetailPage::titleFor(const ReceiptOrderDetailPageParams& params)
{
    if (!params.id && params.fromOrder)
        return QStringLiteral("Nouveau bon d'entrée depuis %1")
            .arg(params.fromOrder->code.value_or(QStringLiteral("le bon de commande")));
    if (!params.id)
        return QStringLiteral("Nouveau bon d'entrée");
    if (params.correctionFromValidated)
        return QStringLiteral("Correction du bon d'entrée #%1").arg(*params.id);
    return QStringLiteral("Bon d'entrée #%1").arg(*params.id);
}

} // namespace zantiro
