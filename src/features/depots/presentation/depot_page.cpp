/*
 * Shows the warehouses in a generic list. params() gathers the texts, callbacks and current
 * provider values; the constructor uses it to create the list, and a language change applies it
 * again. Rows are fetched through DepotController, and a subscription passes reload requests on as
 * a new reload key.
 */
#include "features/depots/presentation/depot_page.h"

#include "common/widgets/ui_locale.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/providers.h"
#include "gen_l10n/app_localizations.h"

#include <QBoxLayout>
#include <QPointer>

#include <stdexcept>

namespace zantiro {

DepotPage::DepotPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("depotPage"));
    // Created first, because the subscription and the translation binding below both use m_list.
    m_list = new GenericListPage<Depot>(params(loc(this)), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);

    // The QPointer turns null when the list is destroyed, so a late trigger does nothing.
    m_reloadSubscription = std::make_unique<ProviderSubscription>(
        m_container.listen(depotReloadTriggerProvider, [list = QPointer(m_list)](int next) {
            if (list)
                list->setReloadKey(next);
        }));
    // The titles follow the UI language; the list keeps its records and its place.
    bindTranslations(this, [this](const AppLocalizations& texts) { m_list->setParams(params(texts)); });
}

// Defined here because the header only forward-declares ProviderSubscription, which unique_ptr
// needs complete to delete.
DepotPage::~DepotPage() = default;

GenericListPage<Depot>::Params DepotPage::params(const AppLocalizations& texts) const
{
    QPointer<DepotController> controller = m_container.notifier(depotControllerProvider);
    GenericListPage<Depot>::Params p;
    p.title = texts.depotList();
    p.columns = { texts.depotName(), QStringLiteral("Code"), texts.depotActive() };
    p.rowCells = [](const Depot& depot) {
        return QList<GenericListCell> { depot.shownName(), depot.code.value_or(QString()),
            depot.active.value_or(false) ? QStringLiteral("Oui") : QStringLiteral("Non") };
    };
    // The list may ask for a page after the controller is destroyed. The null check turns that
    // into an exception, thrown by the call itself and not through the task.
    p.fetchPage = [controller](int page, int size) {
        if (!controller)
            throw std::logic_error("the warehouse controller is gone");
        return controller->fetchPage(page, size);
    };
    p.searchTextOf = [](const Depot& depot) { return depot.name; };
    // An unknown active flag counts as inactive. The filter runs on fetched records, so a page of
    // 20 with 3 inactive shows 17.
    p.clientFilter = [](const Depot& depot) { return depot.active.value_or(false); };
    p.hasActiveFilters = false;
    // Read afresh on each call, so a language change after two reloads passes 2 and not the
    // initial 0.
    p.reloadKey = m_container.read(depotReloadTriggerProvider);
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

} // namespace zantiro
