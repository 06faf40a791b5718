/*
 * Checks how the current user is derived from the stored session and the server's context. Name,
 * company and roles come from the session, while permissions come from the context alone. The
 * first tests build CurrentUser values or call the label and summary helpers directly. The later
 * ones read currentUserProvider from a container after signing in, and cover a failed context, one
 * still loading and one reloaded.
 */
#include "core/state/provider_container.h"
#include "features/app_context/public/app_role_labels.h"
#include "features/app_context/public/current_user.h"
#include "features/app_context/public/providers.h"
#include "features/app_context/public/role_capability.h"
#include "support/app_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

class TestCurrentUser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roleTests_data();
    void roleTests();
    void permissionsComeOnlyFromTheContext();
    void roleLabels_data();
    void roleLabels();
    void capabilitySummary();
    void isBuiltFromTheStoredSessionAndTheContext();
    void survivesAFailedContext();
    void hasNoValueWhileTheContextLoads();
};

void TestCurrentUser::roleTests_data()
{
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<QString>("username");
    QTest::addColumn<bool>("root");
    QTest::addColumn<bool>("settings");
    QTest::addColumn<bool>("notifications");

    // Role names are normalised before comparison: "  role_admin " is trimmed, compared without
    // regard to case and stripped of its prefix, so it counts as ADMIN.
    QTest::newRow("prefixed, lower case, blanks")
        << QStringList { QStringLiteral("  role_admin ") } << QString() << false << true << true;
    // The user name gives no rights: "root" without the ROOT role fails all three checks.
    QTest::newRow("root user name without roles")
        << QStringList() << QStringLiteral("root") << false << false << false;
    QTest::newRow("root") << QStringList { QStringLiteral("ROOT") } << QString() << true << true << true;
    // The manager separates the two rights, being allowed to manage settings but not external
    // notifications.
    QTest::newRow("manager") << QStringList { QStringLiteral("ROLE_MANAGER") } << QString() << false << true
                             << false;
    QTest::newRow("cashier only") << QStringList { QStringLiteral("CASHIER") } << QString() << false << false
                                  << false;
    QTest::newRow("empty roles dropped")
        << QStringList { QStringLiteral(""), QStringLiteral("  ") } << QString() << false << false << false;
    // Only "ROLE_" is a prefix. "ROLEADMIN" stays a whole unknown role and grants nothing.
    QTest::newRow("prefix needs its underscore")
        << QStringList { QStringLiteral("ROLEADMIN") } << QString() << false << false << false;
}

void TestCurrentUser::roleTests()
{
    QFETCH(QStringList, roles);
    QFETCH(QString, username);
    QFETCH(bool, root);
    QFETCH(bool, settings);
    QFETCH(bool, notifications);
    // Aggregate order matters: user name, company name, roles, permissions. Permissions are left
    // empty, so the three answers can rest only on the roles.
    const CurrentUser user { username, QString(), roles, {} };
    QCOMPARE(user.isRoot(), root);
    QCOMPARE(user.canManageSettings(), settings);
    QCOMPARE(user.canManageExternalNotifications(), notifications);
}

void TestCurrentUser::permissionsComeOnlyFromTheContext()
{
    // Even the ROOT role does not imply a permission; hasPermission looks only at the set received
    // from the context.
    const CurrentUser root { QStringLiteral("root"), QString(), { QStringLiteral("ROOT") }, {} };
    QVERIFY(!root.hasPermission(QStringLiteral("SALE_CREATE")));
    // Permission codes are compared with case, in contrast to role names: holding "sale_create"
    // does not satisfy "SALE_CREATE".
    const CurrentUser seller { QString(), QString(), {}, { QStringLiteral("sale_create") } };
    QVERIFY(!seller.hasPermission(QStringLiteral("SALE_CREATE")));
    QVERIFY(seller.hasPermission(QStringLiteral("sale_create")));
}

void TestCurrentUser::roleLabels_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("label");
    QTest::newRow("upper") << QStringLiteral("ADMIN") << QStringLiteral("Administrateur");
    QTest::newRow("any case") << QStringLiteral("aDmIn") << QStringLiteral("Administrateur");
    QTest::newRow("cashier") << QStringLiteral("cashier") << QStringLiteral("Caissier");
    QTest::newRow("root") << QStringLiteral("ROOT") << QStringLiteral("Super administrateur");
    // The invisible right-to-left override U+202E is ignored when the role is looked up, so the
    // label is still found.
    QTest::newRow("with a direction control")
        << QStringLiteral("CASHIER\u202E") << QStringLiteral("Caissier");
    // Isolate marks and blanks are both removed around the name, and case is ignored, leaving a
    // match for MANAGER.
    QTest::newRow("isolated, with blanks")
        << QStringLiteral(" \u2066manager\u2069 ") << QStringLiteral("Manager");
    // Labels do not strip "ROLE_", unlike the rights checks in roleTests, so a prefixed role falls
    // back to its own text.
    QTest::newRow("prefixed stays as given") << QStringLiteral("ROLE_ADMIN") << QStringLiteral("ROLE_ADMIN");
    QTest::newRow("unknown as given") << QStringLiteral("Auditeur") << QStringLiteral("Auditeur");
}

void TestCurrentUser::roleLabels()
{
    QFETCH(QString, role);
    QFETCH(QString, label);
    QCOMPARE(AppRoleLabels::labelFor(role), label);
}

void TestCurrentUser::capabilitySummary()
{
    // The summary lists capabilities that are not granted as well, so one permission still gives
    // 16 entries.
    const QList<RoleCapability> onlyDelete = buildRoleCapabilitySummary({ QStringLiteral("USER_DELETE") });
    QCOMPARE(onlyDelete.size(), 16);
    // Entries 0 to 14 must all be refused; the label is printed on failure to show which one was
    // granted by mistake.
    for (int i = 0; i < 15; ++i)
        QVERIFY2(!onlyDelete[i].granted, qPrintable(onlyDelete[i].label));
    // USER_DELETE alone is enough to grant the last capability, managing users.
    QCOMPARE(onlyDelete[15], (RoleCapability { QStringLiteral("Gérer les utilisateurs"), true }));

    const QList<RoleCapability> seller = buildRoleCapabilitySummary({ QStringLiteral("SALE_CREATE") });
    QCOMPARE(seller[0], (RoleCapability { QStringLiteral("Vendre"), true }));
    // Fixed positions are checked as well as labels, so inserting or reordering entries in the
    // summary breaks these lines.
    QCOMPARE(seller[10].label, QStringLiteral("Modifier les paramètres société"));
    QCOMPARE(seller[14].label, QStringLiteral("Utiliser sa session de caisse"));
    QVERIFY(!seller[15].granted);
}

void TestCurrentUser::isBuiltFromTheStoredSessionAndTheContext()
{
    AppFixture f;
    // The third argument is the company name. Blanks are stored here, and must come out as an
    // empty string below.
    f.signInAs(QStringLiteral("caissier"), { QStringLiteral("ROLE_CASHIER") }, QStringLiteral("   "));
    // Written after signInAs so that the padded name is what the session holds when the provider
    // reads it; the blanks must be trimmed from the result.
    f.preferences.setString(SessionService::kUsername, QStringLiteral("  caissier "));
    const CurrentUser user = awaitTask(f.container->future(currentUserProvider));
    QCOMPARE(user.username, QStringLiteral("caissier"));
    QCOMPARE(user.companyName, QString());
    // The role list keeps its prefix. Normalisation belongs to the rights checks and does not
    // alter the stored names.
    QCOMPARE(user.roles, QStringList { QStringLiteral("ROLE_CASHIER") });
    QVERIFY(user.hasPermission(QStringLiteral("SALE_CREATE")));
    QVERIFY(!user.hasPermission(QStringLiteral("USER_VIEW")));
    QVERIFY(!user.canManageSettings());
}

void TestCurrentUser::survivesAFailedContext()
{
    AppFixture f;
    f.signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") });
    f.server.answerWith("GET", QStringLiteral("/api/me/context"),
        standin::Answer::problem(500, QStringLiteral("Internal Server Error"), QStringLiteral("Panne.")));
    // The 500 answer must not fail this future: the user is still delivered, with the session's
    // data and an empty permission set.
    const CurrentUser user = awaitTask(f.container->future(currentUserProvider));
    QCOMPARE(user.username, QStringLiteral("admin"));
    QCOMPARE(user.companyName, QStringLiteral("Boutique Démo"));
    QVERIFY(user.permissions.isEmpty());
    // Rights based on roles survive the failure because they need nothing from the context.
    QVERIFY(user.canManageSettings());
}

void TestCurrentUser::hasNoValueWhileTheContextLoads()
{
    AppFixture f;
    f.signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") });
    f.server.holdAnswers("GET", QStringLiteral("/api/me/context"));
    // Declared before the subscription, whose callback holds a reference to it, so it is destroyed
    // after the subscription.
    AsyncValue<CurrentUser> seen;
    ProviderSubscription watching = f.container->listen(
        currentUserProvider, [&seen](const AsyncValue<CurrentUser>& next) { seen = next; }, true);
    // Waiting for the held request proves that loading has really begun; checking for a missing
    // value earlier would prove little.
    QTRY_COMPARE(f.server.heldCount(), 1);
    QVERIFY(!seen.hasValue());
    // A screen that needs something to show meanwhile gets the empty user, which has no rights.
    QCOMPARE(seen.valueOr(CurrentUser::empty()), CurrentUser::empty());
    // The body holds permissions only; the absent menu and modules read as empty lists and do not
    // make the context fail.
    f.server.releaseHeld(standin::Answer::json(
        200, QJsonObject { { QStringLiteral("permissions"), QJsonArray { QStringLiteral("USER_VIEW") } } }));
    QTRY_VERIFY(seen.hasValue());
    QVERIFY(seen.value()->hasPermission(QStringLiteral("USER_VIEW")));

    // A reload of the context rebuilds the user with the new permissions.
    f.server.answerWith("GET", QStringLiteral("/api/me/context"),
        standin::Answer::json(
            200, QJsonObject { { QStringLiteral("permissions"), QJsonArray { QStringLiteral("X") } } }));
    // Only the context is invalidated, after the new answer is in place so that the refetch
    // receives it. The user must follow through its dependency.
    f.container->invalidate(appContextProvider);
    // hasValue alone would not do, since the earlier user with USER_VIEW may still be present
    // during the reload. It is tested first because value() is dereferenced next.
    QTRY_VERIFY(seen.hasValue() && seen.value()->permissions == QSet<QString> { QStringLiteral("X") });
}

QTEST_GUILESS_MAIN(TestCurrentUser)
#include "test_current_user.moc"
