/*
 * Sets up the shared pick sheet for articles: a search result becomes rows through tillRow, and
 * the row chosen is turned back into an Article for onPick. Search and onPick are moved into the
 * sheet's callbacks.
 */
#include "features/pos/presentation/entry/pos_quick_pick.h"

#include "common/money/fixed_decimals.h"
#include "core/util/joined_fields.h"
#include "features/pos/state/pos_state_notifier.h"

namespace zantiro::PosQuickPick {

namespace {

PickSheet::Row tillRow(const Article& article)
{
    return { shownField(article.name), QString(), priceText(article.sellingPriceTtc), {} };
}

} // namespace

QString priceText(const std::optional<double>& price) { return fixedDecimals(price.value_or(0), 3); }

PickSheet* create(QString initialQuery, Search search, OnPick onPick, Scheduler& scheduler, QWidget* host)
{
    PickSheet::Options options;
    options.hint = QStringLiteral("Rechercher (Entrée=ajout · ↑/↓ · Alt+1..9)");
    options.debounce = kDebounce;
    options.noneBeforeAnswer = true;
    options.rowHeight = 52;
    options.listHeight = 0;
    options.heightFactor = 0.7;
    // Uses the till state's own test for a code, not quickAddLooksLikeBarcode.
    options.picksAlone = [](const QString& text) { return PosStateNotifier::_looksLikeBarcode(text); };
    // The any_cast throws on another type, so the items behind the rows must stay Article values.
    auto* sheet = new PickSheet(
        initialQuery,
        [search = std::move(search)](
            QString text) { return PickSheet::rowsOf(search(std::move(text)), &tillRow); },
        [onPick = std::move(onPick)](
            std::any item) { return onPick(std::any_cast<Article>(std::move(item))); },
        scheduler, std::move(options), host);
    sheet->setObjectName(QString::fromLatin1(kName));
    return sheet;
}

} // namespace zantiro::PosQuickPick
