/*
 * Checks how the server's answer about application versions becomes an AppVersionStatus, and which
 * dialog follows from it. The table-driven slots for parsing, links and dialogs work on the value
 * alone: a data slot fills the rows, and the slot of the same name runs once per row on a status
 * built by statusOf() or required(). The slots that talk to a server go through
 * appVersionProvider, with AppFixture supplying the server, the session and the container. They
 * share the installed version that initTestCase() sets on the application, so changing it there
 * changes what they must expect.
 */
#include "core/app/installed_version.h"
#include "core/network/api_error.h"
#include "core/util/json_read.h"
#include "features/app_version/data/app_version_remote_datasource.h"
#include "features/app_version/public/providers.h"
#include "support/app_fixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

// Makes the enum known to Qt's meta-type system, through which addColumn and QFETCH store and read
// back a column's values.
Q_DECLARE_METATYPE(zantiro::AppUpdateStatus)

namespace {

// Parses the text and reads it as an answer received by an application at version current.
// QJsonDocument::object() gives an empty object for text that is not a JSON object, so a typing
// mistake in a row behaves like "{}" and does not fail by itself.
AppVersionStatus statusOf(const QByteArray& json, const QString& current = QStringLiteral("1.2.0"))
{
    return AppVersionStatus::fromCheckResponse(QJsonDocument::fromJson(json).object(), current);
}

// Fills only the status and the link, the two fields that the link and dialog checks vary. Despite
// its name it takes any status: choosesTheDialog() also passes upToDate and updateAvailable.
AppVersionStatus required(AppUpdateStatus status, std::optional<QString> url)
{
    AppVersionStatus value;
    value.status = status;
    value.downloadUrl = std::move(url);
    return value;
}

} // namespace

class TestAppVersionStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The "+17" build suffix is deliberate input: sendsTheInstalledVersionWithoutItsBuild() and
    // checksTheServer() both expect "1.2.0" out of it. QtTest runs this once, before the other
    // slots.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0+17")); }

    void readsTheStatus_data();
    void readsTheStatus();
    void readsVersionsAndDeadline_data();
    void readsVersionsAndDeadline();
    void failsOnWrongTypes_data();
    void failsOnWrongTypes();
    void onlyHttpsWithAHostIsASafeLink_data();
    void onlyHttpsWithAHostIsASafeLink();
    void choosesTheDialog_data();
    void choosesTheDialog();
    void sendsTheInstalledVersionWithoutItsBuild();
    void checksTheServer();
    void leavesTheProviderInErrorOnRefusedOrMalformedAnswers_data();
    void leavesTheProviderInErrorOnRefusedOrMalformedAnswers();
};

void TestAppVersionStatus::readsTheStatus_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<AppUpdateStatus>("status");
    QTest::newRow("nothing said") << QByteArray("{}") << AppUpdateStatus::upToDate;
    // An explicit null reads like a missing flag; it is not one of the wrong types that
    // failsOnWrongTypes() lists.
    QTest::newRow("nulls count as false")
        << QByteArray(R"({"updateAvailable": null, "mandatory": null, "gracePeriodActive": null})")
        << AppUpdateStatus::upToDate;
    QTest::newRow("available") << QByteArray(R"({"updateAvailable": true})")
                               << AppUpdateStatus::updateAvailable;
    QTest::newRow("mandatory outweighs available")
        << QByteArray(R"({"updateAvailable": true, "mandatory": true})") << AppUpdateStatus::updateRequired;
    // The mandatory flag decides by itself, even against an updateAvailable of false.
    QTest::newRow("mandatory without available")
        << QByteArray(R"({"updateAvailable": false, "mandatory": true})") << AppUpdateStatus::updateRequired;
    QTest::newRow("mandatory with grace") << QByteArray(R"({"mandatory": true, "gracePeriodActive": true})")
                                          << AppUpdateStatus::updateRequiredWithGrace;
    // Grace only changes a mandatory update into updateRequiredWithGrace. Without the mandatory
    // flag it is ignored, and the status stays upToDate.
    QTest::newRow("grace alone means nothing")
        << QByteArray(R"({"gracePeriodActive": true})") << AppUpdateStatus::upToDate;
}

void TestAppVersionStatus::readsTheStatus()
{
    QFETCH(QByteArray, json);
    QFETCH(AppUpdateStatus, status);
    QCOMPARE(statusOf(json).status, status);
}

void TestAppVersionStatus::readsVersionsAndDeadline_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<std::optional<QString>>("url");
    QTest::addColumn<std::optional<QDateTime>>("deadline");
    const std::optional<QString> noUrl;
    const std::optional<QDateTime> noDeadline;
    QTest::newRow("all given") << QByteArray(
        R"({"latestVersion": "1.3.0", "downloadUrl": "https://dl.example.com/s.exe",
                          "mandatoryAfter": "2024-06-01T08:30:00Z", "message": "Mettez à jour"})")
                               << QStringLiteral("1.3.0")
                               << std::optional<QString>(QStringLiteral("https://dl.example.com/s.exe"))
                               << std::optional<QDateTime>(
                                      QDateTime(QDate(2024, 6, 1), QTime(8, 30), Qt::UTC));
    // With no latestVersion the status falls back to the version passed in as current, here the
    // default "1.2.0" of statusOf().
    QTest::newRow("missing latest version is the installed one")
        << QByteArray("{}") << QStringLiteral("1.2.0") << noUrl << noDeadline;
    QTest::newRow("null latest version is the installed one")
        << QByteArray(R"({"latestVersion": null, "downloadUrl": null})") << QStringLiteral("1.2.0") << noUrl
        << noDeadline;
    QTest::newRow("empty deadline") << QByteArray(R"({"mandatoryAfter": ""})") << QStringLiteral("1.2.0")
                                    << noUrl << noDeadline;
    // The deadline is lenient where the other fields are strict: a number here just leaves it
    // unset, while a number in latestVersion throws in failsOnWrongTypes().
    QTest::newRow("deadline not a text")
        << QByteArray(R"({"mandatoryAfter": 1717230600})") << QStringLiteral("1.2.0") << noUrl << noDeadline;
    // A text that is no date also gives no deadline, so the rest of the answer stays usable.
    QTest::newRow("unreadable deadline")
        << QByteArray(R"({"mandatoryAfter": "bientôt"})") << QStringLiteral("1.2.0") << noUrl << noDeadline;
}

void TestAppVersionStatus::readsVersionsAndDeadline()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, latest);
    QFETCH(std::optional<QString>, url);
    QFETCH(std::optional<QDateTime>, deadline);
    const AppVersionStatus status = statusOf(json);
    QCOMPARE(status.currentVersion, QStringLiteral("1.2.0"));
    QCOMPARE(status.latestVersion, latest);
    QCOMPARE(status.downloadUrl, url);
    // Presence is compared first. QCOMPARE leaves the slot on a mismatch, so the dereference below
    // is reached only when both sides hold a deadline.
    QCOMPARE(status.mandatoryAfter.has_value(), deadline.has_value());
    // Both sides are converted to UTC, so the row checks the moment itself: 08:30Z must come back
    // as 08:30 UTC.
    if (deadline)
        QCOMPARE(status.mandatoryAfter->toUTC(), deadline->toUTC());
}

// One wrong type per row, each in a different field, so a failing row points at the field whose
// check was lost. The whole answer is rejected, even when the field is only the message.
void TestAppVersionStatus::failsOnWrongTypes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("latest version as a number") << QByteArray(R"({"latestVersion": 13})");
    QTest::newRow("available as text") << QByteArray(R"({"updateAvailable": "true"})");
    QTest::newRow("mandatory as a number") << QByteArray(R"({"mandatory": 1})");
    QTest::newRow("grace as text") << QByteArray(R"({"gracePeriodActive": "no"})");
    QTest::newRow("download link as an object")
        << QByteArray(R"({"downloadUrl": {"href": "https://x/s.exe"}})");
    QTest::newRow("message as a list") << QByteArray(R"({"message": ["a"]})");
}

void TestAppVersionStatus::failsOnWrongTypes()
{
    QFETCH(QByteArray, json);
    // Passes only if a JsonTypeError comes out; a normal return or an unrelated exception fails
    // the row.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, statusOf(json));
}

void TestAppVersionStatus::onlyHttpsWithAHostIsASafeLink_data()
{
    QTest::addColumn<std::optional<QString>>("url");
    QTest::addColumn<bool>("safe");
    QTest::newRow("https") << std::optional<QString>(QStringLiteral("https://dl.example.com/Setup.exe"))
                           << true;
    // The extension is matched without regard to case and on the path alone, so "?channel=stable"
    // after it does no harm.
    QTest::newRow("capital extension, query behind")
        << std::optional<QString>(QStringLiteral("https://dl.example.com/SETUP.EXE?channel=stable")) << true;
    // The installer would refuse it: locking the application on it would lock it for good.
    QTest::newRow("https, not an installer")
        << std::optional<QString>(QStringLiteral("https://dl.example.com/setup.zip")) << false;
    // The path here is "/get"; the ".exe" belongs to the query and must not count.
    QTest::newRow("extension only in the query")
        << std::optional<QString>(QStringLiteral("https://dl.example.com/get?f=setup.exe")) << false;
    QTest::newRow("http") << std::optional<QString>(QStringLiteral("http://dl.example.com/Setup.exe"))
                          << false;
    // Three slashes leave the host empty: the scheme and the extension are right, and the link is
    // still refused.
    QTest::newRow("no host") << std::optional<QString>(QStringLiteral("https:///Setup.exe")) << false;
    QTest::newRow("relative") << std::optional<QString>(QStringLiteral("/downloads/Setup.exe")) << false;
    QTest::newRow("file") << std::optional<QString>(QStringLiteral("file:///C:/Setup.exe")) << false;
    QTest::newRow("not a link") << std::optional<QString>(QStringLiteral("https://exa mple.com/%zz"))
                                << false;
    // An optional that holds an empty text and an optional that holds nothing are different
    // inputs, hence two rows; both must give no link.
    QTest::newRow("empty") << std::optional<QString>(QString()) << false;
    QTest::newRow("none") << std::optional<QString>() << false;
}

void TestAppVersionStatus::onlyHttpsWithAHostIsASafeLink()
{
    QFETCH(std::optional<QString>, url);
    QFETCH(bool, safe);
    const AppVersionStatus status = required(AppUpdateStatus::updateRequired, url);
    // A safe link comes back as the very text that went in, with its capitals and its query, and
    // an unsafe one as nullopt.
    QCOMPARE(status.safeDownloadUrl(), safe ? url : std::nullopt);
}

// Crosses four statuses with four links, giving sixteen rows. Only updateRequired ever opens a
// dialog, and the link decides which: "mandatory, https .exe" expects blocking, "mandatory, http"
// expects the warning, and "grace, https .exe" expects neither.
void TestAppVersionStatus::choosesTheDialog_data()
{
    QTest::addColumn<AppUpdateStatus>("status");
    QTest::addColumn<std::optional<QString>>("url");
    QTest::addColumn<bool>("blocking");
    QTest::addColumn<bool>("warning");
    const QList<std::pair<const char*, std::optional<QString>>> links {
        { "http", QStringLiteral("http://dl.example.com/Setup.exe") },
        { "https without .exe", QStringLiteral("https://dl.example.com/Setup.zip") },
        { "https .exe", QStringLiteral("https://dl.example.com/Setup.exe") },
        { "no link", std::nullopt },
    };
    const QList<std::pair<const char*, AppUpdateStatus>> kinds {
        { "mandatory", AppUpdateStatus::updateRequired },
        { "grace", AppUpdateStatus::updateRequiredWithGrace },
        { "available", AppUpdateStatus::updateAvailable },
        { "none", AppUpdateStatus::upToDate },
    };
    for (const auto& [kindName, kind] : kinds) {
        for (const auto& [linkName, link] : links) {
            const bool isRequired = kind == AppUpdateStatus::updateRequired;
            // A simpler rule than safeDownloadUrl(), enough for the four links above: the http
            // link fails on its start and the .zip link on its end. A new link with a capital
            // extension or a query would need a finer rule here.
            const bool usable
                = link && link->endsWith(QLatin1String(".exe")) && link->startsWith(QLatin1String("https"));
            // The two expectations can never both be true, since they differ only in whether the
            // link is usable. addRow formats the name, as in "grace, no link".
            QTest::addRow("%s, %s", kindName, linkName)
                << kind << link << (isRequired && usable) << (isRequired && !usable);
        }
    }
}

void TestAppVersionStatus::choosesTheDialog()
{
    QFETCH(AppUpdateStatus, status);
    QFETCH(std::optional<QString>, url);
    QFETCH(bool, blocking);
    QFETCH(bool, warning);
    const AppVersionStatus value = required(status, url);
    QCOMPARE(value.requiresBlockingDialog(), blocking);
    QCOMPARE(value.requiresUpdateWarningWithoutUrl(), warning);
}

void TestAppVersionStatus::sendsTheInstalledVersionWithoutItsBuild()
{
    // The version set in initTestCase() is "1.2.0+17"; everything from the plus sign on must be
    // gone.
    QCOMPARE(installedAppVersion(), QStringLiteral("1.2.0"));
}

// Follows one check from the provider to the server and back, first with the fixture's own answer
// and then with a mandatory update.
void TestAppVersionStatus::checksTheServer()
{
    AppFixture f;
    f.signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") });
    const AppVersionStatus status = awaitTask(f.container->future(appVersionProvider));
    QCOMPARE(status.status, AppUpdateStatus::upToDate);
    QCOMPARE(status.currentVersion, QStringLiteral("1.2.0"));
    QCOMPARE(status.latestVersion, QStringLiteral("1.2.0"));
    QVERIFY(!status.requiresBlockingDialog() && !status.requiresUpdateWarningWithoutUrl());

    const QList<standin::HttpRequest> sent
        = f.server.requestsTo(QStringLiteral("/api/app-version/check"), "GET");
    // Exactly one request, so that reading the provider once does not ask the server twice.
    QCOMPARE(sent.size(), 1);
    // No platform condition surrounds this, so WINDOWS is the value expected on whatever system
    // the test runs.
    QCOMPARE(sent[0].queryValue(QStringLiteral("platform")), QStringLiteral("WINDOWS"));
    QCOMPARE(sent[0].queryValue(QStringLiteral("currentVersion")), QStringLiteral("1.2.0"));

    // A required update as the server would send it reaches the provider's watchers.
    f.server.answerWith("GET", QStringLiteral("/api/app-version/check"),
        standin::Answer::json(200,
            QJsonObject { { QStringLiteral("latestVersion"), QStringLiteral("1.4.0") },
                { QStringLiteral("mandatory"), true },
                { QStringLiteral("downloadUrl"), QStringLiteral("https://dl.example.com/Setup.exe") } }));
    // The new answer is set before the provider is invalidated, so the load that follows already
    // receives it. The same future() call then has to yield version 1.4.0.
    f.container->invalidate(appVersionProvider);
    const AppVersionStatus locked = awaitTask(f.container->future(appVersionProvider));
    QVERIFY(locked.requiresBlockingDialog());
    QCOMPARE(locked.latestVersion, QStringLiteral("1.4.0"));
}

void TestAppVersionStatus::leavesTheProviderInErrorOnRefusedOrMalformedAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("typeError");
    QTest::newRow("server error") << 500 << QByteArray(R"({"detail": "panne"})") << false;
    // A 201 is refused although it is a success code and its body would parse: only the status
    // separates this row from a valid mandatory update.
    QTest::newRow("created is not an answer") << 201 << QByteArray(R"({"mandatory": true})") << false;
    QTest::newRow("wrong type") << 200 << QByteArray(R"({"mandatory": "oui"})") << true;
    // Over the network a list is a type error. statusOf() could not show this, because its
    // object() call would turn the list into an empty object.
    QTest::newRow("not an object") << 200 << QByteArray(R"([true])") << true;
}

void TestAppVersionStatus::leavesTheProviderInErrorOnRefusedOrMalformedAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, typeError);
    AppFixture f;
    f.signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") });
    // Set before anything asks for the provider, so that its first load already meets the bad
    // answer.
    f.server.answerWith("GET", QStringLiteral("/api/app-version/check"),
        standin::Answer::raw(status, body, "application/json"));
    // Watched, as the shell does, so the state stays to be read.
    const ProviderSubscription watching = f.container->listen(appVersionProvider, [](const auto&) {});
    // Two flags tell the failures apart. If the future wrongly succeeds, both stay false and one
    // of the two comparisons below fails, whichever kind the row expects.
    bool sawTypeError = false;
    bool sawApiError = false;
    try {
        awaitTask(f.container->future(appVersionProvider));
    } catch (const JsonTypeError&) {
        sawTypeError = true;
    } catch (const ApiError&) {
        sawApiError = true;
    }
    QCOMPARE(sawTypeError, typeError);
    QCOMPARE(sawApiError, !typeError);
    // The provider's state is polled, so it may settle a little after the future has thrown. Once
    // in error, it must not offer a value as well.
    QTRY_VERIFY(f.container->read(appVersionProvider).hasError());
    QVERIFY(!f.container->read(appVersionProvider).hasValue());
}

// Nothing here needs a window, so a QCoreApplication is enough; it exists before initTestCase()
// sets its version.
QTEST_GUILESS_MAIN(TestAppVersionStatus)
#include "test_app_version_status.moc"
