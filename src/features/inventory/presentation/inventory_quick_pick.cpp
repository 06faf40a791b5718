/*
 * Adapts the generic PickSheet to products. Each search is wrapped so that a failure is reported,
 * its products become rows, and a picked row's std::any item is cast back to a product for onPick.
 */
#include "features/inventory/presentation/inventory_quick_pick.h"

#include "common/money/fixed_decimals.h"
#include "core/async/fire_and_forget.h"

#include <exception>
#include <utility>

namespace zantiro::InventoryQuickPick {

namespace {

PickSheet::Row countRow(const CountableProduct& product)
{
    return { product.name, QString(), priceText(product.sellingPriceTtc), {} };
}

// The sheet keeps its rows on a failure and says nothing: the failure is reported here.
QCoro::Task<QList<CountableProduct>> reported(QCoro::Task<QList<CountableProduct>> searching)
{
    try {
        // Awaited inside the try: handing the task back unawaited would let its exception pass the
        // catch.
        co_return co_await searching;
    } catch (const std::exception&) {
        reportUncaughtAsyncError(std::current_exception());
        // Thrown again so that the sheet sees a failure and not an empty answer.
        throw;
    }
}

} // namespace

// A missing price and a price of 0 look the same, 0.000; 2.5 gives 2.500.
QString priceText(const std::optional<double>& price) { return fixedDecimals(price.value_or(0), 3); }

PickSheet* create(QString initialQuery, Search search, OnPick onPick, Scheduler& scheduler, QWidget* host)
{
    PickSheet::Options options;
    options.hint = QStringLiteral("Référence / Nom / Code-barres (Entrée=ajout)");
    options.debounce = kDebounce;
    options.trimmed = true;
    options.heightFactor = 0.9; // the field, ten rows and the handle
    auto* sheet = new PickSheet(
        initialQuery,
        [search = std::move(search)](
            QString text) { return PickSheet::rowsOf(reported(search(std::move(text))), &countRow); },
        [onPick = std::move(onPick)](
            std::any item) { return onPick(std::any_cast<CountableProduct>(std::move(item))); },
        scheduler, std::move(options), host);
    sheet->setObjectName(QString::fromLatin1(kName));
    sheet->searchField()->setAccessibleName(sheet->searchField()->placeholderText());
    return sheet;
}

} // namespace zantiro::InventoryQuickPick
