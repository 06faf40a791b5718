#include "features/purchase/presentation/pages/order/order_detail_page.h"

#include <utility>

namespace zantiro {

namespace {

QString titleFor(const OrderDetailPageParams& params)
{
    return params.id ? QStringLiteral("Bon de commande #%1").arg(*params.id)
                     : QStringLiteral("Nouveau bon de commande");
}

} // namespace

OrderDetailPage::OrderDetailPage(OrderDetailPageParams params, QWidget* parent)
    : PlainTitlePage(titleFor(params), true, parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("orderDetailPage"));
}

} // namespace zantiro
