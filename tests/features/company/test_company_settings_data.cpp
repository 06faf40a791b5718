// The company record, its time-zone proposals, the notification settings record, and their
// requests on the stand-in: what is read, what is sent, what the server keeps.
#include "core/network/api_error.h"
#include "core/network/transport_error.h"
#include "core/state/provider_container.h"
#include "core/util/json_read.h"
#include "features/company/company_settings_controller.h"
#include "features/company/company_settings_providers.h"
#include "features/company/data/company_endpoints.h"
#include "features/company/data/company_model.h"
#include "features/company/data/company_remote_datasource.h"
#include "features/company/data/settings_requests.h"
#include "features/company/domain/company_timezones.h"
#include "features/company/public/providers.h"
#include "standin/books/company_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"
#include "support/await_task.h"

#include <QBuffer>
#include <QImage>
#include <QJsonObject>
#include <QTest>

#include <optional>

using namespace zantiro;
using namespace zantiro::test;

using OptionalText = std::optional<QString>;
// Declares the optional text as a meta type for the QTest columns and QFETCH below, so that a row
// can tell "no zone" (nullopt) from an empty text.
Q_DECLARE_METATYPE(OptionalText)

namespace {

const QString kCurrent = QStringLiteral("/api/company/current");
const QString kNotifications = QStringLiteral("/api/settings/external-notifications");

// Encodes a plain 24 x 16 picture as PNG in memory, which gives the upload tests real image bytes
// without a fixture file.
QByteArray pngBytes(const QColor& color)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    // The buffer writes straight into the byte array, so the array must outlive it. The format is
    // named in save() because a buffer has no file extension to infer it from.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString demoTenant() { return standin::demo::companyCode.toString(); }

} // namespace

class TestCompanySettingsData : public QObject {
    Q_OBJECT

private slots:
    void readsTheCompany_data();
    void readsTheCompany();
    void writesTheCompany();
    void copyWithKeepsTheServersValues();
    void proposesAZoneFromTheCountry_data();
    void proposesAZoneFromTheCountry();
    void logoAddresses_data();
    void logoAddresses();

    void readsAndUpdatesTheCurrentCompany();
    void refusedUpdatesLeaveTheCompany_data();
    void refusedUpdatesLeaveTheCompany();
    void uploadsALogoServedWithoutSignIn();
    void refusedOrEmptyUploads_data();
    void refusedOrEmptyUploads();
    void theControllerKeepsItsValueWhenASaveFails();

    void readsNotificationSettings_data();
    void readsNotificationSettings();
    void writesNotificationSettings();
    void notificationUsersLeaveOutTheBlocked();
    void savesTheSettingsOnTheServer();
};

// The company record is read leniently: a wrong type or a missing key falls back or is converted,
// where the notification settings further down throw.
void TestCompanySettingsData::readsTheCompany_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<OptionalText>("timezone");
    QTest::addColumn<bool>("active");
    // Without any key the company is active: a missing flag must not read as a switched-off
    // company.
    QTest::newRow("empty") << QJsonObject {} << qint64(0) << QString() << OptionalText() << true;
    QTest::newRow("blank zone") << QJsonObject { { "timezone", "   " } } << qint64(0) << QString()
                                << OptionalText() << true;
    // The zone is trimmed on reading, and the row above shows that one made of blanks ends as no
    // zone at all, not as an empty text.
    QTest::newRow("zone with blanks") << QJsonObject { { "timezone", " Africa/Tunis " } } << qint64(0)
                                      << QString() << OptionalText(QStringLiteral("Africa/Tunis")) << true;
    QTest::newRow("null zone, null texts")
        << QJsonObject { { "timezone", QJsonValue() }, { "name", QJsonValue() }, { "active", QJsonValue() } }
        << qint64(0) << QString() << OptionalText() << true;
    // The flag is understood in several forms: "no" and 0 give false, while " Y " (trimmed, upper
    // case) and 2 give true.
    QTest::newRow("active as no") << QJsonObject { { "active", "no" } } << qint64(0) << QString()
                                  << OptionalText() << false;
    QTest::newRow("active as 0") << QJsonObject { { "active", 0 } } << qint64(0) << QString()
                                 << OptionalText() << false;
    QTest::newRow("active as Y") << QJsonObject { { "active", " Y " } } << qint64(0) << QString()
                                 << OptionalText() << true;
    QTest::newRow("active as 2") << QJsonObject { { "active", 2 } } << qint64(0) << QString()
                                 << OptionalText() << true;
    // The id is trimmed and parsed, " 42 " giving 42, but the name keeps its blanks: trimming a
    // name is not the reader's work.
    QTest::newRow("id as text, name kept untrimmed")
        << QJsonObject { { "id", " 42 " }, { "name", " Boutique " } } << qint64(42)
        << QStringLiteral(" Boutique ") << OptionalText() << true;
    // The fraction is cut, not rounded: 7.9 gives 7.
    QTest::newRow("id as fraction") << QJsonObject { { "id", 7.9 } } << qint64(7) << QString()
                                    << OptionalText() << true;
    // A text that is no number gives id 0 instead of an error, and a number given as the name
    // becomes its text, 12 giving "12".
    QTest::newRow("id unreadable, name a number")
        << QJsonObject { { "id", "x" }, { "name", 12 } } << qint64(0) << QStringLiteral("12")
        << OptionalText() << true;
}

void TestCompanySettingsData::readsTheCompany()
{
    QFETCH(QJsonObject, json);
    QFETCH(qint64, id);
    QFETCH(QString, name);
    QFETCH(OptionalText, timezone);
    QFETCH(bool, active);
    const CompanyModel model = CompanyModel::fromJson(json);
    QCOMPARE(model.id, id);
    QCOMPARE(model.name, name);
    QCOMPARE(model.timezone, timezone);
    QCOMPARE(model.active, active);
    // No row sets a country or a logo key, so both must come out empty. QCOMPARE holds a null and
    // an empty QString for equal.
    QCOMPARE(model.country, QString());
    QCOMPARE(model.logoKey, QString());
}

void TestCompanySettingsData::writesTheCompany()
{
    // Only the id, name and country are set; the other fields stay at their defaults, which also
    // shows what an untouched field is written as.
    Company company;
    company.id = 3;
    company.name = QStringLiteral(" Boutique ");
    company.country = QStringLiteral("   ");
    QJsonObject json = CompanyModel::fromEntity(company).toJson();
    // A blank country is written as an explicit null under its key, while a missing zone loses its
    // key altogether. The server can therefore see a country being cleared, but not a zone.
    QVERIFY(json.contains("country"));
    QVERIFY(json.value("country").isNull());
    QVERIFY(!json.contains("timezone"));
    QCOMPARE(json.value("name").toString(), QStringLiteral(" Boutique ")); // as held
    QCOMPARE(json.value("id").toInteger(), 3);
    QCOMPARE(json.value("active"), QJsonValue(true));
    // Counts the keys written when there is no zone. A field added to toJson() or dropped from it
    // changes this number.
    QCOMPARE(json.size(), 15);

    company.country = QStringLiteral("TN");
    // A zone of blanks is treated like no zone: the key is left out, not sent as null or as
    // blanks.
    company.timezone = QStringLiteral("  ");
    json = CompanyModel::fromEntity(company).toJson();
    QCOMPARE(json.value("country").toString(), QStringLiteral("TN"));
    QVERIFY(!json.contains("timezone"));
    company.timezone = QStringLiteral("Africa/Tunis");
    QCOMPARE(CompanyModel::fromEntity(company).toJson().value("timezone").toString(),
        QStringLiteral("Africa/Tunis"));
    // What is written reads back the same.
    QVERIFY(CompanyModel::fromJson(CompanyModel::fromEntity(company).toJson())
        == CompanyModel::fromEntity(company));
}

// Fields that the form does not change (id, codes, sector, logo key, active flag) have to come
// through copyWith() untouched, or a save would send the server altered values of its own.
void TestCompanySettingsData::copyWithKeepsTheServersValues()
{
    Company company;
    company.id = 9;
    company.code = QStringLiteral("c");
    company.codeCompany = QStringLiteral("demo");
    company.sectorType = QStringLiteral("FOOD");
    company.logoKey = QStringLiteral("/files/logo.png");
    company.active = false;
    company.timezone = QStringLiteral("Europe/Paris");
    company.city = QStringLiteral("Sfax");
    // Fields left out of the braces keep their present value, and a zone passed as nullopt counts
    // as left out too.
    const Company changed = company.copyWith({ .name = QStringLiteral("Nouveau"), .timezone = std::nullopt });
    QCOMPARE(changed.name, QStringLiteral("Nouveau"));
    QCOMPARE(changed.city, QStringLiteral("Sfax"));
    QCOMPARE(changed.timezone, OptionalText(QStringLiteral("Europe/Paris"))); // never cleared
    QCOMPARE(changed.id, 9);
    QCOMPARE(changed.codeCompany, QStringLiteral("demo"));
    QCOMPARE(changed.sectorType, QStringLiteral("FOOD"));
    QCOMPARE(changed.logoKey, QStringLiteral("/files/logo.png"));
    QVERIFY(!changed.active);
    // A zone that holds a value does replace the present one, here Paris by Tunis.
    QCOMPARE(company.copyWith({ .timezone = QStringLiteral("Africa/Tunis") }).timezone,
        OptionalText(QStringLiteral("Africa/Tunis")));
}

// The rule under test: the country may set the zone when there is none, or when the present zone
// is still the last one proposed. Otherwise the zone is the user's or the server's and stays.
void TestCompanySettingsData::proposesAZoneFromTheCountry_data()
{
    QTest::addColumn<OptionalText>("current");
    QTest::addColumn<OptionalText>("lastProposal");
    QTest::addColumn<QString>("country");
    QTest::addColumn<OptionalText>("proposal");
    // As an input it means no zone or no earlier proposal; as the expected result it means "change
    // nothing".
    const OptionalText none;
    const OptionalText paris = QStringLiteral("Europe/Paris");
    const OptionalText tunis = QStringLiteral("Africa/Tunis");
    // The country is trimmed and compared without regard to case, so " tn " is recognised as
    // Tunisia.
    QTest::newRow("none, tn with blanks") << none << none << QStringLiteral(" tn ") << tunis;
    QTest::newRow("blank current, France")
        << OptionalText(QStringLiteral("  ")) << none << QStringLiteral("France") << paris;
    // The present zone equals the last proposal (Paris), so nobody has chosen it and the new
    // country may move it to Tunis.
    QTest::newRow("last proposal moves") << paris << paris << QStringLiteral("TUNISIE") << tunis;
    QTest::newRow("tunisia in English") << none << none << QStringLiteral("Tunisia") << tunis;
    // Tokyo differs from the last proposal (Paris), so it counts as a choice and the country
    // leaves it alone.
    QTest::newRow("a zone the user chose")
        << OptionalText(QStringLiteral("Asia/Tokyo")) << paris << QStringLiteral("TN") << none;
    // The zone is the same as in the row that moves, but no proposal was made before: it came with
    // the record and is kept.
    QTest::newRow("a loaded zone is not a proposal") << paris << none << QStringLiteral("TN") << none;
    QTest::newRow("unknown country") << none << none << QStringLiteral("Maroc") << none;
    QTest::newRow("empty country") << none << none << QString() << none;
    // The country leads to the zone already set, so there is nothing to propose and the caller has
    // no change to apply.
    QTest::newRow("the same zone") << tunis << tunis << QStringLiteral("tn") << none;
}

void TestCompanySettingsData::proposesAZoneFromTheCountry()
{
    QFETCH(OptionalText, current);
    QFETCH(OptionalText, lastProposal);
    QFETCH(QString, country);
    QFETCH(OptionalText, proposal);
    // The last proposal is an argument: the rule keeps no memory, so the caller has to remember
    // what it proposed.
    QCOMPARE(CompanyTimezones::proposalOnCountryChange(current, lastProposal, country), proposal);
}

void TestCompanySettingsData::logoAddresses_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("path"); // after the base URL; a full address when it starts with http
    QTest::newRow("none") << QString() << QString();
    QTest::newRow("blanks") << QStringLiteral("  ") << QString();
    QTest::newRow("relative") << QStringLiteral(" /files/logo.png ") << QStringLiteral("/files/logo.png");
    // Base address and key are joined as they are. A key without a leading slash gets none, so the
    // result is the base followed directly by "files/logo.png".
    QTest::newRow("no separator added")
        << QStringLiteral("files/logo.png") << QStringLiteral("files/logo.png");
    QTest::newRow("absolute") << QStringLiteral("https://cdn.example/l.png")
                              << QStringLiteral("https://cdn.example/l.png");
}

void TestCompanySettingsData::logoAddresses()
{
    QFETCH(QString, key);
    QFETCH(QString, path);
    // No request is sent, yet the fixture is needed: logoUrl() takes just the key and must answer
    // with the address of this fixture's server.
    AppFixture f;
    const QString expected = path.isEmpty() || path.startsWith(QLatin1String("http"))
        ? path
        : f.server.baseUrl().toString() + path;
    QCOMPARE(CompanyEndpoints::logoUrl(key), expected);
}

void TestCompanySettingsData::readsAndUpdatesTheCurrentCompany()
{
    AppFixture f;
    f.storeDemoAdminToken();
    CompanyRemoteDatasource remote(*f.client);
    // The update starts from the record the server holds, so its PUT carries the full company and
    // not just the three fields changed below.
    CompanyModel company = awaitTask(remote.fetchCurrent());
    QCOMPARE(company.name, standin::demo::companyName.toString());
    QCOMPARE(company.codeCompany, demoTenant());
    QCOMPARE(company.sectorType, QStringLiteral("RETAIL"));
    QCOMPARE(company.timezone, OptionalText()); // the demo has none, and no logo
    QCOMPARE(company.logoKey, QString());

    company.country = QStringLiteral("TN");
    company.timezone = QStringLiteral("Africa/Tunis");
    company.city = QStringLiteral("Sousse");
    const CompanyModel stored = awaitTask(remote.updateCurrent(company, IdempotencyKey::fresh()));
    QCOMPARE(stored.timezone, OptionalText(QStringLiteral("Africa/Tunis")));
    QCOMPARE(stored.city, QStringLiteral("Sousse"));
    // The stored record is checked from three sides: the answer to the PUT, the body that was
    // sent, and a new read that does not rely on that answer.
    const QJsonObject sent = f.server.requestsTo(kCurrent, "PUT").last().jsonObject();
    QCOMPARE(sent.value("country").toString(), QStringLiteral("TN"));
    QCOMPARE(sent.value("timezone").toString(), QStringLiteral("Africa/Tunis"));
    QCOMPARE(awaitTask(remote.fetchCurrent()).city, QStringLiteral("Sousse"));
}

void TestCompanySettingsData::refusedUpdatesLeaveTheCompany_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("detail");
    QTest::newRow("an offset for a zone")
        << QStringLiteral("admin") << QJsonObject { { "timezone", "UTC+2" } } << 400
        << QStringLiteral("Fuseau horaire inconnu : UTC+2. Indiquez un identifiant IANA (Région/Ville).");
    QTest::newRow("an unknown zone") << QStringLiteral("admin")
                                     << QJsonObject { { "timezone", "Mars/Olympus" } } << 400
                                     << QStringLiteral("Fuseau horaire inconnu : Mars/Olympus. Indiquez un "
                                                       "identifiant IANA (Région/Ville).");
    // The server refuses a name made of blanks. The row can test this because reading the record
    // keeps the blanks of a name.
    QTest::newRow("no name") << QStringLiteral("admin") << QJsonObject { { "name", " " } } << 400
                             << QStringLiteral("Le nom commercial est obligatoire.");
    // The body is left unchanged, so the refusal can come from the missing right alone.
    QTest::newRow("without the right")
        << QStringLiteral("caissier") << QJsonObject {} << 403
        << QStringLiteral("Vous n'avez pas l'autorisation d'effectuer cette action.");
}

void TestCompanySettingsData::refusedUpdatesLeaveTheCompany()
{
    QFETCH(QString, user);
    QFETCH(QJsonObject, changes);
    QFETCH(int, status);
    QFETCH(QString, detail);
    AppFixture f;
    f.signInAs(user, {});
    CompanyRemoteDatasource remote(*f.client);
    // Reading must work for the cashier too: the row without the right still needs this record to
    // build its body and to compare afterwards.
    const CompanyModel before = awaitTask(remote.fetchCurrent());
    QJsonObject body = before.toJson();
    // The changes are laid over the full record and go back through fromJson(), so a row can only
    // use a bad value that reading leaves in place, such as "UTC+2" or a name of one blank.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        body.insert(it.key(), it.value());
    const std::optional<ApiError> error
        = apiErrorOf(remote.updateCurrent(CompanyModel::fromJson(body), IdempotencyKey::fresh()));
    QVERIFY(error);
    QCOMPARE(error->status(), status);
    QCOMPARE(error->toUserMessage(), detail);
    // The whole record is compared, so a refusal that had stored some of the fields would show
    // here.
    QVERIFY(awaitTask(remote.fetchCurrent()) == before);
}

// Follows a logo from the multipart request to the stored file, and then to the two ways of asking
// for it.
void TestCompanySettingsData::uploadsALogoServedWithoutSignIn()
{
    AppFixture f;
    f.storeDemoAdminToken();
    CompanyRemoteDatasource remote(*f.client);
    const QByteArray png = pngBytes(Qt::red);
    // The quotes in the file name are deliberate: written unescaped in the part's header, they
    // would end the name early.
    const CompanyModel stored = awaitTask(
        remote.uploadLogo(PickedFile { QStringLiteral("logo \"x\".png"), png }, IdempotencyKey::fresh()));
    QVERIFY(stored.logoKey.startsWith(QLatin1String("/files/")));
    QCOMPARE(stored.name, standin::demo::companyName.toString());
    const standin::HttpRequest upload
        = f.server.requestsTo(kCurrent + QStringLiteral("/logo"), "POST").last();
    QVERIFY(upload.header("Content-Type").startsWith("multipart/form-data"));
    QVERIFY(upload.hasHeader("Authorization"));
    QVERIFY(!upload.body.contains("Content-Type: application/octet-stream")); // the part names no type
    // The picture travels as raw bytes, not as base64, so it can be found as it is in the body.
    QVERIFY(upload.body.contains(png));
    QCOMPARE(awaitTask(remote.fetchCurrent()).logoKey, stored.logoKey);

    // Served to a plain request, and refused to one that carries the application's headers.
    const std::optional<standin::CompanyBook::File> kept
        = f.server.book<standin::CompanyBook>().file(stored.logoKey.mid(QStringLiteral("/files/").size()));
    // The book is asked for the bare file name, hence the key without its "/files/" prefix. The
    // optional is checked before it is read through.
    QVERIFY(kept);
    QCOMPARE(kept->bytes, png);
    const std::optional<ApiError> refused
        = apiErrorOf(f.client->getBytes(stored.logoKey, QStringLiteral("image/*")));
    QVERIFY(refused);
    QCOMPARE(refused->status(), 400);
}

// The last column names the expected kind of failure: "transport 400" and "type" stand for an
// exception type, any other text is the message itself.
void TestCompanySettingsData::refusedOrEmptyUploads_data()
{
    QTest::addColumn<QByteArray>("answerBody"); // empty: the stand-in's own route
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("failure");
    QTest::newRow("not a picture") << QByteArray() << QByteArray("%PDF-1.4")
                                   << QStringLiteral("transport 400");
    QTest::newRow("an empty answer") << QByteArray("-") << pngBytes(Qt::blue)
                                     << QStringLiteral("Réponse logo vide.");
    // The answer is valid JSON but no object, so it fails on its type and not as an empty answer.
    QTest::newRow("a list") << QByteArray("[]") << pngBytes(Qt::blue) << QStringLiteral("type");
}

void TestCompanySettingsData::refusedOrEmptyUploads()
{
    QFETCH(QByteArray, answerBody);
    QFETCH(QByteArray, file);
    QFETCH(QString, failure);
    AppFixture f;
    f.storeDemoAdminToken();
    const QString path = kCurrent + QStringLiteral("/logo");
    if (answerBody == "-")
        f.server.answerWith("POST", path, standin::Answer::empty(200));
    else if (!answerBody.isEmpty())
        f.server.answerWith("POST", path, standin::Answer::raw(200, answerBody, "application/json"));
    CompanyRemoteDatasource remote(*f.client);
    try {
        awaitTask(
            remote.uploadLogo(PickedFile { QStringLiteral("logo.png"), file }, IdempotencyKey::fresh()));
        QFAIL("the upload went through");
    } catch (const TransportError& error) {
        // A refused upload arrives as a TransportError carrying the server's response. Comparing
        // the label first makes the row fail when the wrong kind of exception was thrown.
        QCOMPARE(failure, QStringLiteral("transport 400"));
        QVERIFY(error.response());
        QCOMPARE(error.response()->statusCode, 400);
    } catch (const JsonTypeError&) {
        QCOMPARE(failure, QStringLiteral("type"));
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString::fromUtf8(error.what()), failure);
    }
    // Only the POST was replaced, so this read reaches the real company record and shows that no
    // logo was stored.
    QCOMPARE(awaitTask(remote.fetchCurrent()).logoKey, QString());
}

void TestCompanySettingsData::theControllerKeepsItsValueWhenASaveFails()
{
    AppFixture f;
    f.storeDemoAdminToken();
    CompanySettingsController* controller = f.container->notifier(companySettingsControllerProvider);
    ProviderSubscription watching
        = f.container->listen(companySettingsControllerProvider, [](const auto&) {});
    // The first load is asynchronous. Without this wait the next line would read through an empty
    // value.
    QTRY_VERIFY(controller->state().hasValue());
    const Company before = *controller->state().value();
    // The fault serves one request: the first save fails on it, and the same save goes through
    // further down without the fault being removed.
    f.server.faults().add(
        standin::Fault { .method = "PUT", .path = kCurrent, .kind = standin::FaultKind::status });
    Company changed = before;
    changed.name = QStringLiteral("Autre");
    QVERIFY(apiErrorOf(controller->save(changed)));
    // After the failure the state holds the earlier company, neither the refused one nor an error,
    // and it is not left loading.
    QVERIFY(*controller->state().value() == before);
    QVERIFY(!controller->state().isLoading());
    QCOMPARE(awaitTask(controller->save(changed)).name, QStringLiteral("Autre"));
    QCOMPARE(controller->state().value()->name, QStringLiteral("Autre"));
}

// These settings are read strictly: a missing key or a null gives the default, but a value of the
// wrong type throws. In the unreadable rows the remaining columns are mere fillers.
void TestCompanySettingsData::readsNotificationSettings_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<qint64>("user"); // -1: none
    QTest::addColumn<QString>("chat");
    QTest::newRow("empty") << QJsonObject {} << true << false << qint64(-1) << QString();
    QTest::newRow("nulls") << QJsonObject { { "externalNotificationsEnabled", QJsonValue() },
        { "responsibleUserId", QJsonValue() }, { "responsibleUserDisplayName", QJsonValue() },
        { "telegramChatId", QJsonValue() }, { "alertEmail", QJsonValue() } }
                           << true << false << qint64(-1) << QString();
    // The chat keeps its blanks when read; they are trimmed when the settings are written.
    QTest::newRow("set") << QJsonObject { { "externalNotificationsEnabled", true },
        { "responsibleUserId", 5 }, { "responsibleUserDisplayName", "gerant" },
        { "telegramChatId", " -100 " } }
                         << true << true << qint64(5) << QStringLiteral(" -100 ");
    QTest::newRow("switch as text") << QJsonObject { { "externalNotificationsEnabled", "true" } } << false
                                    << false << qint64(-1) << QString();
    QTest::newRow("user as text") << QJsonObject { { "responsibleUserId", "5" } } << false << false
                                  << qint64(-1) << QString();
    QTest::newRow("name as number") << QJsonObject { { "responsibleUserDisplayName", 3 } } << false << false
                                    << qint64(-1) << QString();
    QTest::newRow("chat as number") << QJsonObject { { "telegramChatId", 100 } } << false << false
                                    << qint64(-1) << QString();
}

void TestCompanySettingsData::readsNotificationSettings()
{
    QFETCH(QJsonObject, json);
    QFETCH(bool, readable);
    QFETCH(bool, enabled);
    QFETCH(qint64, user);
    QFETCH(QString, chat);
    if (!readable) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, ExternalNotificationSettings::fromJson(json));
        return;
    }
    const ExternalNotificationSettings settings = ExternalNotificationSettings::fromJson(json);
    QCOMPARE(settings.externalNotificationsEnabled, enabled);
    // The column is a plain number, so -1 stands for no user and is turned back into nullopt here.
    QCOMPARE(settings.responsibleUserId, user < 0 ? std::nullopt : std::optional<qint64>(user));
    QCOMPARE(settings.telegramChatId, chat);
    QCOMPARE(settings.alertEmail, QString());
}

void TestCompanySettingsData::writesNotificationSettings()
{
    const QJsonObject off = ExternalNotificationSettings {}.toJson();
    // The whole object is compared: a missing user is sent as null, missing texts as "", and the
    // user's display name, which the reader accepts, is not written.
    QCOMPARE(off,
        (QJsonObject { { "externalNotificationsEnabled", false }, { "responsibleUserId", QJsonValue() },
            { "telegramChatId", "" }, { "alertEmail", "" } }));
    // The values are given by position: switch, user, chat, address. Changing the order of the
    // fields would silently change what this line means.
    const QJsonObject on
        = ExternalNotificationSettings { true, 5, QStringLiteral(" -100 "), QStringLiteral(" a@b.tn ") }
              .toJson();
    QCOMPARE(on.value("responsibleUserId").toInteger(), 5);
    QCOMPARE(on.value("telegramChatId").toString(), QStringLiteral("-100"));
    QCOMPARE(on.value("alertEmail").toString(), QStringLiteral("a@b.tn"));
}

void TestCompanySettingsData::notificationUsersLeaveOutTheBlocked()
{
    AppFixture f;
    f.storeDemoAdminToken();
    const QList<Utilisateur> users = awaitTask(f.container->future(externalNotificationUsersProvider));
    QStringList names;
    for (const Utilisateur& user : users)
        names << user.username;
    // A name that must be there comes first: the check on the blocked user would pass on an empty
    // list as well.
    QVERIFY(names.contains(QStringLiteral("gerant")));
    QVERIFY(!names.contains(standin::demo::blockedUser.toString()));
    const standin::HttpRequest asked
        = f.server.requestsTo(QStringLiteral("/api/users/search"), "POST").last();
    // The users are asked for as one page of 200, counted from page 0.
    QCOMPARE(asked.queryValue("page"), QStringLiteral("0"));
    QCOMPARE(asked.queryValue("size"), QStringLiteral("200"));
}

void TestCompanySettingsData::savesTheSettingsOnTheServer()
{
    AppFixture f;
    f.storeDemoAdminToken();
    awaitTask(SettingsRequests::saveProfitability(*f.client, ProfitabilityCostBasis::LAST_PURCHASE));
    QCOMPARE(f.server.requestsTo(QStringLiteral("/api/settings/profitability"), "PUT").last().jsonObject(),
        (QJsonObject { { "profitabilityCostBasis", "LAST_PURCHASE" } }));
    // The provider is read for the first time after the save, so the value comes from the server
    // and not from an earlier read.
    QCOMPARE(awaitTask(f.container->future(profitabilitySettingsProvider)).costBasis,
        ProfitabilityCostBasis::LAST_PURCHASE);

    // Switched on with a chat and no user: one channel is enough for the server to accept.
    awaitTask(SettingsRequests::saveExternalNotifications(
        *f.client, ExternalNotificationSettings { true, std::nullopt, QStringLiteral("-100"), QString() }));
    const ExternalNotificationSettings read
        = awaitTask(SettingsRequests::fetchExternalNotifications(*f.client));
    QVERIFY(read.externalNotificationsEnabled);
    QCOMPARE(read.telegramChatId, QStringLiteral("-100"));
    QCOMPARE(read.responsibleUserId, std::nullopt);

    // The server judges too: on without a channel, a user it does not know.
    std::optional<ApiError> refused = apiErrorOf(
        SettingsRequests::saveExternalNotifications(*f.client, ExternalNotificationSettings { true }));
    QVERIFY(refused);
    QCOMPARE(refused->status(), 400);
    // The switch is off here, so the rule about channels cannot be the cause; what is refused is
    // user 999.
    refused = apiErrorOf(
        SettingsRequests::saveExternalNotifications(*f.client, ExternalNotificationSettings { false, 999 }));
    QVERIFY(refused);
    QCOMPARE(refused->toUserMessage(), QStringLiteral("Le responsable choisi n'existe pas."));
    // Equal to the settings read before both refusals, so neither of them stored anything.
    QCOMPARE(awaitTask(SettingsRequests::fetchExternalNotifications(*f.client)), read);
}

// The Q_OBJECT class is defined in this .cpp, so its generated moc code has to be included after
// it.
QTEST_MAIN(TestCompanySettingsData)
#include "test_company_settings_data.moc"
