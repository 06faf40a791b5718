// The cost basis: its names and labels, the setting's reader, and its request on the stand-in.
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "features/company/public/providers.h"
#include "support/app_fixture.h"
#include "support/await_task.h"

#include <QJsonObject>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

Q_DECLARE_METATYPE(zantiro::ProfitabilityCostBasis)

class TestProfitabilitySettings : public QObject {
    Q_OBJECT

private slots:
    void namesAndLabels();
    void readsTheSetting_data();
    void readsTheSetting();
    void isAskedOnTheServer();
    void aFailedRequestIsTheError();
};

void TestProfitabilitySettings::namesAndLabels()
{
    // The order is part of the check, and the name and label lists below rely on it too, so a
    // basis added or moved has to be changed in all three lists.
    QCOMPARE(allCostBases(),
        (QList { ProfitabilityCostBasis::PMP, ProfitabilityCostBasis::LAST_PURCHASE,
            ProfitabilityCostBasis::STANDARD_COST }));
    QStringList names;
    QStringList labels;
    for (const ProfitabilityCostBasis basis : allCostBases()) {
        names << costBasisName(basis);
        labels << costBasisLabel(basis);
        // Each name has to lead back to its own basis; a name shared by two of them would fail
        // here.
        QCOMPARE(costBasisFromName(costBasisName(basis)), basis);
    }
    QCOMPARE(names, (QStringList { "PMP", "LAST_PURCHASE", "STANDARD_COST" }));
    QCOMPARE(labels, (QStringList { "PMP", "Dernier achat", "Coût standard" }));
    // Names are compared exactly.
    QCOMPARE(costBasisFromName(QStringLiteral("pmp")), std::nullopt);
    // A name with a blank in front gives nullopt, so the parser does not trim.
    QCOMPARE(costBasisFromName(QStringLiteral(" PMP")), std::nullopt);
}

void TestProfitabilitySettings::readsTheSetting_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<ProfitabilityCostBasis>("basis");
    QTest::newRow("last purchase") << QJsonObject { { "profitabilityCostBasis", "LAST_PURCHASE" } }
                                   << ProfitabilityCostBasis::LAST_PURCHASE;
    QTest::newRow("standard cost") << QJsonObject { { "profitabilityCostBasis", "STANDARD_COST" } }
                                   << ProfitabilityCostBasis::STANDARD_COST;
    // From here on no row holds a known name, and each reads as PMP: the reader falls back where
    // costBasisFromName alone would give nullopt.
    QTest::newRow("missing") << QJsonObject {} << ProfitabilityCostBasis::PMP;
    QTest::newRow("null") << QJsonObject { { "profitabilityCostBasis", QJsonValue() } }
                          << ProfitabilityCostBasis::PMP;
    QTest::newRow("unknown name") << QJsonObject { { "profitabilityCostBasis", "FIFO" } }
                                  << ProfitabilityCostBasis::PMP;
    QTest::newRow("other case") << QJsonObject { { "profitabilityCostBasis", "standard_cost" } }
                                << ProfitabilityCostBasis::PMP;
    // A wrong JSON type falls back as well instead of throwing, unlike an id of the wrong type in
    // a user.
    QTest::newRow("a number") << QJsonObject { { "profitabilityCostBasis", 2 } }
                              << ProfitabilityCostBasis::PMP;
}

void TestProfitabilitySettings::readsTheSetting()
{
    QFETCH(QJsonObject, json);
    QFETCH(ProfitabilityCostBasis, basis);
    QCOMPARE(ProfitabilitySettings::fromJson(json).costBasis, basis);
}

void TestProfitabilitySettings::isAskedOnTheServer()
{
    AppFixture f;
    f.storeDemoAdminToken();
    QCOMPARE(
        awaitTask(f.container->future(profitabilitySettingsProvider)).costBasis, ProfitabilityCostBasis::PMP);
    // Reading the provider once has to cost exactly one GET.
    QCOMPARE(f.server.requestsTo(QStringLiteral("/api/settings/profitability"), "GET").size(), 1);

    // The new answer is set before the refresh that must fetch it. The value going from PMP to
    // LAST_PURCHASE shows that refresh asks again and does not return the value already read.
    f.server.answerWith("GET", QStringLiteral("/api/settings/profitability"),
        standin::Answer::json(200, QJsonObject { { "profitabilityCostBasis", "LAST_PURCHASE" } }));
    QCOMPARE(awaitTask(f.container->refresh(profitabilitySettingsProvider)).costBasis,
        ProfitabilityCostBasis::LAST_PURCHASE);
}

void TestProfitabilitySettings::aFailedRequestIsTheError()
{
    AppFixture f;
    f.storeDemoAdminToken();
    f.server.answerWith("GET", QStringLiteral("/api/settings/profitability"),
        standin::Answer::problem(403, "Forbidden", "Accès refusé"));
    try {
        awaitTask(f.container->future(profitabilitySettingsProvider));
        // Reached only when the read succeeds. Without it, a 403 swallowed into the PMP fallback
        // would let the test pass.
        QFAIL("the setting was read");
    } catch (const ApiError& error) {
        QCOMPARE(error.status(), 403);
        QCOMPARE(error.detail(), QStringLiteral("Accès refusé"));
    }
}

// Supplies main(). The moc include below has to stay, because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestProfitabilitySettings)
#include "test_profitability_settings.moc"
