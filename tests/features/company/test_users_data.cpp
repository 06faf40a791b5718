// The users and access data: the lenient readers, the creation request, and every request against
// the stand-in (what it sends, what the server then holds: a taken name, a blocked sign-in, a
// profile saved and reset, the signed-in user's context following it).
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "core/util/json_read.h"
#include "features/company/users/data/access_profile_model.h"
#include "features/company/users/data/utilisateur_model.h"
#include "features/company/users/domain/access_profile_use_cases.h"
#include "features/company/users/domain/utilisateur_use_cases.h"
#include "features/company/users/users_providers.h"
#include "features/company/users/utilisateur_controller.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace zantiro;
using namespace zantiro::test;

Q_DECLARE_METATYPE(zantiro::AccountStatus)

namespace {

// Text that is not valid JSON gives an empty object, not an error. A typo in a literal would
// therefore be read as {}, and a row expecting failure could pass for the wrong reason.
QJsonObject parsed(const char* json) { return QJsonDocument::fromJson(json).object(); }

// Only JsonTypeError counts as a refusal to read. Another exception leaves this function and fails
// the test, so a row cannot pass because of an unrelated error.
bool failsToRead(const std::function<void()>& read)
{
    try {
        read();
    } catch (const JsonTypeError&) {
        return true;
    }
    return false;
}

// The stand-in's answer to a sign-in, with the demo password unless another is given.
int signInStatus(AppFixture& f, const QString& username, const QString& password)
{
    HttpOptions options;
    options.headers = HttpHeaders { { "X-TenantID", "demo" } };
    // Accepting every status makes a refused sign-in come back as a response whose 401 can be
    // compared, where the client would otherwise treat it as a failure.
    options.validateStatus = [](int) { return true; };
    // Goes through the raw HTTP client and not a use case, so the outcome depends on what the
    // server holds and not on the users code being tested.
    QCoro::Task<Response> pending = f.client->dio().post(f.url(QStringLiteral("/api/auth/signin")),
        RequestData(QJsonObject {
            { QStringLiteral("username"), username }, { QStringLiteral("password"), password } }),
        {}, options);
    return awaitTask(std::move(pending)).statusCode;
}

} // namespace

// Functions ending in _data fill the table for the test of the same name, which Qt Test then runs
// once per row. Column names and types must match the QFETCH lines there.
class TestUsersData : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each row of a table. What one test
    // creates, blocks or saves is therefore gone in the next, and each starts signed in as the
    // demo admin.
    void init()
    {
        m_f = std::make_unique<AppFixture>();
        m_f->storeDemoAdminToken();
    }
    // Destroys the fixture after each run, so nothing of it is still alive when init builds the
    // next one.
    void cleanup() { m_f.reset(); }

    void readsAUser_data();
    void readsAUser();
    void aUserThatDoesNotReadFails_data();
    void aUserThatDoesNotReadFails();
    void readsThePageLeniently_data();
    void readsThePageLeniently();
    void aPageThatDoesNotReadFails_data();
    void aPageThatDoesNotReadFails();
    void writesTheCreation_data();
    void writesTheCreation();
    void readsTheAccessAnswers();
    void anAccessAnswerThatDoesNotReadFails_data();
    void anAccessAnswerThatDoesNotReadFails();

    void searchesWithAnEmptyFilter();
    void createsThenReloadsAndTheAccountSignsIn();
    void aTakenNameIsAConflictAndReloadsNothing();
    void aBlockedUserCannotSignIn();
    void withoutTheRightTheServerRefuses();
    void assignableRolesComeWithTheirDefaults();
    void savesEveryTickedCodeInOrderAndTheContextFollows();
    void resetsWithoutABody();

private:
    // Reads from the container of the current fixture, so what it returns belongs to this test and
    // should not be kept beyond it.
    template <class P> auto use(const P& provider) { return m_f->container->read(provider); }
    std::unique_ptr<AppFixture> m_f;
};

void TestUsersData::readsAUser_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<AccountStatus>("status");
    QTest::addColumn<QString>("username");
    // Of the three roles only ADMIN survives: an empty name and an object without a name are
    // skipped without failing the user.
    QTest::newRow("role names kept, empty and missing dropped")
        << parsed(R"({"id":1,"username":"a","roles":[{"name":"ADMIN"},{"name":""},{}]})")
        << QStringList { QStringLiteral("ADMIN") } << AccountStatus::active << QStringLiteral("a");
    // Null is accepted for the name, the e-mail and the roles, giving an empty text or an empty
    // list.
    QTest::newRow("null roles, null name") << parsed(R"({"id":1,"username":null,"roles":null,"email":null})")
                                           << QStringList {} << AccountStatus::active << QString();
    // Only the id is required. A user without accountStatus counts as active, while a status that
    // is present but not known does not, as the LOCKED row shows.
    QTest::newRow("no status is active")
        << parsed(R"({"id":1})") << QStringList {} << AccountStatus::active << QString();
    QTest::newRow("ACTIVE") << parsed(R"({"id":1,"accountStatus":"ACTIVE"})") << QStringList {}
                            << AccountStatus::active << QString();
    QTest::newRow("BLOCKED") << parsed(R"({"id":1,"accountStatus":"BLOCKED"})") << QStringList {}
                             << AccountStatus::blocked << QString();
    QTest::newRow("LOCKED is another") << parsed(R"({"id":1,"accountStatus":"LOCKED"})") << QStringList {}
                                       << AccountStatus::other << QString();
    // Status names are compared with their case, so "blocked" is not BLOCKED and must not be taken
    // for it.
    QTest::newRow("lower case is another") << parsed(R"({"id":1,"accountStatus":"blocked"})")
                                           << QStringList {} << AccountStatus::other << QString();
    // Keys such as "active" and "company" do not disturb the reading, and the roles keep the order
    // in which they were received.
    QTest::newRow("active flag and company accepted") << parsed(
        R"({"id":1,"active":true,"company":{"name":"X"},"roles":[{"name":"CASHIER"},{"name":"MANAGER"}]})")
                                                      << QStringList { QStringLiteral("CASHIER"),
                                                             QStringLiteral("MANAGER") }
                                                      << AccountStatus::active << QString();
}

void TestUsersData::readsAUser()
{
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, roles);
    QFETCH(AccountStatus, status);
    QFETCH(QString, username);
    const Utilisateur user = UtilisateurModel::fromJson(json).toEntity();
    QCOMPARE(user.id, 1);
    QCOMPARE(user.roles, roles);
    QCOMPARE(user.accountStatus, status);
    QCOMPARE(user.username, username);
}

void TestUsersData::aUserThatDoesNotReadFails_data()
{
    QTest::addColumn<QJsonObject>("json");
    // The id has no fallback: absent, null or given as text, it fails the whole user.
    QTest::newRow("no id") << parsed(R"({"username":"a"})");
    QTest::newRow("null id") << parsed(R"({"id":null})");
    QTest::newRow("id as text") << parsed(R"({"id":"7"})");
    // Leniency stops at the wrong type. A role object without a name is dropped, but a role that
    // is a plain text is an error.
    QTest::newRow("a role that is a text") << parsed(R"({"id":1,"roles":["ADMIN"]})");
    QTest::newRow("roles as an object") << parsed(R"({"id":1,"roles":{"name":"ADMIN"}})");
    QTest::newRow("a name that is a number") << parsed(R"({"id":1,"username":5})");
}

void TestUsersData::aUserThatDoesNotReadFails()
{
    QFETCH(QJsonObject, json);
    // Failure has to come from fromJson itself; toEntity is not called here.
    QVERIFY(failsToRead([&] { UtilisateurModel::fromJson(json); }));
}

void TestUsersData::readsThePageLeniently_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("totalPages");
    QTest::addColumn<qint64>("totalElements");
    QTest::newRow("all counts given")
        << parsed(R"({"content":[{"id":1}],"number":3,"totalPages":9,"totalElements":42})") << 1 << 3 << 9
        << qint64(42);
    // The test asks for page 2, so with no counts the page number reads as 2, totalPages as 1 and
    // totalElements as the 2 users received.
    QTest::newRow("no counts: the page asked, one page, the users received")
        << parsed(R"({"content":[{"id":1},{"id":2}]})") << 2 << 2 << 1 << qint64(2);
    QTest::newRow("null counts") << parsed(
        R"({"content":[],"number":null,"totalPages":null,"totalElements":null})")
                                 << 0 << 2 << 1 << qint64(0);
    QTest::newRow("no content") << parsed(R"({})") << 0 << 2 << 1 << qint64(0);
    // Each count falls back on its own: totalElements keeps the 5 it was given although no user
    // came, while number and totalPages take their fallbacks.
    QTest::newRow("null content") << parsed(R"({"content":null,"totalElements":5})") << 0 << 2 << 1
                                  << qint64(5);
}

void TestUsersData::readsThePageLeniently()
{
    QFETCH(QJsonObject, json);
    QFETCH(int, users);
    QFETCH(int, number);
    QFETCH(int, totalPages);
    QFETCH(qint64, totalElements);
    // The 2 stands for the page asked for. It differs from the 3 in the first row, which shows
    // that a number sent by the server wins over it.
    const PaginatedResponse<UtilisateurModel> page = utilisateurPageFromJson(json, 2);
    QCOMPARE(page.content.size(), users);
    QCOMPARE(page.number, number);
    QCOMPARE(page.totalPages, totalPages);
    QCOMPARE(page.totalElements, totalElements);
}

void TestUsersData::aPageThatDoesNotReadFails_data()
{
    QTest::addColumn<QJsonObject>("json");
    // One bad user fails the page. Skipping it would show a page shorter than its counts say.
    QTest::newRow("one user without id") << parsed(R"({"content":[{"id":1},{"username":"x"}]})");
    // A count may be missing or null, but a text is not converted, even when it holds a number.
    QTest::newRow("a count as a text") << parsed(R"({"content":[{"id":1}],"totalPages":"2"})");
    QTest::newRow("content as an object") << parsed(R"({"content":{"id":1}})");
}

void TestUsersData::aPageThatDoesNotReadFails()
{
    QFETCH(QJsonObject, json);
    QVERIFY(failsToRead([&] { utilisateurPageFromJson(json, 0); }));
}

void TestUsersData::writesTheCreation_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QJsonObject>("expected");
    // The two optional texts differ: a phone of blanks leaves its key out, while an empty e-mail
    // is still written as "".
    QTest::newRow("blank phone not sent, empty e-mail sent")
        << QString() << QStringLiteral("   ") << QStringLiteral("secret12")
        << parsed(R"({"username":"vendeur2","email":"","initialPassword":"secret12","roles":["CASHIER"]})");
    // Only the outer blanks go, so " 71 000 000 " is sent as "71 000 000".
    QTest::newRow("phone trimmed")
        << QStringLiteral("v@b.tn") << QStringLiteral(" 71 000 000 ") << QStringLiteral("secret12")
        << parsed(
               R"({"username":"vendeur2","email":"v@b.tn","phone":"71 000 000","initialPassword":"secret12",
                      "roles":["CASHIER"]})");
    // The password is never trimmed. Trimming it would create an account whose owner cannot sign
    // in with what was typed.
    QTest::newRow("a password of blanks as typed")
        << QString() << QString() << QStringLiteral("        ")
        << parsed(R"({"username":"vendeur2","email":"","initialPassword":"        ","roles":["CASHIER"]})");
    QTest::newRow("blanks around the password kept")
        << QString() << QString() << QStringLiteral(" pass word ")
        << parsed(
               R"({"username":"vendeur2","email":"","initialPassword":" pass word ","roles":["CASHIER"]})");
}

void TestUsersData::writesTheCreation()
{
    QFETCH(QString, email);
    QFETCH(QString, phone);
    QFETCH(QString, password);
    QFETCH(QJsonObject, expected);
    CreateUtilisateurRequest request;
    // User name and role are the same for all rows; only the e-mail, phone and password vary.
    request.username = QStringLiteral("vendeur2");
    request.email = email;
    request.phone = phone;
    request.initialPassword = password;
    request.roles = { QStringLiteral("CASHIER") };
    // Whole objects are compared, so a key too many fails as surely as a missing one. That is what
    // proves the blank phone is left out and not sent empty.
    QCOMPARE(request.toJson(), expected);
}

void TestUsersData::readsTheAccessAnswers()
{
    // The literal mixes the cases on purpose: a module and a permission without a label, a
    // permission that is not effective, and a module without a permissions list.
    const AccessProfile profile = AccessProfileModel::fromJson(parsed(R"({"userId":6,"roles":["CASHIER"],
        "customized":true,"modules":[
          {"code":"SALES","permissions":[{"code":"SALE_CREATE","effective":true},
                                         {"code":"SALE_CANCEL","label":"Annuler","effective":false}]},
          {"code":"STOCK","label":"Stock","permissions":[{"code":"MARGIN_VIEW","label":"Marges","effective":true,
                                                          "inherited":false,"override":"GRANT"}]},
          {"code":"EMPTY"}]})"))
                                      .toEntity();
    QCOMPARE(profile.roles, QStringList { QStringLiteral("CASHIER") });
    QCOMPARE(profile.modules.size(), 3);
    QCOMPARE(profile.modules[0].label, QStringLiteral("SALES")); // the code when no label
    QCOMPARE(profile.modules[0].permissions[0].label, QStringLiteral("SALE_CREATE"));
    QCOMPARE(profile.modules[0].permissions[1].label, QStringLiteral("Annuler"));
    // A missing permissions list reads as empty, though a missing code would fail the profile.
    QVERIFY(profile.modules[2].permissions.isEmpty());
    // The codes of all modules are joined in module order, keeping the effective ones:
    // SALE_CREATE, then MARGIN_VIEW from the next module. SALE_CANCEL is left out because its flag
    // is false.
    QCOMPARE(profile.effectiveCodes(),
        (QStringList { QStringLiteral("SALE_CREATE"), QStringLiteral("MARGIN_VIEW") }));
    // Null lists read as empty. The result equals a default profile although userId was 1, so the
    // id plays no part in this comparison.
    QCOMPARE(AccessProfileModel::fromJson(parsed(R"({"userId":1,"roles":null,"modules":null})")).toEntity(),
        AccessProfile {});

    // Role permissions are read more loosely than profile codes: of "A", "", 5, null and "B", the
    // empty text and the null are dropped and the number becomes the text "5".
    const AssignableRole role
        = AssignableRoleModel::fromJson(parsed(R"({"name":null,"permissions":["A","",5,null,"B"]})"))
              .toEntity();
    QCOMPARE(role.name, QString());
    QCOMPARE(
        role.permissions, (QStringList { QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("B") }));
    QVERIFY(AssignableRoleModel::fromJson(parsed(R"({"name":"CASHIER"})")).toEntity().permissions.isEmpty());
}

void TestUsersData::anAccessAnswerThatDoesNotReadFails_data()
{
    QTest::addColumn<QJsonObject>("json");
    // The userId is required even though the profile compared in readsTheAccessAnswers shows no
    // trace of it.
    QTest::newRow("profile without userId") << parsed(R"({"roles":[],"modules":[]})");
    QTest::newRow("module without code") << parsed(R"({"userId":1,"modules":[{"label":"Ventes"}]})");
    QTest::newRow("permission without code")
        << parsed(R"({"userId":1,"modules":[{"code":"SALES","permissions":[{"label":"Vendre"}]}]})");
    // The reverse of the user's answer: roles are plain texts in a profile and objects with a name
    // in a user, so neither form can be read as the other.
    QTest::newRow("a role that is not a text") << parsed(R"({"userId":1,"roles":[{"name":"ADMIN"}]})");
    // The text "true" is not taken for the boolean. A permission must not be shown as granted or
    // refused on a guess.
    QTest::newRow("effective as a text")
        << parsed(R"({"userId":1,"modules":[{"code":"S","permissions":[{"code":"X","effective":"true"}]}]})");
}

void TestUsersData::anAccessAnswerThatDoesNotReadFails()
{
    QFETCH(QJsonObject, json);
    QVERIFY(failsToRead([&] { AccessProfileModel::fromJson(json); }));
}

void TestUsersData::searchesWithAnEmptyFilter()
{
    UtilisateurController* controller = m_f->container->notifier(utilisateurControllerProvider);
    // The test sends no search itself: taking the notifier is enough to start the first load.
    // QTRY_VERIFY runs the event loop until the answer has arrived, and the recorded request can
    // be read only after that.
    QTRY_VERIFY(controller->state().hasValue());
    const standin::HttpRequest sent
        = m_f->server.requestsTo(QStringLiteral("/api/users/search"), "POST").last();
    // Pages count from zero, so the first load asks for page 0, with 5 users to a page.
    QCOMPARE(sent.queryValue(QStringLiteral("page")), QStringLiteral("0"));
    QCOMPARE(sent.queryValue(QStringLiteral("size")), QStringLiteral("5"));
    QCOMPARE(sent.jsonObject(), QJsonObject {});
    const PaginatedResponse<Utilisateur>& page = *controller->state().value();
    QCOMPARE(page.totalElements, qint64(7));
    QCOMPARE(page.content.first().username, QStringLiteral("admin"));
    QCOMPARE(page.content.first().roles, QStringList { QStringLiteral("ADMIN") });
    // Seven users at 5 to a page leave 2 for page 1, the blocked one last.
    const PaginatedResponse<Utilisateur> second = awaitTask(controller->fetchPage(1, 5));
    QCOMPARE(second.number, 1);
    QCOMPARE(second.content.size(), 2);
    QCOMPARE(second.content.last().username, standin::demo::blockedUser.toString());
    QCOMPARE(second.content.last().accountStatus, AccountStatus::blocked);
}

void TestUsersData::createsThenReloadsAndTheAccountSignsIn()
{
    UtilisateurController* controller = m_f->container->notifier(utilisateurControllerProvider);
    QTRY_VERIFY(controller->state().hasValue());
    // Taken after the first load has finished, so that the comparison further down counts only the
    // searches caused by the creation.
    const qsizetype searches = m_f->server.requestsTo(QStringLiteral("/api/users/search")).size();
    CreateUtilisateurRequest request;
    request.username = QStringLiteral("vendeur2");
    request.email = QString();
    request.phone = QStringLiteral("  ");
    // Eight characters counting the leading blank, which makes a trimmed password visible in the
    // two sign-ins at the end.
    request.initialPassword = QStringLiteral(" 8 chars");
    request.roles = { QStringLiteral("CASHIER") };
    const Utilisateur created = awaitTask(controller->createUtilisateur(request, IdempotencyKey::fresh()));
    QCOMPARE(created.username, QStringLiteral("vendeur2"));
    // The demo tenant starts with seven users, so the new one gets the next id. This holds only
    // because the fixture is fresh.
    QCOMPARE(created.id, 8);
    QCOMPARE(created.roles, QStringList { QStringLiteral("CASHIER") });
    QCOMPARE(
        m_f->server.requestsTo(QStringLiteral("/api/users"), "POST").last().jsonObject(), request.toJson());
    // The holder's page was read again before the creation counted as done.
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/users/search")).size(), searches + 1);
    // The total went from 7 to 8 in the controller's own state, so the search sent again was also
    // taken over by the holder.
    QCOMPARE(controller->state().value()->totalElements, qint64(8));
    // The password works exactly as typed, and without its leading blank it is refused. Together
    // the two show that neither the request nor the server trimmed it.
    QCOMPARE(signInStatus(*m_f, QStringLiteral("vendeur2"), QStringLiteral(" 8 chars")), 200);
    QCOMPARE(signInStatus(*m_f, QStringLiteral("vendeur2"), QStringLiteral("8 chars")), 401);
}

void TestUsersData::aTakenNameIsAConflictAndReloadsNothing()
{
    UtilisateurController* controller = m_f->container->notifier(utilisateurControllerProvider);
    QTRY_VERIFY(controller->state().hasValue());
    const qsizetype searches = m_f->server.requestsTo(QStringLiteral("/api/users/search")).size();
    CreateUtilisateurRequest request;
    // The demo user is "caissier", so the conflict is found whatever the case, and the message
    // quotes the name as it was typed.
    request.username = QStringLiteral("Caissier");
    request.initialPassword = QStringLiteral("secret12");
    request.roles = { QStringLiteral("CASHIER") };
    const std::optional<ApiError> error
        = apiErrorOf(controller->createUtilisateur(request, IdempotencyKey::fresh()));
    QVERIFY(error);
    QCOMPARE(error->status(), 409);
    QCOMPARE(error->toUserMessage(), QStringLiteral("L'identifiant Caissier est déjà utilisé."));
    // A failed creation leaves the search count where it was: nothing changed on the server, so
    // there is no reason to read the page again.
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/users/search")).size(), searches);
}

void TestUsersData::aBlockedUserCannotSignIn()
{
    const std::shared_ptr<UpdateUtilisateurStatusUseCase> status
        = use(updateUtilisateurStatusUseCaseProvider);
    // Signing in works before the block, so the 401 after it can only come from the new status and
    // not from a wrong password.
    QCOMPARE(signInStatus(*m_f, QStringLiteral("caissier"), m_f->server.settings().demoPassword), 200);
    // Id 2 is the "caissier" account used in the sign-ins around it. The use case takes the
    // server's name for the status and returns the user as the server now holds it.
    const Utilisateur blocked = awaitTask(status->call(2, QStringLiteral("BLOCKED")));
    QCOMPARE(blocked.accountStatus, AccountStatus::blocked);
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/users/2/status"), "PATCH").last().jsonObject(),
        parsed(R"({"status":"BLOCKED"})"));
    QCOMPARE(signInStatus(*m_f, QStringLiteral("caissier"), m_f->server.settings().demoPassword), 401);
    // Blocking can be undone: the same password works again once the user is active, so the block
    // did not touch it.
    QCOMPARE(awaitTask(status->call(2, QStringLiteral("ACTIVE"))).accountStatus, AccountStatus::active);
    QCOMPARE(signInStatus(*m_f, QStringLiteral("caissier"), m_f->server.settings().demoPassword), 200);
    // An id that no demo user has is answered with 404, with a status that is otherwise valid.
    QCOMPARE(apiErrorOf(status->call(99, QStringLiteral("ACTIVE")))->status(), 404);
}

void TestUsersData::withoutTheRightTheServerRefuses()
{
    // Replaces the admin token stored by init, and has to come before the calls so that they are
    // made as the cashier.
    m_f->storeToken(m_f->server.issueToken(QStringLiteral("demo"), QStringLiteral("caissier")));
    const std::optional<ApiError> search = apiErrorOf(use(getUtilisateursUseCaseProvider)->call(0, 5));
    QVERIFY(search);
    QCOMPARE(search->status(), 403);
    // The 403 is turned into a sentence for the user, so the text comes from the error's own
    // mapping and the screen does not need the status.
    QCOMPARE(
        search->toUserMessage(), QStringLiteral("Vous n'avez pas l'autorisation d'effectuer cette action."));
    // Reading a profile is refused too, even though id 2 is the cashier's own account.
    QCOMPARE(apiErrorOf(use(getAccessProfileUseCaseProvider)->call(2))->status(), 403);
}

void TestUsersData::assignableRolesComeWithTheirDefaults()
{
    QCoro::Task<QList<AssignableRole>> pending = m_f->container->future(assignableRolesProvider);
    const QList<AssignableRole> roles = awaitTask(std::move(pending));
    QCOMPARE(roles.size(), 3);
    QCOMPARE(roles[0].name, QStringLiteral("ADMIN"));
    QCOMPARE(roles[1].name, QStringLiteral("MANAGER"));
    QCOMPARE(roles[2].name, QStringLiteral("CASHIER"));
    // These four codes are the cashier defaults. The reset test expects the same list for user 6,
    // so a change to the demo defaults touches both.
    QCOMPARE(roles[2].permissions,
        (QStringList { QStringLiteral("POS_SESSION_USE"), QStringLiteral("PRODUCT_VIEW"),
            QStringLiteral("SALE_CREATE"), QStringLiteral("STOCK_VIEW") }));
    QVERIFY(roles[0].permissions.contains(QStringLiteral("USER_ACCESS_MANAGE")));
}

void TestUsersData::savesEveryTickedCodeInOrderAndTheContextFollows()
{
    const QString path = QStringLiteral("/api/users/6/access-profile");
    const AccessProfile before = awaitTask(use(getAccessProfileUseCaseProvider)->call(6));
    QCOMPARE(before.roles, QStringList { QStringLiteral("CASHIER") });
    // MARGIN_VIEW is not among the cashier defaults, so it shows that a grant made to one user
    // counts in the effective codes.
    QVERIFY(before.effectiveCodes().contains(QStringLiteral("MARGIN_VIEW"))); // the seller's own grant
    QCOMPARE(before.modules.first().label, QStringLiteral("Ventes et caisse"));

    // Deliberately not in alphabetical order: the request body must keep the order given, which a
    // sorted list could not prove.
    const QStringList enabled { QStringLiteral("STOCK_VIEW"), QStringLiteral("SALE_CREATE"),
        QStringLiteral("INVENTORY_MANAGE") };
    // Roles and codes replace what was there. MARGIN_VIEW is not in the new list, so the seller's
    // former grant has to disappear from the saved profile.
    const AccessProfile saved
        = awaitTask(use(updateAccessProfileUseCaseProvider)->call(6, { QStringLiteral("MANAGER") }, enabled));
    const QJsonObject body = m_f->server.requestsTo(path, "PUT").last().jsonObject();
    QCOMPARE(body.value(QStringLiteral("roles")).toArray(), QJsonArray { QStringLiteral("MANAGER") });
    QCOMPARE(body.value(QStringLiteral("enabledPermissions")).toArray(), QJsonArray::fromStringList(enabled));
    QCOMPARE(saved.roles, QStringList { QStringLiteral("MANAGER") });
    // Effective codes follow the order of the modules, not that of the request, so both lists are
    // sorted before they are compared. Equality also proves that no manager default slipped in
    // beyond the three ticked codes.
    QStringList effective = saved.effectiveCodes();
    effective.sort();
    QStringList sortedEnabled = enabled;
    sortedEnabled.sort();
    QCOMPARE(effective, sortedEnabled);

    // The seller's own context reads what was saved.
    m_f->storeToken(m_f->server.issueToken(QStringLiteral("demo"), standin::demo::sellerUser.toString()));
    // Sent with the seller's token stored just above, since the context is that of whoever is
    // signed in.
    QCoro::Task<QJsonObject> context
        = m_f->client->getJson<QJsonObject>(m_f->url(QStringLiteral("/api/me/context")));
    QStringList permissions;
    for (const QJsonValue& code :
        awaitTask(std::move(context)).value(QStringLiteral("permissions")).toArray())
        permissions.append(code.toString());
    // The context's codes are compared as received, without a sort, so the server has to list them
    // alphabetically: INVENTORY_MANAGE, SALE_CREATE, STOCK_VIEW.
    QCOMPARE(permissions, sortedEnabled);

    // The admin signs in again first, so that the next request is judged on its unknown code and
    // not on the seller's rights.
    m_f->storeDemoAdminToken();
    const std::optional<ApiError> unknown
        = apiErrorOf(use(updateAccessProfileUseCaseProvider)
                         ->call(6, { QStringLiteral("MANAGER") }, { QStringLiteral("NOPE") }));
    QCOMPARE(unknown->status(), 400);
}

void TestUsersData::resetsWithoutABody()
{
    // In a fresh fixture user 6 still has the MARGIN_VIEW grant, so the reset has something to
    // remove.
    const AccessProfile reset = awaitTask(use(resetAccessProfileUseCaseProvider)->call(6));
    const standin::HttpRequest sent
        = m_f->server.requestsTo(QStringLiteral("/api/users/6/access-profile/reset"), "POST").last();
    QVERIFY(sent.body.isEmpty());
    QStringList effective = reset.effectiveCodes();
    effective.sort();
    // Only the four cashier defaults are left. The lists are compared sorted, as the profile
    // orders its codes by module.
    QCOMPARE(effective,
        (QStringList { QStringLiteral("POS_SESSION_USE"), QStringLiteral("PRODUCT_VIEW"),
            QStringLiteral("SALE_CREATE"), QStringLiteral("STOCK_VIEW") }));
}

// Runs on a QCoreApplication, without a GUI. The event loop it provides is still needed by the
// awaited tasks and by QTRY_VERIFY.
QTEST_GUILESS_MAIN(TestUsersData)
#include "test_users_data.moc"
