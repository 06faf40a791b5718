/*
 * Builds the article search sheet of the sale editor from the general PickSheet. It sets the
 * options, shows found articles as rows and unpacks the picked row into an Article for the
 * caller's callback.
 */
#include "features/selling/presentation/public/quick_pick_sheet.h"

#include "features/articles/public/quick_add_rules.h"

namespace zantiro::QuickPickSheet {

namespace {

PickSheet::Row sellingPickRow(const Article& article)
{
    // An article without an id shows "ID: -" in its second line.
    const QString id = article.id ? QString::number(*article.id) : QStringLiteral("-");
    return { QuickAddRules::articleLabel(article),
        QStringLiteral("ID: ") + id + QStringLiteral("  |  Code: ") + article.code, QString(), {} };
}

} // namespace

PickSheet* create(const QString& query, Search search, Pick pick, Scheduler& scheduler, QWidget* parent)
{
    PickSheet::Options options;
    options.title = QStringLiteral("Rechercher article");
    options.debounce = kDebounce;
    options.trimmed = true;
    options.searchAtOnce = true;
    options.progress = true;
    options.numbered = false;
    options.firstHighlighted = false;
    // A name longer than the sheet wraps onto another line rather than being cut.
    options.wrapLabels = true;
    // The sheet stays open after a pick and accepts further ones, so several articles can be added
    // in one go.
    options.closesAfterPick = false;
    options.picksOnce = false;
    options.listHeight = 420;
    options.fixedListHeight = true;
    options.heightFactor = 1.0;
    // Rows carry their article as std::any. The cast back throws if a row holds any other type, so
    // search results and cast must agree on Article.
    auto* sheet = new PickSheet(
        query,
        [search = std::move(search)](
            QString text) { return PickSheet::rowsOf(search(std::move(text)), &sellingPickRow); },
        [pick = std::move(pick)](std::any item) { return pick(std::any_cast<Article>(std::move(item))); },
        scheduler, std::move(options), parent);
    sheet->setObjectName(QString::fromLatin1(kName));
    return sheet;
}

} // namespace zantiro::QuickPickSheet
