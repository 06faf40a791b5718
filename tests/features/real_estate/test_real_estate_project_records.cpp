// Projects, budget lines and phases: reading by the rules, writing, reading back, the labels, the
// equality by id and the budget hierarchy.
#include "features/real_estate/data/real_estate_project_budget_line_model.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/data/real_estate_project_phase_model.h"
#include "real_estate_json_samples.h"

#include <QCoreApplication>
#include <QSet>
#include <QTest>

#include <functional>

using namespace zantiro;
using namespace zantiro::testing;

namespace {

// Every member a project carries, each with its own value, as the server would send it.
const QByteArray kFullProject = R"({
"id": 41, "name": "Résidence Les Oliviers", "address": "12 rue de Carthage", "startDate": "2025-05-05",
"plannedEndDate": "2027-06-06", "estimatedBudget": 600.25, "totalRealCost": 700.25, "status": "IN_PROGRESS",
"manager": "manager 9", "commercialAgent": "commercialAgent 10", "notes": "notes 11",
"projectType": "RESIDENTIAL", "ownerName": "ownerName 13", "architect": "architect 14",
"studyOffice": "studyOffice 15", "generalContractor": "generalContractor 16", "currency": "EUR",
"photoUrl": "photoUrl 18", "description": "description 19", "constructionProgressPercent": 40,
"vatRate": 0.19, "city": "Tunis", "delegation": "La Marsa", "latitude": 36.878, "longitude": 10.3247,
"technicalDirector": "technicalDirector 26", "currentPhase": "STRUCTURE", "landArea": 2800.25,
"buildableArea": 2900.25, "blockCount": 30, "maxFloors": 31, "primaryUsage": "HOUSING",
"secondaryUsage": "RETAIL", "plannedUnitsCount": 34, "plannedCommercialUnitsCount": 35,
"plannedParkingCount": 36, "plannedCellarCount": 37, "averageUnitSurface": 3800.25, "density": 3900.25,
"internalReference": "internalReference 40", "plannedLandBudget": 4100.25,
"plannedConstructionBudget": 4200.25, "plannedMiscBudget": 4300.25,
"developerRepresentative": "developerRepresentative 44", "developerEmail": "dev@example.tn",
"developerPhone": "+216 71 000 046", "managerRole": "managerRole 47", "managerEmail": "manager@example.tn",
"managerPhone": "+216 71 000 049", "plannedVillasCount": 50, "plannedOfficesCount": 51,
"plannedTechnicalRoomsCount": 52, "plannedGreenSpacesCount": 53, "plannedElevatorsCount": 54,
"plannedPoolsCount": 55, "plannedBasementsCount": 56, "sellableSurface": 5700.25,
"commonAreaSurface": 5800.25, "commercialSurface": 5900.25, "landUseCoefficient": 6000.25,
"buildingCount": 61, "maxHeight": 6200.25, "energyStandard": "energyStandard 63",
"constructionType": "constructionType 64", "finishStandard": "finishStandard 65",
"salesLaunchDate": "2025-07-13", "landAcquisitionDate": "2025-08-14", "buildingPermitDate": "2025-09-15",
"structuralWorkEndDate": "2025-10-16", "secondWorkStartDate": "2025-11-17", "secondWorkEndDate": "2025-12-18",
"finishingStartDate": "2025-01-19", "keyHandoverDate": "2025-02-20"})";

// The sample holds 15 members, and budgetLineReadWriteRead compares the written object with it as
// a whole. A member the writer starts to emit must therefore be added here as well, or that
// comparison fails.
const QByteArray kFullBudgetLine = R"({"id": 7, "projectId": 41, "category": "CONSTRUCTION",
"label": "Gros œuvre", "plannedAmount": 150000.5, "actualAmount": 80000.25, "committedAmount": 20000,
"parentLineId": 3, "internalCode": "GO-01", "startDate": "2025-04-01", "endDate": "2026-03-31",
"responsible": "Sami", "department": "Travaux", "notes": "Lot 1", "lifecycleStatus": "ACTIVE"})";

// The sample has 9 members and leaves out "late", because the writer never emits that key and
// phaseReadWriteRead compares its output with this object whole. The test adds "late" to a copy
// when it needs it.
const QByteArray kFullPhase = R"({"id": 9, "projectId": 41, "label": "Fondations", "responsible": "Leila",
"startDate": "2025-04-01", "endDate": "2025-06-30", "status": "IN_PROGRESS", "comments": "Sol argileux",
"position": 2})";

// One member of a project in words, by its JSON key.
QString projectField(const RealEstateProject& p, const QString& field)
{
    // The table is built once, on the first call. QHash::value gives an empty std::function for a
    // key that has no row, and calling that throws std::bad_function_call, so a field named in
    // projectMembers_data needs its reader here first.
    static const QHash<QString, std::function<QString(const RealEstateProject&)>> fields {
        { QStringLiteral("id"), [](const auto& p) { return describe(p.id); } },
        { QStringLiteral("name"), [](const auto& p) { return describe(p.name); } },
        { QStringLiteral("status"), [](const auto& p) { return describe(p.status); } },
        { QStringLiteral("currency"), [](const auto& p) { return describe(p.currency); } },
        { QStringLiteral("estimatedBudget"), [](const auto& p) { return describe(p.estimatedBudget); } },
        { QStringLiteral("totalRealCost"), [](const auto& p) { return describe(p.totalRealCost); } },
        { QStringLiteral("plannedUnitsCount"), [](const auto& p) { return describe(p.plannedUnitsCount); } },
        { QStringLiteral("constructionProgressPercent"),
            [](const auto& p) { return describe(p.constructionProgressPercent); } },
        { QStringLiteral("address"), [](const auto& p) { return describe(p.address); } },
        { QStringLiteral("startDate"), [](const auto& p) { return describe(p.startDate); } },
    };
    return fields.value(field)(p);
}

// The object comes in by value, so removing the key changes this copy alone and the caller can go
// on comparing with its own. A key that isn't there leaves the copy as it was.
QJsonObject withoutKey(QJsonObject json, const QString& key)
{
    json.remove(key);
    return json;
}

// Builds the smallest line the equality and hierarchy tests need. No id stands for a line not yet
// saved, and no parent for a line at the top. The other members keep the record's defaults.
RealEstateProjectBudgetLine line(std::optional<qint64> id, double planned, std::optional<qint64> parent = {})
{
    RealEstateProjectBudgetLine l;
    l.id = id;
    l.projectId = 41;
    l.plannedAmount = planned;
    l.parentLineId = parent;
    return l;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the slot of the same name before it runs. The tests share no members, so each can
// run alone.
class TestRealEstateProjectRecords : public QObject {
    Q_OBJECT

private slots:
    void projectReadWriteReadKeepsEveryField();
    void newProjectWritesNoIdNorRealCost();
    void projectMembers_data();
    void projectMembers();
    void projectStatusLabel_data();
    void projectStatusLabel();
    void equalityIsById();

    void budgetLineReadWriteRead();
    void budgetLineMembers_data();
    void budgetLineMembers();
    void budgetLineLifecycle_data();
    void budgetLineLifecycle();
    void budgetCategoryLabels_data();
    void budgetCategoryLabels();
    void hierarchy_data();
    void hierarchy();

    void phaseReadWriteRead();
    void phaseMembers_data();
    void phaseMembers();
};

// Goes round twice: sample to record to JSON, then that JSON to a second record and back. The
// first round shows that no member is lost or changed, the second that what the writer emits can
// be read again and gives the same text.
void TestRealEstateProjectRecords::projectReadWriteReadKeepsEveryField()
{
    const QJsonObject sent = parseObject(kFullProject);
    const RealEstateProject read = RealEstateProjectModel::fromJson(sent);
    // The cost has to be seen in the record first. If reading dropped it, its absence from the
    // written object would say nothing about the writer.
    QCOMPARE(read.totalRealCost, 700.25);
    const QJsonObject written = RealEstateProjectModel::toJson(read);
    // Every member comes back as sent, except the server's real cost.
    QCOMPARE(written, withoutKey(sent, QStringLiteral("totalRealCost")));
    // The sample has 73 members and one is held back, which leaves 72. The comparison above would
    // still pass if a member vanished from both the sample and the writer; the fixed count would
    // not.
    QCOMPARE(written.size(), 72);

    const RealEstateProject again = RealEstateProjectModel::fromJson(written);
    QCOMPARE(RealEstateProjectModel::toJson(again), written);
    // The second record was read from JSON without the real cost, so the cost falls back to 0
    // while the other members survive.
    QCOMPARE(again.totalRealCost, 0.0);
    // A date without a time is read as midnight in local time, not in UTC.
    QCOMPARE(describe(again.startDate), QStringLiteral("local 2025-05-05 00:00:00.000"));
}

// Checks a record filled by hand and never read from JSON, so the values written come from the
// defaults of the record and the rules of the writer.
void TestRealEstateProjectRecords::newProjectWritesNoIdNorRealCost()
{
    RealEstateProject project;
    project.name = QStringLiteral("Les Jasmins");
    // A cost other than zero shows that the writer leaves the member out whatever its value, and
    // not just because it is zero.
    project.totalRealCost = 5000;
    const QJsonObject json = RealEstateProjectModel::toJson(project);
    QVERIFY(!json.contains(QStringLiteral("id")));
    QVERIFY(!json.contains(QStringLiteral("totalRealCost")));
    // These are the 73 members of the full sample less "id" and "totalRealCost". Members without a
    // value still count, since they are written as null.
    QCOMPARE(json.size(), 71);
    // Status, currency and progress have real values even on an untouched project.
    // projectMembers_data expects the same three when a project is read from an empty object.
    QCOMPARE(json.value(QStringLiteral("status")), QJsonValue(QStringLiteral("PLANNED")));
    QCOMPARE(json.value(QStringLiteral("currency")), QJsonValue(QStringLiteral("TND")));
    QCOMPARE(json.value(QStringLiteral("constructionProgressPercent")), QJsonValue(0));
    // Absent members are written as null, not left out.
    for (const char* key : { "address", "startDate", "estimatedBudget", "blockCount", "keyHandoverDate" })
        QVERIFY2(json.value(QLatin1StringView(key)).isNull(), key);
}

// Each row gives a small JSON object, the member to look at and that member in words. Three
// outcomes are kept apart: a value, kAbsent for an optional member left empty, and kRefused when
// the record can't be read at all.
void TestRealEstateProjectRecords::projectMembers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // An amount sent as text may use a decimal comma, so "12,5" reads as 12.5. The next two rows
    // set the limit: text with a space or comma between thousands isn't understood and gives 0,
    // not a refusal.
    QTest::newRow("budget 12,5") << QByteArray(R"({"estimatedBudget": "12,5"})") << "estimatedBudget"
                                 << "12.5";
    QTest::newRow("budget 1 250,5") << QByteArray(R"({"estimatedBudget": "1 250,5"})") << "estimatedBudget"
                                    << "0";
    QTest::newRow("budget 1,250.5") << QByteArray(R"({"estimatedBudget": "1,250.5"})") << "estimatedBudget"
                                    << "0";
    // A missing budget is absent, while an unreadable one is 0 as in the two rows above. Code that
    // shows the budget can therefore tell "none given" from "zero".
    QTest::newRow("no budget") << QByteArray("{}") << "estimatedBudget" << kAbsent;
    // A count may arrive as whole-number text, but "12.0" as text is absent. As a JSON number the
    // rule is looser: 12.9 is accepted and cut to 12.
    QTest::newRow("units text 12") << QByteArray(R"({"plannedUnitsCount": "12"})") << "plannedUnitsCount"
                                   << "12";
    QTest::newRow("units text 12.0") << QByteArray(R"({"plannedUnitsCount": "12.0"})") << "plannedUnitsCount"
                                     << kAbsent;
    QTest::newRow("units 12.9") << QByteArray(R"({"plannedUnitsCount": 12.9})") << "plannedUnitsCount"
                                << "12";
    // The fraction is cut, not rounded: 40.6 gives 40, where rounding would give 41.
    QTest::newRow("progress 40.6") << QByteArray(R"({"constructionProgressPercent": 40.6})")
                                   << "constructionProgressPercent"
                                   << "40";
    QTest::newRow("no progress") << QByteArray("{}") << "constructionProgressPercent"
                                 << "0";
    // Progress takes no text, unlike the planned units count, where "12" is read as 12. The whole
    // record is refused.
    QTest::newRow("progress as text") << QByteArray(R"({"constructionProgressPercent": "40"})")
                                      << "constructionProgressPercent" << kRefused;
    // An id may be missing, as on a project not yet saved, but one that is present must be a whole
    // JSON number: both 12.5 and the text "5" are refused instead of being converted.
    QTest::newRow("no id") << QByteArray("{}") << "id" << kAbsent;
    QTest::newRow("id 12.5") << QByteArray(R"({"id": 12.5})") << "id" << kRefused;
    QTest::newRow("id as text") << QByteArray(R"({"id": "5"})") << "id" << kRefused;
    // The name is lenient: a number becomes its text and a missing name becomes an empty one. The
    // address row further down shows the strict rule, where the same 42 refuses the record.
    QTest::newRow("name 42") << QByteArray(R"({"name": 42})") << "name"
                             << "\"42\"";
    QTest::newRow("no name") << QByteArray("{}") << "name"
                             << "\"\"";
    QTest::newRow("no status") << QByteArray("{}") << "status"
                               << "\"PLANNED\"";
    QTest::newRow("no currency") << QByteArray("{}") << "currency"
                                 << "\"TND\"";
    QTest::newRow("address 42") << QByteArray(R"({"address": 42})") << "address" << kRefused;
    QTest::newRow("start 2025-03-05") << QByteArray(R"({"startDate": "2025-03-05"})") << "startDate"
                                      << "local 2025-03-05 00:00:00.000";
    // A date in another form than year-month-day is treated as no date, and the rest of the record
    // is still read.
    QTest::newRow("start 05/03/2025")
        << QByteArray(R"({"startDate": "05/03/2025"})") << "startDate" << kAbsent;
    QTest::newRow("no real cost") << QByteArray("{}") << "totalRealCost"
                                  << "0";
    QTest::newRow("real cost text") << QByteArray(R"({"totalRealCost": "9 000"})") << "totalRealCost"
                                    << "0";
    // A refusal anywhere refuses the record, whatever member is looked at.
    QTest::newRow("refused elsewhere") << QByteArray(R"({"name": "A", "city": true})") << "name" << kRefused;
}

void TestRealEstateProjectRecords::projectMembers()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    // Parsed outside the lambda below, so that a mistake in a row's own JSON isn't caught there
    // and counted as the refusal the row expects.
    const QJsonObject object = parseObject(json);
    QCOMPARE(wordsOrRefused([&] { return projectField(RealEstateProjectModel::fromJson(object), field); }),
        expected);
}

// A known code gives its French label and an unknown one is shown as it stands. Codes match by
// exact case, so "planned" is an unknown code here and does not become "Planifié".
void TestRealEstateProjectRecords::projectStatusLabel_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("label");
    QTest::newRow("missing") << QByteArray("{}") << "Planifié";
    QTest::newRow("PLANNED") << QByteArray(R"({"status": "PLANNED"})") << "Planifié";
    QTest::newRow("IN_PROGRESS") << QByteArray(R"({"status": "IN_PROGRESS"})") << "En cours";
    QTest::newRow("DELIVERED") << QByteArray(R"({"status": "DELIVERED"})") << "Livré";
    QTest::newRow("CLOSED") << QByteArray(R"({"status": "CLOSED"})") << "Clôturé";
    QTest::newRow("unknown code") << QByteArray(R"({"status": "ON_HOLD"})") << "ON_HOLD";
    QTest::newRow("lower case is another code") << QByteArray(R"({"status": "planned"})") << "planned";
}

void TestRealEstateProjectRecords::projectStatusLabel()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, label);
    QCOMPARE(RealEstateProjectModel::fromJson(parseObject(json)).statusLabel(), label);
}

// Equality looks at the id alone when there is one. Records without an id have nothing to be
// matched by, so such a record equals only itself, the very same object.
void TestRealEstateProjectRecords::equalityIsById()
{
    RealEstateProject a;
    a.id = 5;
    a.name = QStringLiteral("A");
    RealEstateProject renamed = a;
    renamed.name = QStringLiteral("B");
    RealEstateProject other;
    other.id = 6;
    const RealEstateProject unsaved;
    const RealEstateProject unsavedCopy = unsaved;

    QVERIFY(a == renamed);
    QVERIFY(a != other);
    QVERIFY(a != unsaved && unsaved != a);
    QVERIFY(unsaved == unsaved);
    // The copy has the same content but is another object, so two unsaved records are never merged
    // by mistake. The line above compares the object with itself, which must hold.
    QVERIFY(unsaved != unsavedCopy);
    // QSet looks a record up by its hash before it compares, so equal records must have equal
    // hashes. In the next line three projects go in and two stay, because "a" and "renamed" share
    // id 5.
    QCOMPARE(qHash(a), qHash(renamed));
    QCOMPARE(QSet<RealEstateProject>({ a, renamed, other }).size(), 2);

    RealEstateProjectBudgetLine l = line(3, 10);
    QVERIFY(l == line(3, 99));
    // Budget lines follow the same rule: these two temporaries have the same amount and no id, and
    // still differ. Two lines with id 3 are equal though one plans 10 and the other 99.
    QVERIFY(line(std::nullopt, 10) != line(std::nullopt, 10));
    RealEstateProjectPhase phase;
    phase.id = 2;
    RealEstateProjectPhase samePhase;
    samePhase.id = 2;
    QVERIFY(phase == samePhase);
    QCOMPARE(qHash(phase), qHash(samePhase));
}

// A budget line has no member kept back on writing, so the written object must equal the sample
// itself, with nothing taken out.
void TestRealEstateProjectRecords::budgetLineReadWriteRead()
{
    const QJsonObject sent = parseObject(kFullBudgetLine);
    const QJsonObject written
        = RealEstateProjectBudgetLineModel::toJson(RealEstateProjectBudgetLineModel::fromJson(sent));
    QCOMPARE(written, sent);

    RealEstateProjectBudgetLine fresh;
    fresh.projectId = 41;
    const QJsonObject json = RealEstateProjectBudgetLineModel::toJson(fresh);
    QVERIFY(!json.contains(QStringLiteral("id")));
    // The 15 members of the sample less the id, which a new line doesn't write.
    QCOMPARE(json.size(), 14);
    QVERIFY(json.value(QStringLiteral("parentLineId")).isNull());
    // An actual amount that was never given is written as null and not as 0, so that "nothing
    // entered" survives the trip to the server.
    QVERIFY(json.value(QStringLiteral("actualAmount")).isNull());
    QCOMPARE(json.value(QStringLiteral("category")), QJsonValue(QStringLiteral("OTHER")));
}

// The expected text joins four values with bars. The planned amount is always a number and falls
// back to 0; the actual and committed amounts are optional and fall back to absent.
void TestRealEstateProjectRecords::budgetLineMembers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected"); // display label | planned | actual | committed

    QTest::newRow("no category, no label")
        << QByteArray(R"({"projectId": 1})") << "Divers et imprévus|0|absent|absent";
    // An empty label counts as no label, so the line shows the label of its category, here
    // "Terrain" for LAND. Only text in the label itself takes the place of the category.
    QTest::newRow("empty label") << QByteArray(R"({"projectId": 1, "category": "LAND", "label": ""})")
                                 << "Terrain|0|absent|absent";
    QTest::newRow("own label") << QByteArray(R"({"projectId": 1, "label": "Notaire"})")
                               << "Notaire|0|absent|absent";
    // Unreadable amounts do not refuse the line. The planned amount becomes 0 and the other two
    // become absent, unlike a project's estimated budget, where unreadable text gives 0 although
    // the member is optional.
    QTest::newRow("amounts unreadable") << QByteArray(
        R"({"projectId": 1, "plannedAmount": "abc", "actualAmount": "abc", "committedAmount": "x"})")
                                        << "Divers et imprévus|0|absent|absent";
    QTest::newRow("amounts with comma") << QByteArray(
        R"({"projectId": 1, "plannedAmount": "10,5", "actualAmount": "2,25", "committedAmount": 3})")
                                        << "Divers et imprévus|10.5|2.25|3";
    // A line must name its project with a JSON number. The rows from here on are refused for a
    // missing member or a wrong type, even where the value could have been converted, as with "1".
    QTest::newRow("no project") << QByteArray(R"({"label": "Notaire"})") << kRefused;
    QTest::newRow("project as text") << QByteArray(R"({"projectId": "1"})") << kRefused;
    QTest::newRow("label 3") << QByteArray(R"({"projectId": 1, "label": 3})") << kRefused;
    QTest::newRow("parent 2.5") << QByteArray(R"({"projectId": 1, "parentLineId": 2.5})") << kRefused;
    QTest::newRow("status as number") << QByteArray(R"({"projectId": 1, "lifecycleStatus": 1})") << kRefused;
}

void TestRealEstateProjectRecords::budgetLineMembers()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    const QJsonObject object = parseObject(json);
    // The four values are joined into one text so that a single comparison covers them, and so
    // that a refusal can stand in the place of the whole result.
    QCOMPARE(wordsOrRefused([&] {
        const RealEstateProjectBudgetLine l = RealEstateProjectBudgetLineModel::fromJson(object);
        return QStringList { l.displayLabel(), describe(l.plannedAmount), describe(l.actualAmount),
            describe(l.committedAmount) }
            .join(QLatin1Char('|'));
    }),
        expected);
}

// LOCKED and ARCHIVED are the two states that make a line read-only. A missing status has an empty
// label and sets no flag, and an unknown one such as FROZEN shows its code and leaves the line
// editable.
void TestRealEstateProjectRecords::budgetLineLifecycle_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("flags"); // draft, locked, archived, read-only

    QTest::newRow("none") << QByteArray(R"({"projectId": 1})") << ""
                          << "----";
    QTest::newRow("DRAFT") << QByteArray(R"({"projectId": 1, "lifecycleStatus": "DRAFT"})") << "Brouillon"
                           << "D---";
    QTest::newRow("ACTIVE") << QByteArray(R"({"projectId": 1, "lifecycleStatus": "ACTIVE"})") << "Actif"
                            << "----";
    QTest::newRow("LOCKED") << QByteArray(R"({"projectId": 1, "lifecycleStatus": "LOCKED"})") << "Verrouillé"
                            << "-L-R";
    QTest::newRow("ARCHIVED") << QByteArray(R"({"projectId": 1, "lifecycleStatus": "ARCHIVED"})") << "Archivé"
                              << "--AR";
    QTest::newRow("unknown") << QByteArray(R"({"projectId": 1, "lifecycleStatus": "FROZEN"})") << "FROZEN"
                             << "----";
}

void TestRealEstateProjectRecords::budgetLineLifecycle()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, label);
    QFETCH(QString, flags);
    const RealEstateProjectBudgetLine l = RealEstateProjectBudgetLineModel::fromJson(parseObject(json));
    QCOMPARE(l.lifecycleStatusLabel(), label);
    // Each flag has a fixed place in the text, so LOCKED reads "-L-R". The chain has to start from
    // a QString: adding two char16_t values directly would give a number instead of text.
    const QString read = QString(l.isDraft() ? u'D' : u'-') + (l.isLocked() ? u'L' : u'-')
        + (l.isArchived() ? u'A' : u'-') + (l.isReadOnly() ? u'R' : u'-');
    QCOMPARE(read, flags);
}

// An unknown category is shown by its code, as unknown project statuses are, so a category added
// on the server still has something to show.
void TestRealEstateProjectRecords::budgetCategoryLabels_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("label");
    QTest::newRow("LAND") << "LAND"
                          << "Terrain";
    QTest::newRow("CONSTRUCTION") << "CONSTRUCTION"
                                  << "Construction";
    QTest::newRow("PROFESSIONAL_FEES") << "PROFESSIONAL_FEES"
                                       << "Honoraires & études";
    QTest::newRow("MARKETING") << "MARKETING"
                               << "Marketing & commercial";
    QTest::newRow("ADMINISTRATIVE") << "ADMINISTRATIVE"
                                    << "Frais administratifs";
    QTest::newRow("FINANCIAL") << "FINANCIAL"
                               << "Frais financiers";
    QTest::newRow("OTHER") << "OTHER"
                           << "Divers et imprévus";
    QTest::newRow("unknown") << "INSURANCE"
                             << "INSURANCE";
}

void TestRealEstateProjectRecords::budgetCategoryLabels()
{
    QFETCH(QString, category);
    QFETCH(QString, label);
    RealEstateProjectBudgetLine l;
    // Set directly on the record, so the label is tested apart from the JSON rules and their
    // fallback to OTHER.
    l.category = category;
    QCOMPARE(l.categoryLabel(), label);
}

// The ratio is the planned total of the direct children over the planned amount of the parent. The
// level is WARNING from 80 % up to and including 100 %, OVER beyond that, and absent below 80 % or
// where there is no ratio.
void TestRealEstateProjectRecords::hierarchy_data()
{
    QTest::addColumn<bool>("parentHasId");
    QTest::addColumn<double>("planned");
    QTest::addColumn<QList<double>>("children");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("level");

    using L = QList<double>;
    // 50 + 30 makes 80 of 100, a ratio of 0.8, so the lower bound already warns.
    QTest::newRow("80 %") << true << 100.0 << L { 50, 30 } << "80"
                          << "0.8"
                          << "WARNING";
    // Children that use up the whole budget still only warn; OVER needs more than the planned
    // amount, as in the next row, where 60 + 45 gives 105 of 100.
    QTest::newRow("exactly 100 %") << true << 100.0 << L { 60, 40 } << "100"
                                   << "1"
                                   << "WARNING";
    QTest::newRow("over") << true << 100.0 << L { 60, 45 } << "105"
                          << "1.05"
                          << "OVER";
    // 79.999 stays below the bound. Amounts compare to the thousandth, so this one is not rounded
    // up to 80.
    QTest::newRow("under 80 %") << true << 100.0 << L { 79.999 } << "79.999"
                                << "0.79999" << kAbsent;
    // A total of 0 gives neither ratio nor level, whether there are no children or one child
    // planned at 0. The total itself is 0 and not absent.
    QTest::newRow("no child") << true << 100.0 << L {} << "0" << kAbsent << kAbsent;
    QTest::newRow("children planned 0") << true << 100.0 << L { 0 } << "0" << kAbsent << kAbsent;
    // A parent planned at 0 would mean dividing by zero, so the ratio is absent although the
    // children add up to 50.
    QTest::newRow("planned 0") << true << 0.0 << L { 50 } << "50" << kAbsent << kAbsent;
    // No line can point to a parent that has no id, so ratio and level are absent. The total is
    // still 90 because the test asks childrenTotal for parent 1 directly.
    QTest::newRow("no id") << false << 100.0 << L { 90 } << "90" << kAbsent << kAbsent;
    // Amounts to the thousandth: the sum is 0.3, not just above it, and 2.4 of 3 is 80 %.
    QTest::newRow("0.1 + 0.2 of 0.3") << true << 0.3 << L { 0.1, 0.2 } << "0.3"
                                      << "1"
                                      << "WARNING";
    // In floating point 2.4 / 3 comes out just under 0.8, yet the level must be WARNING. Comparing
    // the ratio with 0.8 would get this row wrong, so the level has to be decided on the amounts
    // to the thousandth.
    QTest::newRow("2.4 of 3") << true << 3.0 << L { 2.4 } << "2.4"
                              << "0.7999999999999999"
                              << "WARNING";
}

void TestRealEstateProjectRecords::hierarchy()
{
    QFETCH(bool, parentHasId);
    QFETCH(double, planned);
    QFETCH(QList<double>, children);
    QFETCH(QString, total);
    QFETCH(QString, ratio);
    QFETCH(QString, level);

    const RealEstateProjectBudgetLine parent
        = line(parentHasId ? std::optional<qint64>(1) : std::nullopt, planned);
    // The parent and its children among a line under another parent (99) and a grandchild under
    // the first child (10): only direct children count.
    QList<RealEstateProjectBudgetLine> lines { parent, line(99, 500), line(100, 70, 99) };
    // Children are numbered from 10, which makes the first child the parent of the grandchild
    // added after the loop.
    qint64 id = 10;
    for (double amount : children)
        lines.append(line(id++, amount, 1));
    // The large amount makes a wrong sum plain: with children of 50 and 30, counting the
    // grandchild would give 1080 instead of 80.
    lines.append(line(200, 1000, 10));

    QCOMPARE(describe(RealEstateProjectBudgetLine::childrenTotal(1, lines)), total);
    QCOMPARE(describe(RealEstateProjectBudgetLine::hierarchyUsageRatio(parent, lines)), ratio);
    // describe() puts text in quotes. They are removed so that the table can hold the plain level,
    // or kAbsent, in the same column.
    QCOMPARE(describe(RealEstateProjectBudgetLine::hierarchyAlertLevel(parent, lines)).remove(u'"'), level);
}

// Checks the full trip, then the one member that is read and never written, then a new phase
// filled by hand.
void TestRealEstateProjectRecords::phaseReadWriteRead()
{
    const QJsonObject sent = parseObject(kFullPhase);
    QCOMPARE(RealEstateProjectPhaseModel::toJson(RealEstateProjectPhaseModel::fromJson(sent)), sent);

    QJsonObject late = sent;
    late.insert(QStringLiteral("late"), true);
    const RealEstateProjectPhase phase = RealEstateProjectPhaseModel::fromJson(late);
    // The flag must have been read as true, otherwise its absence from the written object below
    // would prove nothing.
    QVERIFY(phase.late);
    // The server decides lateness: it is never sent back.
    QCOMPARE(RealEstateProjectPhaseModel::toJson(phase), sent);

    RealEstateProjectPhase fresh;
    fresh.projectId = 41;
    const QJsonObject json = RealEstateProjectPhaseModel::toJson(fresh);
    QVERIFY(!json.contains(QStringLiteral("id")));
    // The 9 members of the sample less the id. Dates not set are among them, written as null.
    QCOMPARE(json.size(), 8);
    QVERIFY(json.value(QStringLiteral("startDate")).isNull());
}

// The first part is the label shown for the status, not the code. A missing status gives "À faire"
// and a missing position gives 0, while members of the wrong type refuse the record.
void TestRealEstateProjectRecords::phaseMembers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected"); // status label | label | position

    QTest::newRow("no status") << QByteArray(R"({"projectId": 1})") << "À faire||0";
    QTest::newRow("in progress") << QByteArray(R"({"projectId": 1, "status": "IN_PROGRESS", "position": 3})")
                                 << "En cours||3";
    QTest::newRow("done") << QByteArray(R"({"projectId": 1, "status": "DONE", "label": "Clos"})")
                          << "Terminé|Clos|0";
    // Lateness wins over the status: a phase that is DONE but flagged late by the server shows "En
    // retard" and not "Terminé".
    QTest::newRow("late and done") << QByteArray(R"({"projectId": 1, "status": "DONE", "late": true})")
                                   << "En retard||0";
    QTest::newRow("unknown status") << QByteArray(R"({"projectId": 1, "status": "BLOCKED"})") << "BLOCKED||0";
    QTest::newRow("label 3") << QByteArray(R"({"projectId": 1, "label": 3})") << kRefused;
    QTest::newRow("no project") << QByteArray(R"({"label": "Fondations"})") << kRefused;
    QTest::newRow("late as text") << QByteArray(R"({"projectId": 1, "late": "yes"})") << kRefused;
    QTest::newRow("position as text") << QByteArray(R"({"projectId": 1, "position": "2"})") << kRefused;
}

void TestRealEstateProjectRecords::phaseMembers()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    const QJsonObject object = parseObject(json);
    QCOMPARE(wordsOrRefused([&] {
        const RealEstateProjectPhase p = RealEstateProjectPhaseModel::fromJson(object);
        return QString(p.displayStatusLabel() + u'|' + p.label + u'|' + QString::number(p.position));
    }),
        expected);
}

// A main of its own, where QTEST_MAIN would do otherwise, leaves room for a call ahead of the
// application object. The number of failed tests becomes the exit code.
int main(int argc, char** argv)
{
    // Runs first, so that no local date is made before the time zone is settled. The records read
    // dates as local midnight.
    useTunisTime();
    QCoreApplication app(argc, argv);
    TestRealEstateProjectRecords test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_real_estate_project_records.moc"
