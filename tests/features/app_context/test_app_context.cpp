#include "core/network/api_error.h"
#include "core/util/json_read.h"
#include "features/app_context/data/app_context_model.h"
#include "features/app_context/data/app_context_remote_datasource.h"
#include "support/app_fixture.h"
#include "support/http_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Malformed text gives a null document and therefore an empty object, not an error. A typo in a
// literal would look like an answer with every field missing, so callers need assertions on actual
// content.
QJsonObject parse(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

// Repeated codes collapse and order is lost, so expectations built here say nothing about
// duplicates or sequence in the JSON.
QSet<QString> set(std::initializer_list<const char*> codes)
{
    QSet<QString> result;
    for (const char* code : codes)
        result.insert(QString::fromLatin1(code));
    return result;
}

} // namespace

class TestAppContext : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsCodeSets_data();
    void readsCodeSets();
    void readsTheMenuTree();
    void failsOnWrongTypes_data();
    void failsOnWrongTypes();
    void loadsFromTheServerPerUser_data();
    void loadsFromTheServerPerUser();
    void failsOnAnswersOtherThanOk();
};

void TestAppContext::readsCodeSets_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QSet<QString>>("permissions");
    QTest::addColumn<QSet<QString>>("modules");

    // Trimming happens before the emptiness test: "  SALE_CREATE " becomes "SALE_CREATE", while "
    // " shrinks to nothing and is dropped just like "".
    QTest::newRow("blanks trimmed, empties dropped")
        << QByteArray(R"({"menu": [], "permissions": ["  SALE_CREATE ", "", "   "]})")
        << set({ "SALE_CREATE" }) << QSet<QString>();
    // Permissions that differ only in case stay two separate entries, unlike modules, which are
    // upper-cased.
    QTest::newRow("case kept") << QByteArray(R"({"permissions": ["sale_create", "SALE_CREATE"]})")
                               << set({ "sale_create", "SALE_CREATE" }) << QSet<QString>();
    QTest::newRow("everything missing") << QByteArray("{}") << QSet<QString>() << QSet<QString>();
    // An explicit null is accepted like an absent key. Other non-list values, such as an object or
    // a string, are rejected in failsOnWrongTypes.
    QTest::newRow("nulls count as empty lists")
        << QByteArray(R"({"menu": null, "permissions": null, "modules": null})") << QSet<QString>()
        << QSet<QString>();
    // Scalars are turned into text before trimming and upper-casing: " stock " gives "STOCK", 3
    // gives "3" and true gives "TRUE", while null and "" vanish. The permission "X" in the same
    // object shows that odd modules do not disturb the rest.
    QTest::newRow("modules of any kind are upper-cased and do not matter")
        << QByteArray(R"({"modules": [" stock ", 3, true, null, ""], "permissions": ["X"]})") << set({ "X" })
        << set({ "STOCK", "3", "TRUE" });
}

void TestAppContext::readsCodeSets()
{
    QFETCH(QByteArray, json);
    QFETCH(QSet<QString>, permissions);
    QFETCH(QSet<QString>, modules);
    const AppContextModel model = AppContextModel::fromJson(QJsonDocument::fromJson(json).object());
    QCOMPARE(model.permissions, permissions);
    QCOMPARE(model.modules, modules);
    // The conversion must carry the permissions over unchanged, since hasPermission is asked on
    // the entity and not on the model.
    const AppContext context = model.toEntity();
    QCOMPARE(context.permissions, permissions);
    // The expected answer is derived from the row, so the row holding only blanks and
    // "SALE_CREATE" must give true and the empty rows false.
    QCOMPARE(context.hasPermission(QStringLiteral("SALE_CREATE")),
        permissions.contains(QStringLiteral("SALE_CREATE")));
}

void TestAppContext::readsTheMenuTree()
{
    // Three levels are nested here, and fields are left out on purpose: STOCK has no pageKey, DEEP
    // has no label or children, and HELP has a null icon and no orderIndex. Each absence is
    // checked below.
    const AppContext context = AppContextModel::fromJson(parse(R"({"menu": [
        {"code": "STOCK", "label": "Stock", "icon": "inventory", "orderIndex": 2, "children": [
            {"code": "ARTICLES", "label": "Articles", "pageKey": "articles", "children": [
                {"code": "DEEP", "pageKey": "depots"}]}]},
        {"code": "HELP", "label": "Aide", "pageKey": "helpNotes", "icon": null}
    ]})"))
                                   .toEntity();

    QCOMPARE(context.menu.size(), 2);
    const AppMenuItem& stock = context.menu[0];
    QCOMPARE(stock.code, QStringLiteral("STOCK"));
    QCOMPARE(stock.icon, std::optional<QString>(QStringLiteral("inventory")));
    // A menu entry that only groups children has no page, which is kept as nullopt and not as an
    // empty string.
    QCOMPARE(stock.pageKey, std::nullopt);
    QCOMPARE(stock.orderIndex, std::optional<qint64>(2));
    QCOMPARE(stock.children.size(), 1);
    QCOMPARE(stock.children[0].pageKey, std::optional<QString>(QStringLiteral("articles")));
    const AppMenuItem& deep = stock.children[0].children[0];
    // A missing label becomes an empty string, whereas a missing pageKey, icon or orderIndex
    // becomes nullopt.
    QCOMPARE(deep.label, QString());
    QCOMPARE(deep.pageKey, std::optional<QString>(QStringLiteral("depots")));
    QVERIFY(deep.children.isEmpty());
    QCOMPARE(context.menu[1].icon, std::nullopt);
    QCOMPARE(context.menu[1].orderIndex, std::nullopt);
}

void TestAppContext::failsOnWrongTypes_data()
{
    QTest::addColumn<QByteArray>("json");
    // An empty object is still the wrong type; only null or an absent key stands for an empty
    // list.
    QTest::newRow("menu not a list") << QByteArray(R"({"menu": {}})");
    QTest::newRow("permissions not a list") << QByteArray(R"({"permissions": "SALE_CREATE"})");
    QTest::newRow("modules not a list") << QByteArray(R"({"modules": "STOCK"})");
    QTest::newRow("menu entry not an object") << QByteArray(R"({"menu": ["articles"]})");
    // Menu codes must be strings: 7 is refused here, although a number inside modules is converted
    // to text.
    QTest::newRow("number as code") << QByteArray(R"({"menu": [{"code": 7}]})");
    // The order index is a whole number, so 1.5 must be refused and not rounded or cut to 1.
    QTest::newRow("real order index") << QByteArray(R"({"menu": [{"code": "A", "orderIndex": 1.5}]})");
    // The bad value sits two levels below the root entry, so this row passes only if the type
    // error travels up through the recursive reading of children.
    QTest::newRow("deep child of the wrong kind")
        << QByteArray(R"({"menu": [{"code": "A", "children": [{"code": "B", "children": [1]}]}]})");
    QTest::newRow("children not a list") << QByteArray(R"({"menu": [{"code": "A", "children": {}}]})");
}

void TestAppContext::failsOnWrongTypes()
{
    QFETCH(QByteArray, json);
    // Another exception type, or none at all, fails the row. The decoding must therefore stay
    // inside the macro's expression.
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, AppContextModel::fromJson(QJsonDocument::fromJson(json).object()));
}

void TestAppContext::loadsFromTheServerPerUser_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<bool>("usersPage");
    QTest::addColumn<bool>("posPage");
    QTest::newRow("administrator") << QStringLiteral("admin") << true << true;
    QTest::newRow("cashier") << QStringLiteral("caissier") << false << true;
}

void TestAppContext::loadsFromTheServerPerUser()
{
    QFETCH(QString, username);
    QFETCH(bool, usersPage);
    QFETCH(bool, posPage);
    AppFixture f;
    // No roles are passed for either user, so the differences between the rows have to come from
    // the context the server returns for that user name.
    f.signInAs(username, {});
    AppContextRemoteDatasource datasource(*f.client);
    const AppContext context = awaitTask(datasource.getContext()).toEntity();

    auto hasPage = [&](const QString& key) {
        // The lambda calls itself through the std::function it is stored in, captured by
        // reference. That is sound because the calls finish before this local goes out of scope.
        std::function<bool(const QList<AppMenuItem>&)> search = [&](const QList<AppMenuItem>& items) {
            for (const AppMenuItem& item : items) {
                // An item without a page key holds nullopt, which never equals a string, so group
                // entries fall through to the search of their children.
                if (item.pageKey == key || search(item.children))
                    return true;
            }
            return false;
        };
        return search(context.menu);
    };
    QCOMPARE(hasPage(QStringLiteral("users")), usersPage);
    QCOMPARE(hasPage(QStringLiteral("pos")), posPage);
    // The menu and the permissions must agree: the user who sees the "users" page also holds
    // USER_VIEW, and the other has neither.
    QCOMPARE(context.hasPermission(QStringLiteral("USER_VIEW")), usersPage);
    QVERIFY(context.hasPermission(QStringLiteral("SALE_CREATE")));
    QCOMPARE(f.server.lastRequest().path, QStringLiteral("/api/me/context"));
}

void TestAppContext::failsOnAnswersOtherThanOk()
{
    AppFixture f;
    f.signInAs(QStringLiteral("admin"), {});
    AppContextRemoteDatasource datasource(*f.client);

    // 204 counts as success in HTTP but carries no body to decode, so the datasource has to report
    // it as an ApiError that keeps the status.
    f.server.answerWith("GET", QStringLiteral("/api/me/context"), standin::Answer::empty(204));
    std::optional<ApiError> noContent = apiErrorOf(datasource.getContext());
    QVERIFY(noContent);
    QCOMPARE(noContent->status(), std::optional<int>(204));

    f.server.answerWith("GET", QStringLiteral("/api/me/context"),
        standin::Answer::problem(500, QStringLiteral("Internal Server Error"), QStringLiteral("Panne.")));
    // Only the presence of an ApiError is required here; its status is not compared, unlike for
    // the 204 above.
    QVERIFY(apiErrorOf(datasource.getContext()));
}

// No widgets are used, so a core application without a GUI is enough to run the event loop.
QTEST_GUILESS_MAIN(TestAppContext)
#include "test_app_context.moc"
