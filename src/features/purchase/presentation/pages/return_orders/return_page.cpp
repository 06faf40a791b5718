#include "features/purchase/presentation/pages/return_orders/return_page.h"

#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/network/transport_error.h"

#include <utility>

namespace zantiro {

ReturnPage::ReturnPage(ReturnPageClosed onClosed, QWidget* parent)
    : QWidget(parent)
    , m_onClosed(std::move(onClosed))
{
}

ReturnPage::~ReturnPage()
{
    if (m_onClosed)
        m_onClosed(m_saved);
}

void ReturnPage::finish(bool saved)
{
    m_saved = m_saved || saved;
    if (Navigator* navigator = Navigator::of(this))
        navigator->pop();
}

bool ReturnPage::answerLost(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& api) {
        return api.status().value_or(0) == 0 && api.code()
            && *api.code() != kindName(TransportErrorKind::cancel);
    } catch (...) {
        return false;
    }
}

} // namespace zantiro
