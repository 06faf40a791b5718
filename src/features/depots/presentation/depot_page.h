#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "features/depots/public/depot.h"

#include <QWidget>

#include <memory>

namespace zantiro {

class AppLocalizations;
class ProviderContainer;
class ProviderSubscription;

// The warehouses screen: the active warehouses of each loaded page, searched by name in the page.
// No server operation creates, changes or deletes a warehouse, so the screen offers none.
class DepotPage : public QWidget {
    Q_OBJECT

public:
    explicit DepotPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~DepotPage() override;

    GenericListPage<Depot>* list() const { return m_list; }

private:
    GenericListPage<Depot>::Params params(const AppLocalizations& texts) const;

    ProviderContainer& m_container;
    GenericListPage<Depot>* m_list = nullptr;
    std::unique_ptr<ProviderSubscription> m_reloadSubscription;
};

} // namespace zantiro
