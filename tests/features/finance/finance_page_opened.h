#pragma once

// The finance page on one of its tabs as the shell holds it, in a navigator window of a laptop's
// width, for the suites that work its tabs.
#include "features/finance/presentation/pages/finance_page.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"

#include <QBoxLayout>
#include <QWidget>

#include <memory>

namespace zantiro::test {

struct OpenedFinancePage {
    QWidget* holder; // the page as the shell holds it
    FinancePage* page;
    NavigatorWindow window;

    OpenedFinancePage(AppFixture& f, int tab)
        : holder(new QWidget)
        , page(new FinancePage(*f.container, tab, false, holder))
        , window(std::unique_ptr<QWidget>(holder), 1366)
    {
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        window.navigator.resize(1366, 768);
    }
    bool settled() const { return page->initialLoadDone() && !page->isRefreshing(); }
    template <class T> T* tab(int index) const { return qobject_cast<T*>(page->tab(index)); }
};

} // namespace zantiro::test
