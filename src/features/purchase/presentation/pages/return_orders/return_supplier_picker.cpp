/*
 * Builds the supplier picker: its load callback asks the supplier controller for the first page,
 * with or without a query, and hands the content to the popup. Search texts wait for the debounce
 * on the given scheduler.
 */
#include "features/purchase/presentation/pages/return_orders/return_supplier_picker.h"

#include "common/widgets/picker/picker_keys.h"
#include "core/state/provider_container.h"
#include "features/purchase/controllers/fournisseur_controller.h"
#include "features/purchase/providers/purchases_provider.h"

namespace zantiro {

SearchablePicker<Fournisseur>* ReturnSupplierPicker::make(
    ProviderContainer& container, Scheduler& scheduler, const QString& placeholder, QWidget* parent)
{
    SearchablePicker<Fournisseur>::Params params;
    // Holds the container by reference, so the container must outlive the picker. The query is a
    // by-value parameter and so lives in the coroutine across the co_await.
    params.load = [&container](QString query) -> QCoro::Task<QList<Fournisseur>> {
        FournisseurController* controller = container.notifier(fournisseurControllerProvider);
        // An empty query takes the plain list call; both calls give the same task type, awaited
        // once below.
        QCoro::Task<PaginatedResponse<Fournisseur>> pending = query.isEmpty()
            ? controller->fetchPage(0, kPageSize)
            : controller->fetchPageWithQuery(0, kPageSize, query);
        co_return (co_await pending).content;
    };
    params.label = &ReturnSupplierPicker::label;
    // Suppliers without an id all get 0 and cannot be told apart by it.
    params.idOf = [](const Fournisseur& f) { return QVariant::fromValue(f.id.value_or(0)); };
    params.options = { .placeholder = placeholder,
        .searchHint = QStringLiteral("Rechercher un fournisseur…"),
        .debounce = kDebounce,
        .maxPopupHeight = kListHeight,
        .scheduler = &scheduler };
    auto* picker = new SearchablePicker<Fournisseur>(std::move(params), parent);
    new PickerKeys(picker, PickerKeys::Typing::opensPopup);
    return picker;
}

QString ReturnSupplierPicker::label(const Fournisseur& fournisseur)
{
    // A supplier known only by its name (a saved return names no code) shows the name alone.
    return fournisseur.shownLabel();
}

} // namespace zantiro
