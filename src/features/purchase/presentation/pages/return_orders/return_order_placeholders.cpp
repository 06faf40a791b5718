/*
 * Pages that show a title and report their result when destroyed: finish() records the result and
 * pops the page, and the base destructor hands it to the callback.
 */
#include "features/purchase/presentation/pages/return_orders/return_order_placeholders.h"

#include "core/navigation/navigator.h"

#include <utility>

namespace zantiro {

ReturnPlaceholderPage::ReturnPlaceholderPage(const QString& title, ReturnPageClosed onClosed, QWidget* parent)
    : PlainTitlePage(title, true, parent)
    , m_onClosed(std::move(onClosed))
{
}

// Reporting from here covers a page closed without finish() too; whatever the callback captured
// must still be alive then.
ReturnPlaceholderPage::~ReturnPlaceholderPage()
{
    if (m_onClosed)
        m_onClosed(m_saved);
}

void ReturnPlaceholderPage::finish(bool saved)
{
    // Stored before the pop, since the destructor reads it.
    m_saved = saved;
    if (Navigator* navigator = Navigator::of(this))
        navigator->pop();
}

// Only onClosed is moved out of params, so returnOrderId is still intact for the member below.
ReturnOrderDetailPage::ReturnOrderDetailPage(ReturnOrderDetailPageParams params, QWidget* parent)
    : ReturnPlaceholderPage(params.returnOrderId
            ? QStringLiteral("Bon de retour #%1").arg(*params.returnOrderId)
            : QStringLiteral("Nouveau bon de retour"),
        std::move(params.onClosed), parent)
    , m_returnOrderId(params.returnOrderId)
{
    setObjectName(QStringLiteral("returnOrderDetailPage"));
}

ReturnFromReceiptPage::ReturnFromReceiptPage(ReturnFromReceiptPageParams params, QWidget* parent)
    : ReturnPlaceholderPage(QStringLiteral("Créer retour depuis un BE"), std::move(params.onClosed), parent)
    , m_receiptOrderId(params.receiptOrderId)
{
    setObjectName(QStringLiteral("returnFromReceiptPage"));
}

} // namespace zantiro
