/*
 * Reports a page's result from its destructor, so the opener hears it once however the page goes;
 * finish() only records the result and pops.
 */
#include "features/purchase/presentation/pages/return_orders/return_page.h"

#include "core/navigation/navigator.h"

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
    // A true from markSaved() survives finish(false).
    m_saved = m_saved || saved;
    if (Navigator* navigator = Navigator::of(this))
        navigator->pop();
}

} // namespace zantiro
