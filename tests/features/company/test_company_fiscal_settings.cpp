// The fiscal settings: the lenient reader and its writer, the purchase stamp, and the shared holder
// against the stand-in (one load, a save that shares the answer, a failed save that keeps the value).
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "features/company/public/providers.h"
#include "standin/books/fiscal_settings_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"
#include "support/await_task.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

Q_DECLARE_METATYPE(zantiro::CompanyFiscalSettings)
Q_DECLARE_METATYPE(zantiro::FiscalStamp)

namespace {

// The text must be a valid JSON object: for anything else fromJson() gives a null document and
// object() an empty object, which the reader turns into plain defaults.
QJsonObject parsed(const char* json) { return QJsonDocument::fromJson(json).object(); }

// Starts from a default record and lets the callback alter it, so a row names just the fields it
// expects to differ and the others are still compared against their defaults.
CompanyFiscalSettings with(std::function<void(CompanyFiscalSettings&)> change)
{
    CompanyFiscalSettings s;
    change(s);
    return s;
}

} // namespace

class TestCompanyFiscalSettings : public QObject {
    Q_OBJECT

private slots:
    void readsLeniently_data();
    void readsLeniently();
    void writesElevenKeys();
    void purchaseStamp_data();
    void purchaseStamp();
    void loadsOnceAndSharesTheSavedAnswer();
    void aFailedSaveKeepsTheSharedValue();
    void aFailedLoadIsTheError();
};

void TestCompanyFiscalSettings::readsLeniently_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<CompanyFiscalSettings>("expected");
    QTest::newRow("empty") << QJsonObject {} << CompanyFiscalSettings {};
    // The two spellings carry different values (2 and 4, 7 and 9), so the result shows which one
    // was read.
    QTest::newRow("camelCase beats snake_case")
        << parsed(R"({"moneyScale":2,"money_scale":4,"companyId":7,"company_id":9})")
        << with([](auto& s) { s.moneyScale = 2, s.companyId = 7; });
    // A null counts as absent: the reader goes on to the snake_case key instead of stopping at the
    // default.
    QTest::newRow("null camelCase falls back")
        << parsed(R"({"moneyScale":null,"money_scale":2,"stampAmount":null,"stamp_amount":0.6})")
        << with([](auto& s) { s.moneyScale = 2, s.stampAmount = 0.6; });
    // Text has to be a whole number to be read as an int. "2.0" is not, so moneyScale stays at its
    // default of 3, although the number 2.9 in the next row is accepted.
    QTest::newRow("int from text 2.0 is the default")
        << parsed(R"({"moneyScale":"2.0"})") << CompanyFiscalSettings {};
    // Cut, not rounded: 2.9 gives 2. Rounding would give 3, which is also the default and could
    // not be told from a refused value.
    QTest::newRow("int from 2.9 is cut")
        << parsed(R"({"moneyScale":2.9})") << with([](auto& s) { s.moneyScale = 2; });
    QTest::newRow("int from blank text")
        << parsed(R"({"money_scale":" 2 "})") << with([](auto& s) { s.moneyScale = 2; });
    QTest::newRow("bool Y") << parsed(R"({"salesStampEnabled":"Y"})")
                            << with([](auto& s) { s.salesStampEnabled = true; });
    // Blanks around the word are dropped before it is compared.
    QTest::newRow("bool yes") << parsed(R"({"salesStampEnabled":" yes "})")
                              << with([](auto& s) { s.salesStampEnabled = true; });
    QTest::newRow("bool no") << parsed(R"({"salesStampEnabled":"no"})") << CompanyFiscalSettings {};
    QTest::newRow("bool empty text") << parsed(R"({"salesStampEnabled":""})") << CompanyFiscalSettings {};
    QTest::newRow("bool 0") << parsed(R"({"salesStampEnabled":0})") << CompanyFiscalSettings {};
    // A number is true when it is not zero, so 2 counts like 1.
    QTest::newRow("bool 2") << parsed(R"({"salesStampEnabled":2})")
                            << with([](auto& s) { s.salesStampEnabled = true; });
    // Text amounts are trimmed and may use a comma: " 1,5 " becomes 1.5.
    QTest::newRow("decimal comma and blanks")
        << parsed(R"({"stampAmount":" 1,5 "})") << with([](auto& s) { s.stampAmount = 1.5; });
    QTest::newRow("decimal not a number") << parsed(R"({"stampAmount":"abc"})") << CompanyFiscalSettings {};
    // The base is neither upper-cased nor checked against the known values, so "ht" stays "ht".
    QTest::newRow("base kept as sent")
        << parsed(R"({"forfaitBase":"ht"})") << with([](auto& s) { s.forfaitBase = QStringLiteral("ht"); });
    QTest::newRow("base from a number")
        << parsed(R"({"forfait_base":5})") << with([](auto& s) { s.forfaitBase = QStringLiteral("5"); });
    // One record mixes the forms accepted above: comma text "0,01" gives 0.01, the text "true" and
    // the number 1 both give true, and "0.600" gives 0.6.
    QTest::newRow("snake_case record") << parsed(
        R"({"company_id":3,"forfait_enabled":true,"forfait_rate":"0,01","purchase_stamp_enabled":"true",
                      "purchase_stamp_amount":1,"sales_stamp_enabled":1,"sales_stamp_amount":"0.600"})")
                                       << with([](auto& s) {
                                              s.companyId = 3, s.forfaitEnabled = true, s.forfaitRate = 0.01,
                                              s.purchaseStampEnabled = true;
                                              s.purchaseStampAmount = 1, s.salesStampEnabled = true,
                                              s.salesStampAmount = 0.6;
                                          });
}

void TestCompanyFiscalSettings::readsLeniently()
{
    QFETCH(QJsonObject, json);
    QFETCH(CompanyFiscalSettings, expected);
    const CompanyFiscalSettings read = CompanyFiscalSettingsModel::fromJson(json);
    QCOMPARE(read.toJson(), expected.toJson());
    // The type's own equality is checked as well, because the controller tests below rely on it.
    QVERIFY(read == expected);
}

void TestCompanyFiscalSettings::writesElevenKeys()
{
    // An empty object is read first, so this pins both the defaults (scale 3, base "TTC", the rest
    // zero or false) and that the writer leaves no key out for holding a default.
    const QJsonObject written = CompanyFiscalSettingsModel::fromJson({}).toJson();
    QCOMPARE(written,
        parsed(R"({"companyId":0,"forfaitEnabled":false,"forfaitRate":0.0,"forfaitBase":"TTC","moneyScale":3,
                   "stampEnabled":false,"stampAmount":0.0,"purchaseStampEnabled":false,"purchaseStampAmount":0.0,
                   "salesStampEnabled":false,"salesStampAmount":0.0})"));
    // Filled by position, in the order the fields are declared. Each value differs from its
    // default (4 for 0, "HT" for "TTC", 2 for 3), so a key lost on the way out or back makes the
    // round trip unequal.
    const CompanyFiscalSettings full { 4, true, 0.02, QStringLiteral("HT"), 2, true, 0.6, true, 1.0, true,
        0.5 };
    QVERIFY(CompanyFiscalSettingsModel::fromJson(full.toJson()) == full);
    QVERIFY(CompanyFiscalSettingsModel::fromEntity(full) == full);
}

void TestCompanyFiscalSettings::purchaseStamp_data()
{
    QTest::addColumn<CompanyFiscalSettings>("settings");
    QTest::addColumn<FiscalStamp>("stamp");
    QTest::newRow("purchase only") << with([](auto& s) {
        s.purchaseStampEnabled = true, s.purchaseStampAmount = 0.5;
    }) << FiscalStamp { true, 0.5 };
    // The purchase amount of 2 is ignored because its own switch is off; the general stamp's 0.6
    // is taken.
    QTest::newRow("general only") << with([](auto& s) {
        s.stampEnabled = true, s.stampAmount = 0.6, s.purchaseStampAmount = 2;
    }) << FiscalStamp { true, 0.6 };
    QTest::newRow("both: purchase wins") << with([](auto& s) {
        s.stampEnabled = true, s.stampAmount = 0.6, s.purchaseStampEnabled = true, s.purchaseStampAmount = 1;
    }) << FiscalStamp { true, 1.0 };
    // Amounts count for nothing without their switch, and an enabled sales stamp never reaches
    // purchases.
    QTest::newRow("neither") << with([](auto& s) {
        s.stampAmount = 0.6, s.purchaseStampAmount = 1, s.salesStampEnabled = true, s.salesStampAmount = 1;
    }) << FiscalStamp {};
}

void TestCompanyFiscalSettings::purchaseStamp()
{
    QFETCH(CompanyFiscalSettings, settings);
    QFETCH(FiscalStamp, stamp);
    const FiscalStamp got = settings.purchaseStamp();
    QCOMPARE(got.enabled, stamp.enabled);
    QCOMPARE(got.amount, stamp.amount);
}

void TestCompanyFiscalSettings::loadsOnceAndSharesTheSavedAnswer()
{
    AppFixture f;
    f.storeDemoAdminToken();
    // Polling reads the provider again and again while the load runs; the count of one GET below
    // shows that these reads start no further load.
    QTRY_VERIFY(f.container->read(companyFiscalSettingsControllerProvider).hasValue());
    const CompanyFiscalSettings demo = *f.container->read(companyFiscalSettingsControllerProvider).value();
    QVERIFY(demo.salesStampEnabled);
    QCOMPARE(demo.salesStampAmount, 1.0);
    QCOMPARE(demo.purchaseStampEnabled, false);
    QCOMPARE(f.server.requestsTo(QStringLiteral("/api/company-fiscal-settings/1"), "GET").size(), 1);

    CompanyFiscalSettings changed = demo;
    changed.purchaseStampEnabled = true;
    changed.purchaseStampAmount = 1.0;
    changed.salesStampAmount = 0.6;
    const CompanyFiscalSettings stored
        = awaitTask(f.container->notifier(companyFiscalSettingsControllerProvider)->save(changed));
    QVERIFY(stored == changed);
    QVERIFY(*f.container->read(companyFiscalSettingsControllerProvider).value() == changed);
    // The write goes to a longer path than the read, so the two are counted apart.
    const QList<standin::HttpRequest> puts
        = f.server.requestsTo(QStringLiteral("/api/company-fiscal-settings/1/fiscal-settings"), "PUT");
    QCOMPARE(puts.size(), 1);
    QCOMPARE(puts.first().jsonObject(), changed.toJson());
    // What the server's invoices get follows the record.
    QCOMPARE(f.server.book<standin::FiscalSettingsBook>().stamp(standin::demo::companyCode.toString()).amount,
        0.6);
    // Still one GET after the save: the shared value came from the PUT's answer, not from a
    // reload.
    QCOMPARE(f.server.requestsTo(QStringLiteral("/api/company-fiscal-settings/1"), "GET").size(), 1);
}

void TestCompanyFiscalSettings::aFailedSaveKeepsTheSharedValue()
{
    AppFixture f;
    f.storeDemoAdminToken();
    QTRY_VERIFY(f.container->read(companyFiscalSettingsControllerProvider).hasValue());
    const CompanyFiscalSettings before = *f.container->read(companyFiscalSettingsControllerProvider).value();
    f.server.answerWith("PUT", QStringLiteral("/api/company-fiscal-settings/1/fiscal-settings"),
        standin::Answer::problem(500, QStringLiteral("Error"), QStringLiteral("Enregistrement impossible."),
            {}, QStringLiteral("/api/company-fiscal-settings/1/fiscal-settings")));
    int changes = 0;
    // Connected only after the load has finished, so the counter sees nothing but what the save
    // causes.
    QObject::connect(f.container->notifier(companyFiscalSettingsControllerProvider),
        &StateNotifierBase::stateChanged, [&changes] { ++changes; });
    CompanyFiscalSettings changed = before;
    // The demo record has the sales stamp on, so this is a real change, and a value shared before
    // the server's answer would differ from the one kept.
    changed.salesStampEnabled = false;
    QVERIFY_THROWS_EXCEPTION(
        ApiError, awaitTask(f.container->notifier(companyFiscalSettingsControllerProvider)->save(changed)));
    const AsyncValue<CompanyFiscalSettings> after
        = f.container->read(companyFiscalSettingsControllerProvider);
    QVERIFY(!after.hasError());
    QVERIFY(*after.value() == before);
    QCOMPARE(changes, 0); // never loading meanwhile: open editors keep their stamp
}

void TestCompanyFiscalSettings::aFailedLoadIsTheError()
{
    AppFixture f;
    f.storeDemoAdminToken();
    // Set before the first read of the provider, so that the first load already meets the 503.
    f.server.answerWith("GET", QStringLiteral("/api/company-fiscal-settings/1"),
        standin::Answer::problem(503, QStringLiteral("Unavailable"), QStringLiteral("Serveur indisponible."),
            {}, QStringLiteral("/api/company-fiscal-settings/1")));
    QTRY_VERIFY(f.container->read(companyFiscalSettingsControllerProvider).hasError());
    f.server.removeRoute("GET", QStringLiteral("/api/company-fiscal-settings/1"));
    // The awaited load has finished on return, so the state is checked at once, without polling.
    awaitTask(f.container->notifier(companyFiscalSettingsControllerProvider)->load());
    QVERIFY(f.container->read(companyFiscalSettingsControllerProvider).hasValue());
    QVERIFY(!f.container->read(companyFiscalSettingsControllerProvider).hasError());
}

// No widget is made here, so a plain core application is enough.
QTEST_GUILESS_MAIN(TestCompanyFiscalSettings)
#include "test_company_fiscal_settings.moc"
