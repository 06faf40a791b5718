/*
 * Wires a pick sheet to articles: the caller's search answers a list of articles, each turned into
 * a row, and the chosen row comes back as a std::any that is unwrapped before onPick runs. Both
 * callables are moved into the sheet's own closures, so they live as long as the sheet needs them.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"

#include "common/money/fixed_decimals.h"
#include "features/articles/public/quick_add_rules.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_math.h"

namespace zantiro::QuickAddPick {

namespace {

PickSheet::Row purchasePickRow(const Article& article)
{
    // A missing selling price shows as zero, just like a price that really is 0.
    return { QuickAddRules::articleLabel(article), QString(),
        fixedDecimals(article.sellingPriceTtc.value_or(0), 3), {} };
}

} // namespace

PickSheet* create(
    const QString& initialQuery, Search search, OnPick onPick, Scheduler& scheduler, QWidget* host)
{
    PickSheet::Options options;
    options.hint = QStringLiteral("Rechercher un article (Entrée · ↑/↓ · Alt+1..9)…");
    options.debounce = kDebounce;
    options.rowHeight = 44;
    options.listHeight = 360;
    options.heightFactor = 0.8;
    options.picksAlone = [](const QString& text) { return QuickAddMath::pickLooksLikeCode(text); };
    // The any_cast throws std::bad_any_cast on anything but an Article, so search and pick must
    // keep to that one type.
    auto* sheet = new PickSheet(
        initialQuery,
        [search = std::move(search)](
            QString text) { return PickSheet::rowsOf(search(std::move(text)), &purchasePickRow); },
        [onPick = std::move(onPick)](
            std::any item) { return onPick(std::any_cast<Article>(std::move(item))); },
        scheduler, std::move(options), host);
    sheet->setObjectName(QString::fromLatin1(kName));
    return sheet;
}

} // namespace zantiro::QuickAddPick
