/*
 * Checks the rules that decide which pages a user may reach: whether one page may open, which page
 * to land on instead, and which menu entries survive a permission filter. The data rows pair an
 * AppContext, built from small menu builders, with the answer expected for it, and the rules are
 * asked with that context and one shared page catalog. The pruning test instead filters a single
 * hand-written menu twice, under different permissions, and checks the results by position, so the
 * order of its entries matters.
 */
#include "features/home/domain/page_rules.h"

#include <QTest>

using namespace zantiro;

// QTest carries column values in QVariant, so addColumn and QFETCH need this type registered as a
// metatype.
Q_DECLARE_METATYPE(zantiro::AppContext)

namespace {

// A leaf entry: the code fills the first two fields, while icon, order index and children stay
// empty.
AppMenuItem page(const QString& code, const QString& key)
{
    return AppMenuItem { code, code, std::nullopt, key, std::nullopt, {} };
}

// The icon and the order index 3 are there so that pruning can be checked to keep them when it
// drops some of the children. Without a key the group is a plain heading; with one it is a page as
// well.
AppMenuItem group(const QString& code, QList<AppMenuItem> children, std::optional<QString> key = std::nullopt)
{
    return AppMenuItem { code, code, QStringLiteral("inventory"), key, 3, std::move(children) };
}

// Builds a flat menu in the order of the keys. The key is kept exactly as given and its upper-case
// form becomes the code, so "dashboard" gives the entry DASHBOARD that opens "dashboard".
AppContext menuOf(QStringList keys, QSet<QString> permissions = {})
{
    AppContext context;
    for (const QString& key : keys)
        context.menu.append(page(key.toUpper(), key));
    context.permissions = std::move(permissions);
    return context;
}

// The pages as their features register them: a few guarded, a few not, the one always open.
const ShellPageCatalog& catalog()
{
    // Built on the first call and shared by the rows after that; the lambda lets the catalog be
    // filled and still be const.
    static const ShellPageCatalog pages = [] {
        ShellPageCatalog made;
        // These carry no permission, so being in the menu is enough to open them.
        for (const char* key : { "dashboard", "analytics", "selling", "helpNotes", "finance", "print" })
            made.add(QString::fromLatin1(key), { .title = QString::fromLatin1(key) });
        made.add(QStringLiteral("articles"),
            { .title = QStringLiteral("articles"), .permission = QStringLiteral("PRODUCT_VIEW") });
        made.add(QStringLiteral("pos"),
            { .title = QStringLiteral("pos"), .permission = QStringLiteral("SALE_CREATE") });
        made.add(QStringLiteral("users"),
            { .title = QStringLiteral("users"), .permission = QStringLiteral("USER_VIEW") });
        // The flag outweighs the permission for opening the page, but not for listing it: without
        // STOCK_VIEW the pruning test expects its menu entry to go.
        made.add(QStringLiteral("negativeStock"),
            { .title = QStringLiteral("negativeStock"),
                .permission = QStringLiteral("STOCK_VIEW"),
                .alwaysOpens = true });
        return made;
    }();
    return pages;
}

// Reads the top level only; children have to be compared on their own.
QStringList codes(const QList<AppMenuItem>& items)
{
    QStringList result;
    for (const AppMenuItem& item : items)
        result << item.code;
    return result;
}

} // namespace

class TestPageRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pageRule_data();
    void pageRule();
    void fallback_data();
    void fallback();
    void pruning();
};

void TestPageRules::pageRule_data()
{
    QTest::addColumn<AppContext>("context");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("allowed");

    // Neither group has a page key, so "selling" can be found only by descending two levels, from
    // A through B to C.
    const AppContext deep {
        { group(QStringLiteral("A"),
            { group(QStringLiteral("B"), { page(QStringLiteral("C"), QStringLiteral("selling")) }) }) },
        {}
    };
    QTest::newRow("negative stock with nothing")
        << AppContext::empty() << QStringLiteral("negativeStock") << true;
    QTest::newRow("not in the menu") << AppContext::empty() << QStringLiteral("dashboard") << false;
    QTest::newRow("in the menu, no code needed")
        << menuOf({ QStringLiteral("dashboard") }) << QStringLiteral("dashboard") << true;
    QTest::newRow("in the menu without its code")
        << menuOf({ QStringLiteral("articles") }) << QStringLiteral("articles") << false;
    QTest::newRow("in the menu with its code")
        << menuOf({ QStringLiteral("articles") }, { QStringLiteral("PRODUCT_VIEW") })
        << QStringLiteral("articles") << true;
    // The right is held but spelled in lower case: permission codes must match exactly.
    QTest::newRow("code in the wrong case")
        << menuOf({ QStringLiteral("articles") }, { QStringLiteral("product_view") })
        << QStringLiteral("articles") << false;
    // Here the right is held and only the menu key differs, "Articles" against "articles", so the
    // refusal comes from the case of the key.
    QTest::newRow("key with a capital")
        << menuOf({ QStringLiteral("Articles") }, { QStringLiteral("PRODUCT_VIEW") })
        << QStringLiteral("articles") << false;
    QTest::newRow("code without the menu")
        << menuOf({}, { QStringLiteral("PRODUCT_VIEW") }) << QStringLiteral("articles") << false;
    // In the menu, with its right, but registered by no feature: never opens.
    QTest::newRow("unregistered key")
        << menuOf({ QStringLiteral("transporteurs") }, { QStringLiteral("PRODUCT_VIEW") })
        << QStringLiteral("transporteurs") << false;
    QTest::newRow("third level counts") << deep << QStringLiteral("selling") << true;
    // The group's own key opens "finance" even though its single child leads to another page.
    QTest::newRow("group page key counts")
        << AppContext { { group(QStringLiteral("G"), { page(QStringLiteral("X"), QStringLiteral("pos")) },
                            QStringLiteral("finance")) },
               {} }
        << QStringLiteral("finance") << true;
}

void TestPageRules::pageRule()
{
    QFETCH(AppContext, context);
    QFETCH(QString, page);
    QFETCH(bool, allowed);
    QCOMPARE(PageRules::canShowPage(catalog(), page, context), allowed);
}

void TestPageRules::fallback_data()
{
    QTest::addColumn<AppContext>("context");
    QTest::addColumn<QString>("fallback");
    // The dashboard is the last resort even when the menu does not hold it, a case in which
    // canShowPage refuses that same page.
    QTest::newRow("empty menu") << AppContext::empty() << QStringLiteral("dashboard");
    // The menu lists helpNotes first, yet selling wins: the choice follows the rule's own order of
    // preference, not the menu's.
    QTest::newRow("selling and help")
        << menuOf({ QStringLiteral("helpNotes"), QStringLiteral("selling") }) << QStringLiteral("selling");
    QTest::newRow("dashboard first") << menuOf(
        { QStringLiteral("pos"), QStringLiteral("dashboard") }, { QStringLiteral("SALE_CREATE") })
                                     << QStringLiteral("dashboard");
    // Without SALE_CREATE the till is passed over and the next page that may open is taken.
    QTest::newRow("till without its code")
        << menuOf({ QStringLiteral("pos"), QStringLiteral("helpNotes") }) << QStringLiteral("helpNotes");
    // The till may open here and comes first in the menu, but analytics ranks before it.
    QTest::newRow("till with its code")
        << menuOf({ QStringLiteral("pos"), QStringLiteral("analytics") }, { QStringLiteral("SALE_CREATE") })
        << QStringLiteral("analytics");
    // Finance could open, being in the menu and unguarded, but it is no candidate for a fallback.
    QTest::newRow("only pages outside the list")
        << menuOf({ QStringLiteral("finance") }) << QStringLiteral("dashboard");
}

void TestPageRules::fallback()
{
    QFETCH(AppContext, context);
    QFETCH(QString, fallback);
    QCOMPARE(PageRules::fallbackPage(catalog(), context), fallback);
}

void TestPageRules::pruning()
{
    const QList<AppMenuItem> menu {
        page(QStringLiteral("DASH"), QStringLiteral("dashboard")),
        group(QStringLiteral("ADMIN"),
            { page(QStringLiteral("USERS"), QStringLiteral("users")),
                page(QStringLiteral("PRINT"), QStringLiteral("print")) }),
        group(QStringLiteral("PEOPLE"), { page(QStringLiteral("ROLES"), QStringLiteral("users")) }),
        group(QStringLiteral("USERS_GROUP"), { page(QStringLiteral("HELP"), QStringLiteral("helpNotes")) },
            QStringLiteral("users")),
        group(QStringLiteral("EMPTY"), {}),
        page(QStringLiteral("NEG"), QStringLiteral("negativeStock")),
        page(QStringLiteral("ODD"), QStringLiteral("somethingElse")),
    };
    // PRODUCT_VIEW guards nothing in this menu, so the entries for "users" and "negativeStock"
    // count as forbidden.
    const AppContext context { menu, { QStringLiteral("PRODUCT_VIEW") } };
    const QList<AppMenuItem> kept = PageRules::filterMenuByPermission(menu, catalog(), context);

    // A forbidden page goes; a group keeps its allowed children; a group left empty goes, and so does
    // a group that never had anything. Unknown keys are left alone.
    QCOMPARE(codes(kept),
        (QStringList { QStringLiteral("DASH"), QStringLiteral("ADMIN"), QStringLiteral("USERS_GROUP"),
            QStringLiteral("ODD") }));
    // Positions are those after pruning: PEOPLE lost its one child and is gone, which leaves ADMIN
    // at 1 and USERS_GROUP at 2.
    QCOMPARE(codes(kept[1].children), QStringList { QStringLiteral("PRINT") });
    QCOMPARE(kept[1].icon, std::optional(QStringLiteral("inventory")));
    QCOMPARE(kept[1].orderIndex, std::optional<qint64>(3));
    // Its own page refused, the group stays as a plain heading.
    QCOMPARE(kept[2].pageKey, std::nullopt);
    QCOMPARE(codes(kept[2].children), QStringList { QStringLiteral("HELP") });

    // With both rights held, EMPTY is the one entry of seven to go. Six remain, with USERS_GROUP
    // at 3 and NEG at 4.
    const AppContext allowed { menu, { QStringLiteral("USER_VIEW"), QStringLiteral("STOCK_VIEW") } };
    const QList<AppMenuItem> all = PageRules::filterMenuByPermission(menu, catalog(), allowed);
    QCOMPARE(codes(all).size(), 6);
    QCOMPARE(all[3].pageKey, std::optional(QStringLiteral("users")));
    QCOMPARE(all[4].code, QStringLiteral("NEG"));
}

QTEST_GUILESS_MAIN(TestPageRules)
#include "test_page_rules.moc"
