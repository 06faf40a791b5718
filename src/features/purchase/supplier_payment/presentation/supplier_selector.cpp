/*
 * Configures a searchable supplier picker whose entries come from the supplier controller, one
 * page at a time. Each load fetches the first page, with or without a query, then passes it
 * through entries() to drop suppliers without id and merge repeated ids. The picker receives its
 * loading, labelling and identity functions through its parameters, so it holds no supplier logic
 * of its own.
 */
#include "features/purchase/supplier_payment/presentation/supplier_selector.h"

#include "common/widgets/picker/picker_keys.h"
#include "core/state/provider_container.h"
#include "features/purchase/controllers/fournisseur_controller.h"
#include "features/purchase/providers/purchases_provider.h"

#include <QHash>
#include <QLineEdit>

#include <memory>

namespace zantiro {

SearchablePicker<Fournisseur>* SupplierSelector::make(
    ProviderContainer& container, Scheduler* scheduler, QWidget* parent)
{
    // The picker's own selection is appended to the answer when it lacks it.
    SearchablePicker<Fournisseur>::Params params;
    // The container is captured by reference and must outlive the picker's loads. It is read
    // before the first co_await; the query is a by-value parameter, so it lives in the coroutine's
    // own frame.
    params.load = [&container](QString query) -> QCoro::Task<QList<Fournisseur>> {
        FournisseurController* controller = container.notifier(fournisseurControllerProvider);
        QCoro::Task<PaginatedResponse<Fournisseur>> pending = query.isEmpty()
            ? controller->fetchPage(0, kPageSize)
            : controller->fetchPageWithQuery(0, kPageSize, query);
        co_return entries((co_await pending).content, std::nullopt);
    };
    params.label = &SupplierSelector::label;
    // A supplier without id would be identified as 0; entries() keeps such suppliers out of the
    // loaded list.
    params.idOf = [](const Fournisseur& f) { return QVariant::fromValue(f.id.value_or(0)); };
    params.options = { .placeholder = QStringLiteral("Sélectionner un fournisseur"),
        .searchHint = QStringLiteral("Rechercher fournisseur..."),
        .debounce = std::chrono::milliseconds(0),
        .maxPopupHeight = 420,
        .scheduler = scheduler };
    auto* picker = new SearchablePicker<Fournisseur>(std::move(params), parent);
    picker->setObjectName(QStringLiteral("supplier_payment_supplier"));
    picker->display()->setAccessibleName(QStringLiteral("Fournisseur"));
    new PickerKeys(picker, PickerKeys::Typing::opensPopup);
    return picker;
}

QList<Fournisseur> SupplierSelector::entries(
    const QList<Fournisseur>& page, const std::optional<Fournisseur>& selected)
{
    QList<Fournisseur> merged;
    QHash<qint64, qsizetype> at;
    QList<Fournisseur> all = page;
    // A selection without id is ignored, and one already in the page leaves the page's value in
    // place.
    if (selected && selected->id
        && std::none_of(
            page.cbegin(), page.cend(), [&selected](const Fournisseur& f) { return f.id == selected->id; }))
        all.append(*selected);
    // Page ids 5, 7, 5 with selection 9 give 5, 7, 9, where 5 carries the values of its second
    // occurrence.
    for (const Fournisseur& supplier : std::as_const(all)) {
        if (!supplier.id)
            continue;
        const auto found = at.constFind(*supplier.id);
        if (found != at.cend()) {
            merged[*found] = supplier;
            continue;
        }
        // The size before the append is the index the supplier is about to take, so this must come
        // first.
        at.insert(*supplier.id, merged.size());
        merged.append(supplier);
    }
    return merged;
}

QString SupplierSelector::label(const Fournisseur& fournisseur) { return fournisseur.shownLabel(); }

} // namespace zantiro
