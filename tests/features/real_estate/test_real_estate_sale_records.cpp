// Units, prospects, reservations, contracts, instalments and site costs: each member by its
// reading rule, what the writers send, the labels and actions the pages offer, and the equality by
// id. Under a fixed zone and a fixed clock, so "now" and local time are known.
#include "core/platform/clock.h"
#include "features/real_estate/data/real_estate_json.h"
#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/data/real_estate_sale_models.h"
#include "features/real_estate/data/real_estate_site_cost_models.h"
#include "features/real_estate/data/real_estate_unit_models.h"
#include "real_estate_json_samples.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSet>
#include <QTest>

#include <functional>

using namespace zantiro;
using namespace zantiro::testing;

namespace {

// Built without a time zone, so Qt holds it as local wall-clock time. Rows whose missing date
// falls back to the clock expect exactly this moment, written as "local 2026-01-01 09:00:00.000";
// changing it means changing those expected texts too.
const QDateTime kNow(QDate(2026, 1, 1), QTime(9, 0));

// Gives the readers that take a Clock one shared instance, built on the first call and kept until
// the program ends. The const reference keeps callers from moving the time, which would make one
// test's defaults depend on another's.
const ManualScheduler& fixedClock()
{
    static const ManualScheduler clock(kNow);
    return clock;
}

// One member of a record read from a JSON object, in words ("refused" when the record is).
using Member = std::function<QString(const QJsonObject&)>;

// Ties a reader and a getter into one Member. The std::function hides the record type, so units,
// contracts and expenses fit the same table column. The signature of the reader selects between
// this template and the next: this one matches readers that need no clock.
template <typename Record, typename Get> Member memberOf(Record (*read)(const QJsonObject&), Get get)
{
    // Both the reading and the getter run inside outcome, so a refusal raised by the reader
    // becomes text to compare instead of ending the test. The captures are by value because the
    // Member is called later, from members(), when the table builder has returned.
    return [read, get](const QJsonObject& json) { return outcome([&] { return get(read(json)); }); };
}

// Matches readers that also want a Clock and supplies the fixed one, so a date defaulted to "now"
// has a known value. Template deduction rejects the overload whose parameter list does not fit, so
// callers write the same memberOf call for both kinds of reader.
template <typename Record, typename Get>
Member memberOf(Record (*read)(const QJsonObject&, const Clock&), Get get)
{
    // The clock is fetched when the member is read, not when the row is added; it is the same
    // shared instance on each call.
    return [read, get](
               const QJsonObject& json) { return outcome([&] { return get(read(json, fixedClock())); }); };
}

// Wraps the text in an object because parseObject expects an object at the top level: [1] becomes
// {"a": [1]} and the array is taken back out. Text that holds something other than an array would
// come out as an empty array, so callers must pass a real list.
QJsonArray parseArray(const QByteArray& text)
{
    return parseObject("{\"a\": " + text + "}").value("a").toArray();
}

// Gives the keys in alphabetical order so they can be compared with a literal list written in that
// order. Such a comparison catches an extra key as well as a missing one.
QStringList sortedKeys(const QJsonObject& json)
{
    QStringList keys = json.keys();
    keys.sort();
    return keys;
}

} // namespace

// Lets QTest store a Member in a table column and hand it back through QFETCH. The macro
// specialises a Qt template, so it has to stand at global scope, after the unnamed namespace is
// closed.
Q_DECLARE_METATYPE(Member)

class TestRealEstateSaleRecords : public QObject {
    Q_OBJECT

private slots:
    // QTest finds these slots by name: the one ending in _data fills a table, and the slot with
    // the same name without the suffix then runs once per row. Renaming one of a pair without the
    // other breaks the link, and QFETCH then finds no data. Slots without a _data partner run
    // once.
    void members_data();
    void members();

    void unitWithOnlyAProject();
    void unitReadWriteRead();
    void unitLabels_data();
    void unitLabels();
    void unitRowActions_data();
    void unitRowActions();
    void unitAvailability_data();
    void unitAvailability();
    void importAllowed_data();
    void importAllowed();
    void matchCriteria();

    void prospectNextStatuses_data();
    void prospectNextStatuses();
    void requirementSummary_data();
    void requirementSummary();
    void prospectAmountText_data();
    void prospectAmountText();
    void statusHistory();
    void prospectWriters();
    void activityMoments_data();
    void activityMoments();

    void reservationLabels_data();
    void reservationLabels();
    void reservationWriter();
    void contractCapabilities_data();
    void contractCapabilities();
    void contractReadWrite();

    void expensePayment_data();
    void expensePayment();
    void expenseWriterStatus_data();
    void expenseWriterStatus();
    void paymentHistoryEntry();
    void allocationTotalsAndLabels_data();
    void allocationTotalsAndLabels();
    void allocationWriterAndRefusedList();

    void equalityIsById();
};

// Each row holds a JSON text, the Member that reads one value from it, and the text that value
// must give. Each block first defines a short alias and a lambda that fixes the reader, so a row
// names just the getter. Numbers and booleans are expected bare, text in double quotes, and a
// missing value as kAbsent.
void TestRealEstateSaleRecords::members_data()
{
    // The values of a row must follow the order and types of these columns. QTest takes a bare
    // string literal as a QString, which suits "expected"; the JSON has to be wrapped in
    // QByteArray to match its column.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Member>("member");
    QTest::addColumn<QString>("expected");

    using U = RealEstateUnit;
    // The getter is a generic parameter because each lambda has its own type and the results
    // differ: an id, an optional number, a date or a text.
    const auto unit = [](auto get) { return memberOf(&RealEstateUnitModel::fromJson, get); };
    // Ids are read strictly: "4" in quotes is not turned into 4, and the whole unit is refused.
    // Amounts are looser, as the salePrice rows show.
    QTest::newRow("unit: projectId as text")
        << QByteArray(R"({"projectId": "4"})") << unit([](const U& u) { return u.projectId; }) << kRefused;
    QTest::newRow("unit: no projectId")
        << QByteArray(R"({"salePrice": 10})") << unit([](const U& u) { return u.projectId; }) << kRefused;
    // Qt's parser keeps 2.0 as the integer 2, so only a real fraction can be told apart.
    QTest::newRow("unit: floor 2.5") << QByteArray(R"({"projectId": 4, "floor": 2.5})")
                                     << unit([](const U& u) { return u.floor; }) << kRefused;
    // An optional member may be missing, but one that is present with the wrong type refuses the
    // record. Floor as "2" is therefore not the same as no floor.
    QTest::newRow("unit: floor as text") << QByteArray(R"({"projectId": 4, "floor": "2"})")
                                         << unit([](const U& u) { return u.floor; }) << kRefused;
    QTest::newRow("unit: roomCount 3") << QByteArray(R"({"projectId": 4, "roomCount": 3})")
                                       << unit([](const U& u) { return u.roomCount; }) << "3";
    // Text is accepted for a price, with a comma as the decimal mark: "980,5" reads as 980.5.
    QTest::newRow("unit: salePrice 980,5") << QByteArray(R"({"projectId": 4, "salePrice": "980,5"})")
                                           << unit([](const U& u) { return u.salePrice; }) << "980.5";
    // Text that is no number leaves the price absent and the unit still reads. Turning it into 0
    // would show a unit for sale at no cost.
    QTest::newRow("unit: salePrice n/a") << QByteArray(R"({"projectId": 4, "salePrice": "n/a"})")
                                         << unit([](const U& u) { return u.salePrice; }) << kAbsent;
    QTest::newRow("unit: block as number") << QByteArray(R"({"projectId": 4, "block": 2})")
                                           << unit([](const U& u) { return u.block; }) << kRefused;
    // The trailing Z keeps the date in UTC. Converted to Tunis time it would read 11:00 instead of
    // 10:00.
    QTest::newRow("unit: sale date kept")
        << QByteArray(R"({"projectId": 4, "saleDate": "2025-03-05T10:00:00Z"})")
        << unit([](const U& u) { return u.saleDate; }) << "utc 2025-03-05 10:00:00.000";

    using L = RealEstateUnitListItem;
    const auto row = [](auto get) { return memberOf(&RealEstateUnitListItemModel::fromJson, get); };
    // A list row needs its own id as well as the project's. A plain unit may come without an id,
    // since an unsaved one has none.
    QTest::newRow("row: no id") << QByteArray(R"({"projectId": 4})") << row([](const L& l) { return l.id; })
                                << kRefused;
    // The reservation id may be missing, yet given as "7" it refuses the row instead of counting
    // as missing.
    QTest::newRow("row: reservation id as text")
        << QByteArray(R"({"id": 1, "projectId": 4, "activeReservationId": "7"})")
        << row([](const L& l) { return l.activeReservationId; }) << kRefused;
    QTest::newRow("row: contract id 7") << QByteArray(R"({"id": 1, "projectId": 4, "activeContractId": 7})")
                                        << row([](const L& l) { return l.activeContractId; }) << "7";
    // A space between thousands is not accepted by the amount reader: "1 000" gives no price,
    // neither 1000 nor 1.
    QTest::newRow("row: TTC price") << QByteArray(R"({"id": 1, "projectId": 4, "salePriceTtc": "1 000"})")
                                    << row([](const L& l) { return l.salePriceTtc; }) << kAbsent;

    using P = RealEstateProspect;
    const auto prospect = [](auto get) { return memberOf(&RealEstateProspectModel::fromJson, get); };
    // The getter joins three members so one row checks three defaults: an empty name, the status
    // NEW and active set to true. The declared QString return type makes the joined value a plain
    // string before outcome describes it, and the double quotes in the expected text come from
    // that description.
    QTest::newRow("prospect: only an id") << QByteArray(
        R"({"id": 3})") << prospect([](const P& p) -> QString {
        return p.fullName + u'|' + p.status + u'|' + describe(p.active);
    }) << R"("|NEW|true")";
    QTest::newRow("prospect: archived")
        << QByteArray(R"({"active": false})") << prospect([](const P& p) { return p.active; }) << "false";
    QTest::newRow("prospect: active as text")
        << QByteArray(R"({"active": "true"})") << prospect([](const P& p) { return p.active; }) << kRefused;
    QTest::newRow("prospect: budget n/a")
        << QByteArray(R"({"requirementBudgetMax": "n/a"})")
        << prospect([](const P& p) { return p.requirementBudgetMax; }) << kAbsent;
    // A follow-up date that cannot be read is dropped and the prospect still loads. The
    // reservation's expiry further down follows the opposite rule and refuses the record.
    QTest::newRow("prospect: follow-up unreadable")
        << QByteArray(R"({"nextFollowUpDate": "demain"})")
        << prospect([](const P& p) { return p.nextFollowUpDate; }) << kAbsent;

    using R = RealEstateProspectRequirement;
    const auto requirement
        = [](auto get) { return memberOf(&RealEstateProspectRequirementModel::fromJson, get); };
    QTest::newRow("requirement: no prospectId")
        << QByteArray(R"({"budgetMax": 1})") << requirement([](const R& r) { return r.budgetMax; })
        << kRefused;
    QTest::newRow("requirement: rooms 3") << QByteArray(R"({"prospectId": 1, "roomsMin": 3})")
                                          << requirement([](const R& r) { return r.roomsMin; }) << "3";
    // Booleans are strict as well: "yes" is neither true nor false here, so the requirement is
    // refused rather than read as not wanting parking.
    QTest::newRow("requirement: parking as text")
        << QByteArray(R"({"prospectId": 1, "wantsParking": "yes"})")
        << requirement([](const R& r) { return r.wantsParking; }) << kRefused;
    QTest::newRow("requirement: financing label")
        << QByteArray(R"({"prospectId": 1, "financingMode": "BANK_LOAN"})")
        << requirement([](const R& r) { return r.financingModeLabel(); }) << R"("Crédit bancaire")";
    // With no financing mode the label itself is absent, not an empty text, so a page can tell
    // "not given" from a code it must show.
    QTest::newRow("requirement: no financing")
        << QByteArray(R"({"prospectId": 1})")
        << requirement([](const R& r) { return r.financingModeLabel(); }) << kAbsent;

    using A = RealEstateProspectActivity;
    const auto activity = [](auto get) { return memberOf(&RealEstateProspectActivityModel::fromJson, get); };
    QTest::newRow("activity: no prospectId")
        << QByteArray(R"({"type": "CALL"})") << activity([](const A& a) { return a.type; }) << kRefused;
    // With nothing but a prospect, an activity counts as a planned note that can still be
    // completed. The expected text checks the type, the status and the action that follows from
    // them together.
    QTest::newRow("activity: defaults") << QByteArray(
        R"({"prospectId": 1})") << activity([](const A& a) -> QString {
        return a.typeLabel() + u'|' + a.statusLabel() + u'|' + describe(a.canComplete());
    }) << R"("Note|Planifiée|true")";

    using Res = RealEstateReservation;
    const auto reservation = [](auto get) { return memberOf(&RealEstateReservationModel::fromJson, get); };
    // Shows what a reservation gets when just its unit is known: status ACTIVE, a deposit of 0, an
    // expiry equal to the fixed clock's time, "-" for the contact and "Unité" for the unit. The
    // fixed clock is what makes the expiry predictable.
    QTest::newRow("reservation: only a unit") << QByteArray(
        R"({"unitId": 8})") << reservation([](const Res& r) {
        return QStringList { r.status, describe(r.depositAmount), describe(r.expirationDate),
            r.contactLabel(), r.unitDisplayLabel() }
            .join(u'|');
    }) << R"("ACTIVE|0|local 2026-01-01 09:00:00.000|-|Unité")";
    QTest::newRow("reservation: unitId as text")
        << QByteArray(R"({"unitId": "8"})") << reservation([](const Res& r) { return r.unitId; }) << kRefused;
    // An expiry that is missing becomes "now", but one that is present and unreadable refuses the
    // reservation. Falling back to "now" here would replace a date the server did send with an
    // invented one.
    QTest::newRow("reservation: expiry unreadable")
        << QByteArray(R"({"unitId": 8, "expirationDate": "31/12/2025"})")
        << reservation([](const Res& r) { return r.expirationDate; }) << kRefused;
    QTest::newRow("reservation: deposit 1500,5")
        << QByteArray(R"({"unitId": 8, "depositAmount": "1500,5"})")
        << reservation([](const Res& r) { return r.depositAmount; }) << "1500.5";
    // The deposit is a plain number with 0 as its default, so unreadable text gives 0. A unit's
    // salePrice, which may be absent, becomes absent in the same case.
    QTest::newRow("reservation: deposit unreadable")
        << QByteArray(R"({"unitId": 8, "depositAmount": "beaucoup"})")
        << reservation([](const Res& r) { return r.depositAmount; }) << "0";

    using C = RealEstateClientContract;
    const auto contract = [](auto get) { return memberOf(&RealEstateClientContractModel::fromJson, get); };
    // The least a contract needs to be read: both ids. Without clientId it is refused, as a later
    // row shows.
    const QByteArray bareContract = R"({"clientId": 2, "projectId": 4})";
    // Eight defaults in one text, in this order: number of units, payment frequency, currency,
    // status, payment mode, contract date, VAT rate and signed date. The contract date falls back
    // to the clock, while the signed date stays absent because an unsigned contract has none.
    QTest::newRow("contract: defaults") << bareContract << contract([](const C& c) {
        return QStringList { describe(int(c.units.size())), c.paymentFrequency, c.currency, c.status,
            c.paymentMode, describe(c.contractDate), describe(c.vatRate), describe(c.signedDate) }
            .join(u'|');
    }) << R"("0|MONTHLY|TND|DRAFT|CASH|local 2026-01-01 09:00:00.000|absent|absent")";
    // A rate that is given but unreadable reads as 0, while a rate that is missing stays absent,
    // as the defaults row shows. Code that tests for the presence of a rate will treat the two
    // differently.
    QTest::newRow("contract: vatRate abc")
        << QByteArray(R"({"clientId": 2, "projectId": 4, "vatRate": "abc"})")
        << contract([](const C& c) { return c.vatRate; }) << "0";
    QTest::newRow("contract: vatRate 19") << QByteArray(R"({"clientId": 2, "projectId": 4, "vatRate": "19"})")
                                          << contract([](const C& c) { return c.vatRate; }) << "19";
    QTest::newRow("contract: no client")
        << QByteArray(R"({"projectId": 4})") << contract([](const C& c) { return c.clientId; }) << kRefused;
    QTest::newRow("contract: signed date unreadable")
        << QByteArray(R"({"clientId": 2, "projectId": 4, "signedDate": "hier"})")
        << contract([](const C& c) { return c.signedDate; }) << kRefused;
    // A date without a time reads as midnight in local time, not in UTC, so its calendar day stays
    // the same in Tunis.
    QTest::newRow("contract: signed date")
        << QByteArray(R"({"clientId": 2, "projectId": 4, "signedDate": "2025-06-01"})")
        << contract([](const C& c) { return c.signedDate; }) << "local 2025-06-01 00:00:00.000";
    QTest::newRow("contract: unit price missing")
        << QByteArray(R"({"clientId": 2, "projectId": 4, "units": [{"unitId": 9}]})")
        << contract([](const C& c) { return c.units.value(0).agreedPrice; }) << "0";
    // The price of a unit inside a contract must be a JSON number. The contract's own
    // discountAmount does accept the text "1000", so the rule for one cannot be carried over to
    // the other. A single bad unit refuses the whole contract.
    QTest::newRow("contract: unit price in text")
        << QByteArray(R"({"clientId": 2, "projectId": 4, "units": [{"unitId": 9, "agreedPrice": "1000"}]})")
        << contract([](const C& c) { return int(c.units.size()); }) << kRefused;
    // A single object in place of the list is refused; it is not taken as a list of one or as an
    // empty list.
    QTest::newRow("contract: units not a list")
        << QByteArray(R"({"clientId": 2, "projectId": 4, "units": {"unitId": 9}})")
        << contract([](const C& c) { return int(c.units.size()); }) << kRefused;

    using Le = RealEstateLeasingDetail;
    const auto leasing = [](auto get) { return memberOf(&RealEstateLeasingDetailModel::fromJson, get); };
    // The same split as the contract's VAT rate: unreadable text gives 0, a missing rate stays
    // absent.
    QTest::newRow("leasing: rate n/a") << QByteArray(R"({"contractId": 5, "annualRate": "n/a"})")
                                       << leasing([](const Le& l) { return l.annualRate; }) << "0";
    QTest::newRow("leasing: no rate")
        << QByteArray(R"({"contractId": 5})") << leasing([](const Le& l) { return l.annualRate; }) << kAbsent;
    QTest::newRow("leasing: no contract") << QByteArray(R"({"annualRate": 7})")
                                          << leasing([](const Le& l) { return l.annualRate; }) << kRefused;
    QTest::newRow("leasing: start now")
        << QByteArray(R"({"contractId": 5})") << leasing([](const Le& l) { return l.startDate; })
        << "local 2026-01-01 09:00:00.000";

    using S = RealEstatePaymentSchedule;
    const auto instalment = [](auto get) { return memberOf(&RealEstatePaymentScheduleModel::fromJson, get); };
    // A missing "late" reads as false, and a missing due date becomes the fixed clock's time. Both
    // are joined in one row, so the text fails if either default changes.
    QTest::newRow("instalment: not late when missing")
        << QByteArray(R"({"contractId": 5})")
        << instalment([](const S& s) -> QString { return describe(s.late) + u'|' + describe(s.dueDate); })
        << R"("false|local 2026-01-01 09:00:00.000")";
    QTest::newRow("instalment: late label")
        << QByteArray(R"({"contractId": 5, "status": "LATE"})")
        << instalment([](const S& s) { return s.statusLabel(); }) << R"("En retard")";
    QTest::newRow("instalment: due date unreadable")
        << QByteArray(R"({"contractId": 5, "dueDate": "bientôt"})")
        << instalment([](const S& s) { return s.dueDate; }) << kRefused;
    QTest::newRow("instalment: late as text") << QByteArray(R"({"contractId": 5, "late": "true"})")
                                              << instalment([](const S& s) { return s.late; }) << kRefused;
    QTest::newRow("instalment: by bill")
        << QByteArray(R"({"contractId": 5, "plannedMode": "TRAITE"})")
        << instalment([](const S& s) { return s.isCheckOrTraite(); }) << "true";

    using E = RealEstateProjectServiceExpense;
    const auto expense
        = [](auto get) { return memberOf(&RealEstateProjectServiceExpenseModel::fromJson, get); };
    // The four amounts are added into one number, so the single 0 covers all of them. Payment is
    // not offered because there is no supplier and nothing remains to be paid.
    QTest::newRow("expense: only a project") << QByteArray(R"({"projectId": 4})") << expense([](const E& e) {
        return QStringList { e.status, e.serviceType, e.paymentStatus, describe(e.expenseDate),
            describe(e.amount + e.paidAmount + e.remainingAmount + e.validatedPaidAmount),
            describe(e.canRegisterPayment()) }
            .join(u'|');
    }) << R"("PLANIFIEE|AUTRE|NON_PAYE|local 2026-01-01 09:00:00.000|0|false")";
    QTest::newRow("expense: status as number") << QByteArray(R"({"projectId": 4, "status": 2})")
                                               << expense([](const E& e) { return e.status; }) << kRefused;
    QTest::newRow("expense: date unreadable")
        << QByteArray(R"({"projectId": 4, "expenseDate": "05/03/2025"})")
        << expense([](const E& e) { return e.expenseDate; }) << kRefused;
    QTest::newRow("expense: amount 1200,75") << QByteArray(R"({"projectId": 4, "amount": "1200,75"})")
                                             << expense([](const E& e) { return e.amount; }) << "1200.75";
    // The raw string runs over two lines. The line break falls between two members, where JSON
    // allows white space, so the text still parses as one object.
    QTest::newRow("expense: labels") << QByteArray(R"({"projectId": 4, "status": "REALISEE",
"serviceType": "CONTROLE_TECHNIQUE", "paymentStatus": "PARTIELLEMENT_PAYE"})")
                                     << expense([](const E& e) -> QString {
                                            return e.statusLabel() + u'|' + e.typeLabel() + u'|'
                                                + e.paymentStatusLabel();
                                        })
                                     << R"("Réalisée|Contrôle technique|Partiellement couvert")";

    using Li = RealEstateStockAllocationLine;
    const auto line = [](auto get) { return memberOf(&RealEstateStockAllocationLineModel::fromJson, get); };
    // Lines of a stock allocation are strict about numbers: "3" in quotes is refused for the
    // quantity and for both costs, unlike the amounts of an expense, where "1200,75" is read.
    QTest::newRow("line: quantity in text") << QByteArray(R"({"productId": 3, "quantity": "3"})")
                                            << line([](const Li& l) { return l.quantity; }) << kRefused;
    QTest::newRow("line: cost in text") << QByteArray(R"({"productId": 3, "totalCostHt": "3"})")
                                        << line([](const Li& l) { return l.totalCostHt; }) << kRefused;
    // The bad member is the unit cost while the getter asks for the quantity. The refusal shows
    // that one unreadable member refuses the whole line, whichever value is wanted.
    QTest::newRow("line: unit cost in text") << QByteArray(R"({"productId": 3, "unitCostHt": "3"})")
                                             << line([](const Li& l) { return l.quantity; }) << kRefused;
    // A missing quantity gives 0, while one of the wrong type is refused. The product id has no
    // such default.
    QTest::newRow("line: quantity missing")
        << QByteArray(R"({"productId": 3})") << line([](const Li& l) { return l.quantity; }) << "0";
    QTest::newRow("line: no product")
        << QByteArray(R"({"quantity": 2})") << line([](const Li& l) { return l.quantity; }) << kRefused;
}

// Runs once per row. The row's Member does the reading and turns a refusal into text, so one
// comparison serves values, absences and refusals alike.
void TestRealEstateSaleRecords::members()
{
    QFETCH(QByteArray, json);
    QFETCH(Member, member);
    QFETCH(QString, expected);
    QCOMPARE(member(parseObject(json)), expected);
}

// Checks the smallest unit that can be read, then what the writer makes of it. Each optional
// member goes out as an explicit null instead of being left out, while the id of an unsaved unit
// is not written at all.
void TestRealEstateSaleRecords::unitWithOnlyAProject()
{
    const RealEstateUnit unit = RealEstateUnitModel::fromJson(parseObject(R"({"projectId": 4})"));
    QCOMPARE(unit.unitType, QStringLiteral("APARTMENT"));
    QCOMPARE(unit.status, QStringLiteral("AVAILABLE"));
    QVERIFY(unit.isAvailable());
    const QJsonObject written = RealEstateUnitModel::toJson(unit);
    const QJsonObject expected = parseObject(R"({"projectId": 4, "unitType": "APARTMENT", "block": null,
"floor": null, "unitNumber": null, "surfaceArea": null, "totalSurfaceArea": null, "salePrice": null,
"orientation": null, "roomCount": null, "photoUrl": null, "positionX": null, "positionY": null,
"positionWidth": null, "positionHeight": null, "status": "AVAILABLE", "parentUnitId": null})");
    // QJsonObject equality looks at keys and values, not at the order they were written in. A key
    // too many fails just as a missing one does.
    QCOMPARE(written, expected);
}

// Sends a full unit through the reader and the writer. The values are picked to expose lost
// detail: a floor below zero, halves in the surface and the position, and a parent unit.
void TestRealEstateSaleRecords::unitReadWriteRead()
{
    const QJsonObject sent = parseObject(R"({"id": 31, "projectId": 4, "unitType": "PARKING", "block": "B",
"floor": -1, "unitNumber": "P12", "surfaceArea": 12.5, "totalSurfaceArea": 13, "salePrice": 15000,
"orientation": "Nord", "roomCount": 1, "photoUrl": "https://example.tn/p.png", "positionX": 10,
"positionY": 20.5, "positionWidth": 5, "positionHeight": 8, "status": "SOLD", "parentUnitId": 30,
"saleDate": "2025-04-01", "reservationDate": "2025-03-01", "deliveryDate": null})");
    const QJsonObject written = RealEstateUnitModel::toJson(RealEstateUnitModel::fromJson(sent));
    // Expected is the input itself minus the dates the writer does not send, so a member added to
    // the sample is checked at once without a second list to keep up.
    QJsonObject expected = sent;
    for (const char* serverOnly : { "saleDate", "reservationDate", "deliveryDate" })
        expected.remove(QString::fromLatin1(serverOnly));
    QCOMPARE(written, expected);
    // The writer's own output must pass through unchanged. This catches a writer whose form the
    // reader would take differently.
    QCOMPARE(RealEstateUnitModel::toJson(RealEstateUnitModel::fromJson(written)), written);
}

// The display label joins the type, the block and the number, while the typology describes the
// type alone. An apartment with three rooms has the typology "S+3" but is still displayed as
// "Appartement B 12".
void TestRealEstateSaleRecords::unitLabels_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("typology");

    QTest::newRow("apartment B 12") << QByteArray(
        R"({"projectId": 4, "block": "B", "unitNumber": "12", "roomCount": 3})")
                                    << "Appartement B 12"
                                    << "S+3";
    // A block of spaces counts as missing, so the label has no gap: "Appartement 12". With no room
    // count the typology falls back to the type's name.
    QTest::newRow("blank block") << QByteArray(R"({"projectId": 4, "block": "  ", "unitNumber": "12"})")
                                 << "Appartement 12"
                                 << "Appartement";
    // With no type, block or number, the label falls back to the id. An empty type stays empty in
    // the typology, which has no fallback of its own.
    QTest::newRow("nothing to show") << QByteArray(R"({"id": 31, "projectId": 4, "unitType": ""})")
                                     << "Unité #31"
                                     << "";
    // A type of one space is blank to the display label, which then says "Unité" because there is
    // no id either. The typology hands the space back as it came.
    QTest::newRow("unsaved, nothing to show") << QByteArray(R"({"projectId": 4, "unitType": " "})") << "Unité"
                                              << " ";
    // The room count does not turn a parking space into "S+1". The VILLA row shows the same for a
    // type the program does not know, whose code is shown as it stands.
    QTest::newRow("parking with a room")
        << QByteArray(R"({"projectId": 4, "unitType": "PARKING", "roomCount": 1})") << "Parking"
        << "Parking";
    QTest::newRow("unknown type") << QByteArray(R"({"projectId": 4, "unitType": "VILLA", "roomCount": 5})")
                                  << "VILLA"
                                  << "VILLA";
    QTest::newRow("shop A") << QByteArray(R"({"projectId": 4, "unitType": "COMMERCIAL_LOCAL", "block": "A"})")
                            << "Local commercial A"
                            << "Local commercial";
}

void TestRealEstateSaleRecords::unitLabels()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, display);
    QFETCH(QString, typology);
    const RealEstateUnit unit = RealEstateUnitModel::fromJson(parseObject(json));
    QCOMPARE(unit.displayLabel(), display);
    QCOMPARE(unit.typologyLabel(), typology);
    // A browser row names its unit the same way.
    QJsonObject row = parseObject(json);
    // The list reader refuses a row without an id, and most samples have none. Inserting replaces
    // the 31 of the sample that has one, which changes nothing here because just the typology is
    // compared.
    row.insert(QStringLiteral("id"), 1);
    QCOMPARE(RealEstateUnitListItemModel::fromJson(row).typologyLabel(), typology);
}

// Each action has a fixed place in a text of seven characters, with a dash where it is not
// offered. The letter D is used twice, so its place tells them apart: second is delete, fourth is
// deliver.
void TestRealEstateSaleRecords::unitRowActions_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("withReservation");
    QTest::addColumn<bool>("withContract");
    // Reserve, delete, edit, deliver, view reservation, create contract, view contract.
    QTest::addColumn<QString>("actions");

    QTest::newRow("available") << "AVAILABLE" << false << false << "RDE--C-";
    // The status decides before the ids do. An available unit that still carries a reservation and
    // a contract id offers the same actions as one without, and neither of the two views.
    QTest::newRow("available, stale ids") << "AVAILABLE" << true << true << "RDE--C-";
    QTest::newRow("reserved with its reservation") << "RESERVED" << true << false << "----VC-";
    // A reserved unit needs its reservation id for both viewing the reservation and creating the
    // contract. Without it, the row offers nothing.
    QTest::newRow("reserved without") << "RESERVED" << false << false << "-------";
    QTest::newRow("sold with its contract") << "SOLD" << false << true << "---D--K";
    // Delivery follows from the status SOLD alone; the contract id adds just the view of the
    // contract.
    QTest::newRow("sold without") << "SOLD" << false << false << "---D---";
    QTest::newRow("delivered with its contract") << "DELIVERED" << false << true << "------K";
    QTest::newRow("delivered without") << "DELIVERED" << true << false << "-------";
    QTest::newRow("canceled") << "CANCELED" << true << true << "--E----";
    // A status the program does not know offers no action, even with both ids present. New server
    // statuses are therefore inert until they are handled.
    QTest::newRow("unknown") << "BLOCKED" << true << true << "-------";
}

// Fills a list row by hand instead of reading JSON, so the status and the two ids are the sole
// inputs that vary. An id that is not set stays absent, which differs from an id of 0.
void TestRealEstateSaleRecords::unitRowActions()
{
    QFETCH(QString, status);
    QFETCH(bool, withReservation);
    QFETCH(bool, withContract);
    QFETCH(QString, actions);
    RealEstateUnitListItem row;
    row.status = status;
    if (withReservation)
        row.activeReservationId = 12;
    if (withContract)
        row.activeContractId = 13;
    const auto mark = [](bool on, char letter) { return on ? QLatin1Char(letter) : QLatin1Char('-'); };
    QString offered;
    // The calls must stay in the order of the letters in the table; swapping two of them would
    // shift the marks and fail rows whose actions are right.
    offered += mark(row.canReserve(), 'R');
    offered += mark(row.canDelete(), 'D');
    offered += mark(row.canEdit(), 'E');
    offered += mark(row.canDeliver(), 'D');
    offered += mark(row.canViewReservation(), 'V');
    offered += mark(row.canCreateContract(), 'C');
    offered += mark(row.canViewContract(), 'K');
    QCOMPARE(offered, actions);
}

// A date is added to the label when the status has one and it can be read; otherwise the label
// stands alone. In the late-night row, 23:30 UTC is already 00:30 on 6 March in Tunis, so
// 05/03/2025 shows that no conversion took place.
void TestRealEstateSaleRecords::unitAvailability_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("label");

    QTest::newRow("available") << QByteArray(R"({"status": "AVAILABLE"})") << "Disponible immédiatement";
    QTest::newRow("reserved until") << QByteArray(
        R"({"status": "RESERVED", "reservationExpirationDate": "2025-12-01"})")
                                    << "Réservée jusqu'au 01/12/2025";
    QTest::newRow("reserved") << QByteArray(R"({"status": "RESERVED"})") << "Réservée";
    QTest::newRow("sold") << QByteArray(R"({"status": "SOLD"})") << "Vendue";
    QTest::newRow("delivered on") << QByteArray(
        R"({"status": "DELIVERED", "deliveryDate": "2025-03-05T10:00:00"})")
                                  << "Livrée le 05/03/2025";
    // A UTC instant shows its UTC calendar date, as the reading rules keep it.
    QTest::newRow("delivered late at night UTC")
        << QByteArray(R"({"status": "DELIVERED", "deliveryDate": "2025-03-05T23:30:00Z"})")
        << "Livrée le 05/03/2025";
    // An unreadable delivery date neither refuses the row nor reaches the label: the text shortens
    // to "Livrée".
    QTest::newRow("delivered") << QByteArray(R"({"status": "DELIVERED", "deliveryDate": "le 5 mars"})")
                               << "Livrée";
    QTest::newRow("canceled") << QByteArray(R"({"status": "CANCELED"})") << "Non disponible";
    QTest::newRow("unknown") << QByteArray(R"({"status": "BLOCKED"})") << "BLOCKED";
}

void TestRealEstateSaleRecords::unitAvailability()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, label);
    QJsonObject row = parseObject(json);
    // The samples hold just what the label depends on, so the two ids the reader requires are
    // added here.
    row.insert(QStringLiteral("id"), 1);
    row.insert(QStringLiteral("projectId"), 4);
    QCOMPARE(RealEstateUnitListItemModel::fromJson(row).disponibiliteLabel(), label);
}

// An explicit "allowed" wins over the error count, even when they disagree: true with two errors
// stays true. Without it, the import is allowed when the count is given and is 0. With neither, it
// is not allowed, so an answer that says nothing cannot start an import.
void TestRealEstateSaleRecords::importAllowed_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");

    QTest::newRow("allowed given") << QByteArray(R"({"allowed": true, "errorCount": 2})") << "true";
    QTest::newRow("refused given") << QByteArray(R"({"allowed": false, "errorCount": 0})") << "false";
    QTest::newRow("no errors counted") << QByteArray(R"({"errorCount": 0})") << "true";
    QTest::newRow("two errors counted") << QByteArray(R"({"errorCount": 2})") << "false";
    QTest::newRow("nothing said") << QByteArray(R"({"totalLines": 3})") << "false";
    QTest::newRow("error count as text") << QByteArray(R"({"errorCount": "0"})") << kRefused;
    QTest::newRow("allowed as text") << QByteArray(R"({"allowed": "yes"})") << kRefused;
    // The error list is read even though "allowed" is already known, and an entry that is no
    // object refuses the whole result.
    QTest::newRow("an error line not an object")
        << QByteArray(R"({"allowed": true, "errors": [3]})") << kRefused;
}

void TestRealEstateSaleRecords::importAllowed()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    // Comparing texts lets one column hold true, false and the refusal, which a bool column could
    // not express.
    QCOMPARE(outcome([&] { return RealEstateUnitImportResultModel::fromJson(parseObject(json)).allowed; }),
        expected);
}

// Covers three things in turn: the content of a match, the way a bad entry is reported from inside
// a list, and the error lines of a unit import.
void TestRealEstateSaleRecords::matchCriteria()
{
    const RealEstateUnitMatch match = RealEstateUnitMatchModel::fromJson(parseObject(R"({
"unit": {"id": 5, "projectId": 4, "block": "A", "unitNumber": "3"}, "projectName": "Les Jardins",
"matchCategory": "PARTIAL", "matchedCriteria": ["budget", 3], "warnings": [], "exactMatch": false})"));
    QCOMPARE(match.unit.displayLabel(), QStringLiteral("Appartement A 3"));
    QCOMPARE(match.categoryLabel(), QStringLiteral("Partielle"));
    // The sample mixes a text with the number 3; the number is kept, as the text "3". A list
    // missing from the JSON, like the unmatched criteria, comes out empty.
    QCOMPARE(match.matchedCriteria, QStringList({ QStringLiteral("budget"), QStringLiteral("3") }));
    QVERIFY(match.unmatchedCriteria.isEmpty());
    // With no category the match gets the label of one outside the criteria, rather than being
    // presented as a good match.
    QCOMPARE(RealEstateUnitMatchModel::fromJson(parseObject(R"({"unit": {"projectId": 4}})")).categoryLabel(),
        QStringLiteral("Hors critères"));

    // A match without its unit, or with a unit it cannot read, fails the whole list.
    const auto read = [](const QByteArray& items) {
        // Gives the reason for the refusal, which starts with a path: the position in the list
        // counted from 0, then the member. For a match that fails on its unit's project it reads
        // [0]: "unit": "projectId", so the faulty value can be found in a long list.
        return refusal([&] { rejson::readItems(parseArray(items), RealEstateUnitMatchModel::fromJson); });
    };
    QVERIFY(read(R"([{"unit": {"projectId": 4}}, {"unit": 5}])").startsWith(QStringLiteral("[1]: \"unit\"")));
    QVERIFY(read(R"([{"projectName": "X"}])").startsWith(QStringLiteral("[0]: \"unit\"")));
    QVERIFY(
        read(R"([{"unit": {"projectId": "4"}}])").startsWith(QStringLiteral("[0]: \"unit\": \"projectId\"")));
    QVERIFY(!read(R"([{"unit": {"projectId": 4}, "warnings": "aucun"}])").isEmpty());
    QVERIFY(!read(R"([{"unit": {"projectId": 4}, "exactMatch": "oui"}])").isEmpty());

    const RealEstateUnitImportResult result = RealEstateUnitImportResultModel::fromJson(parseObject(R"({
"totalLines": 4, "errors": [{"line": 2, "code": "DUPLICATE_IN_DB", "reference": "A-3"}, {"line": 3,
"message": "Surface manquante", "field": "surface"}, {"code": "DUPLICATE_IN_FILE"}]})"));
    // Three entries of different shape all load, in the order sent. A missing code reads as empty
    // and is not a duplicate, a missing line number reads as 0, and both DUPLICATE_IN_DB and
    // DUPLICATE_IN_FILE count as duplicates.
    QCOMPARE(result.errors.size(), 3);
    QVERIFY(result.errors.at(0).isDuplicate());
    QCOMPARE(result.errors.at(1).code, QString());
    QVERIFY(!result.errors.at(1).isDuplicate());
    QVERIFY(result.errors.at(2).isDuplicate());
    QCOMPARE(result.errors.at(2).line, 0);
}

// Each open status offers the next step and LOST, in that order, and no step can be skipped or
// taken back. WON and LOST end the path. An unknown status shows its own code and offers nothing.
void TestRealEstateSaleRecords::prospectNextStatuses_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("next");

    QTest::newRow("new") << "NEW"
                         << "Nouveau" << QStringList { "CONTACTED", "LOST" };
    QTest::newRow("contacted") << "CONTACTED"
                               << "Contacté" << QStringList { "VISIT_SCHEDULED", "LOST" };
    QTest::newRow("visit") << "VISIT_SCHEDULED"
                           << "Visite programmée" << QStringList { "NEGOTIATION", "LOST" };
    QTest::newRow("negotiation") << "NEGOTIATION"
                                 << "Négociation" << QStringList { "WON", "LOST" };
    QTest::newRow("won") << "WON"
                         << "Gagné" << QStringList();
    QTest::newRow("lost") << "LOST"
                          << "Perdu" << QStringList();
    QTest::newRow("unknown") << "ON_HOLD"
                             << "ON_HOLD" << QStringList();
}

void TestRealEstateSaleRecords::prospectNextStatuses()
{
    QFETCH(QString, status);
    QFETCH(QString, label);
    QFETCH(QStringList, next);
    RealEstateProspect prospect;
    prospect.status = status;
    QCOMPARE(prospect.statusLabel(), label);
    QCOMPARE(prospect.nextStatuses(), next);
}

// The summary joins the project name, the unit type and the highest budget with " · ", leaving out
// what is missing. In the full sample the budget 3500.4 is rounded and shown as 3 500.
void TestRealEstateSaleRecords::requirementSummary_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("summary");

    QTest::newRow("nothing") << QByteArray("{}") << "Besoin non renseigné";
    // An empty name still counts as given, so the summary is empty. The sentence for an unknown
    // need appears when all three members are absent.
    QTest::newRow("only an empty project name")
        << QByteArray(R"({"requirementPreferredProjectName": ""})") << "";
    QTest::newRow("all three") << QByteArray(R"({"requirementPreferredProjectName": "Les Jardins",
"requirementPreferredUnitType": "APARTMENT", "requirementBudgetMax": 3500.4})")
                               << "Les Jardins · Appartement · ≤ 3 500 TND HT";
    QTest::newRow("unknown type and a budget") << QByteArray(R"({"requirementPreferredUnitType": "VILLA",
"requirementBudgetMax": "250000"})") << "VILLA · ≤ 250 000 TND HT";
    // The budget reads as absent when its text is no number, which leaves nothing to show and
    // brings back the default sentence.
    QTest::newRow("unreadable budget alone")
        << QByteArray(R"({"requirementBudgetMax": "n/a"})") << "Besoin non renseigné";
}

void TestRealEstateSaleRecords::requirementSummary()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, summary);
    QCOMPARE(RealEstateProspectModel::fromJson(parseObject(json)).requirementSummaryLabel(), summary);
}

// Amounts are rounded to a whole number first and grouped by thousands afterwards: 999.5 becomes
// 1000 and then "1 000". Halves go away from zero, so -1500.5 gives "-1 501". A value that is not
// a number shows as "0" instead of reaching the page.
void TestRealEstateSaleRecords::prospectAmountText_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");

    QTest::newRow("999.5 up") << 999.5 << "1 000";
    QTest::newRow("999.49 down") << 999.49 << "999";
    QTest::newRow("12500") << 12500.0 << "12 500";
    QTest::newRow("millions") << 1234567.0 << "1 234 567";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative half away from zero") << -1500.5 << "-1 501";
    QTest::newRow("not a number") << qQNaN() << "0";
}

void TestRealEstateSaleRecords::prospectAmountText()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    // The namespace has to be spelled out: inside the class, the plain name means this test slot,
    // which hides the function under test.
    QCOMPARE(zantiro::prospectAmountText(amount), text);
}

// Reads a history of three changes, then two histories whose second entry has a moment that is
// missing or unreadable.
void TestRealEstateSaleRecords::statusHistory()
{
    const auto read = [](const QByteArray& items) {
        return rejson::readItems(parseArray(items), RealEstateProspectStatusHistoryModel::fromJson);
    };
    const QList<RealEstateProspectStatusHistoryEntry> history = read(R"([
{"id": 1, "newStatus": "NEW", "changedAt": "2025-05-01T08:00:00Z"},
{"id": 2, "previousStatus": "NEW", "newStatus": "CONTACTED", "changedAt": "2025-05-02 10:15", "changedBy": "Ines"},
{"id": 3, "previousStatus": "CONTACTED", "newStatus": "PAUSED", "changedAt": "2025-05-03"}])");
    QCOMPARE(history.size(), 3);
    // The first entry has no previous status, and the label presents that as the creation of the
    // prospect rather than as a blank.
    QCOMPARE(history.at(0).previousStatusLabel(), QStringLiteral("Création"));
    QCOMPARE(history.at(0).newStatusLabel(), QStringLiteral("Nouveau"));
    QCOMPARE(describe(history.at(0).changedAt), QStringLiteral("utc 2025-05-01 08:00:00.000"));
    QCOMPARE(history.at(1).previousStatusLabel(), QStringLiteral("Nouveau"));
    // A space in place of the T and missing seconds are accepted. With no zone given, the time is
    // local, whereas the first entry ends in Z and stays in UTC.
    QCOMPARE(describe(history.at(1).changedAt), QStringLiteral("local 2025-05-02 10:15:00.000"));
    QCOMPARE(history.at(2).newStatusLabel(), QStringLiteral("PAUSED"));

    // No default for the moment of a change: one entry without it fails the history.
    for (const QByteArray& bad :
        { QByteArray(R"([{"newStatus": "NEW", "changedAt": "2025-05-01"}, {"newStatus": "WON"}])"),
            QByteArray(
                R"([{"newStatus": "NEW", "changedAt": "2025-05-01"}, {"newStatus": "WON", "changedAt": "01/05/2025"}])") }) {
        // The first entry of each bad list is valid, so the position [1] in the message shows that
        // the reader got past it and stopped at the second.
        const QString refused = refusal([&] { read(bad); });
        QVERIFY2(refused.startsWith(QStringLiteral("[1]: \"changedAt\"")), qPrintable(refused));
    }
}

// Checks that the writers send just what the server takes. For a prospect, createdAt, active and
// the budget are read but not sent back, and the follow-up of 15:00 goes out as a date without its
// time.
void TestRealEstateSaleRecords::prospectWriters()
{
    const RealEstateProspect prospect = RealEstateProspectModel::fromJson(parseObject(R"({"id": 3,
"fullName": "Amel Trabelsi", "phone": "+216 20 000 000", "status": "CONTACTED",
"nextFollowUpDate": "2025-06-10T15:00:00", "createdAt": "2025-05-01", "active": false,
"requirementBudgetMax": 3000})"));
    QCOMPARE(RealEstateProspectModel::toJson(prospect), parseObject(R"({"id": 3, "fullName": "Amel Trabelsi",
"phone": "+216 20 000 000", "email": null, "source": null, "interestedProjectId": null, "status": "CONTACTED",
"assignedTo": null, "nextFollowUpDate": "2025-06-10", "notes": null})"));

    const RealEstateProspectRequirement requirement
        = RealEstateProspectRequirementModel::fromJson(parseObject(R"({
"id": 9, "prospectId": 3, "preferredProjectId": 4, "preferredProjectName": "Les Jardins", "budgetMax": "250000,5",
"roomsMin": 2, "wantsCellar": true, "desiredPurchaseDate": "2025-09-01T14:30:00", "financingMode": "MIXED"})"));
    // The ids and the project's name stay out of the body. "250000,5" goes out as the number
    // 250000.5, and the parking wish as false although it was missing, since it is a plain
    // boolean; other missing members go out as null.
    QCOMPARE(RealEstateProspectRequirementModel::toJson(requirement), parseObject(R"({"preferredProjectId": 4,
"preferredUnitType": null, "budgetMin": null, "budgetMax": 250000.5, "surfaceMin": null, "surfaceMax": null,
"roomsMin": 2, "roomsMax": null, "floorMin": null, "floorMax": null, "preferredOrientation": null,
"wantsParking": false, "wantsCellar": true, "financingMode": "MIXED", "availableDownPayment": null,
"desiredPurchaseDate": "2025-09-01", "notes": null})"));
}

// A local time is written without a zone and a UTC time with a Z, both with three digits of
// milliseconds. In the offset row, 16:30 at +03:00 is 13:30 UTC, so it is written as 14:30 in
// Tunis time.
void TestRealEstateSaleRecords::activityMoments_data()
{
    QTest::addColumn<QDateTime>("occurredAt");
    QTest::addColumn<QJsonValue>("written");

    QTest::newRow("local, no zone") << QDateTime(QDate(2025, 5, 2), QTime(14, 30), Qt::LocalTime)
                                    << QJsonValue(QStringLiteral("2025-05-02T14:30:00.000"));
    QTest::newRow("utc") << QDateTime(QDate(2025, 5, 2), QTime(13, 30, 5, 250), Qt::UTC)
                         << QJsonValue(QStringLiteral("2025-05-02T13:30:05.250Z"));
    // Tunis is one hour east of UTC: an instant kept at another offset goes as local time.
    QTest::newRow("other offset, as local") << QDateTime(QDate(2025, 5, 2), QTime(16, 30), Qt::OffsetFromUTC,
        3 * 3600) << QJsonValue(QStringLiteral("2025-05-02T14:30:00.000"));
    QTest::newRow("absent") << QDateTime() << QJsonValue(QJsonValue::Null);
}

void TestRealEstateSaleRecords::activityMoments()
{
    QFETCH(QDateTime, occurredAt);
    QFETCH(QJsonValue, written);
    RealEstateProspectActivity activity;
    activity.id = 4;
    activity.type = QStringLiteral("VISIT");
    // For the absent row the member is left unset. Storing an invalid QDateTime would be a
    // different case: a value that is present but not a date.
    if (occurredAt.isValid())
        activity.occurredAt = occurredAt;
    const QJsonObject json = RealEstateProspectActivityModel::toJson(activity);
    // The activity has an id, yet neither it nor the prospect id is in the body. Both moments keep
    // their key when absent and are sent as null.
    QCOMPARE(sortedKeys(json),
        QStringList({ "description", "occurredAt", "scheduledAt", "status", "subject", "type" }));
    QCOMPARE(json.value(QStringLiteral("occurredAt")), written);
    QCOMPARE(json.value(QStringLiteral("scheduledAt")), QJsonValue(QJsonValue::Null));
    // What is sent reads back as the same moment.
    if (occurredAt.isValid()) {
        QJsonObject answer = json;
        // The reader refuses an activity without a prospect, and the writer does not send one, so
        // it is put back before reading.
        answer.insert(QStringLiteral("prospectId"), 1);
        // QDateTime equality compares moments, not zones. The row written as local 14:30 therefore
        // still equals its original 16:30 at +03:00.
        QCOMPARE(*RealEstateProspectActivityModel::fromJson(answer).occurredAt, occurredAt);
    }
}

// The contact is the client label, then the client name, then the prospect name. An empty client
// label or client name is passed over, but a prospect name that is given is used even when empty;
// "-" appears when there is none. The unit joins its type and its label, and says "Unité" when
// both are blank or missing.
void TestRealEstateSaleRecords::reservationLabels_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("unit");

    QTest::newRow("client label first") << QByteArray(R"({"clientLabel": "C-12 Sami", "clientName": "Sami",
"prospectName": "Amel", "unitType": "APARTMENT", "unitLabel": "B 12"})")
                                        << "C-12 Sami"
                                        << "Appartement B 12";
    QTest::newRow("empty label, client name") << QByteArray(R"({"clientLabel": "", "clientName": "Sami",
"prospectName": "Amel"})") << "Sami"
                                              << "Unité";
    QTest::newRow("only an empty prospect name")
        << QByteArray(R"({"prospectName": "", "unitLabel": "  "})") << ""
        << "Unité";
    QTest::newRow("unknown type alone")
        << QByteArray(R"({"prospectName": "Amel", "unitType": "VILLA"})") << "Amel"
        << "VILLA";
    QTest::newRow("nobody") << QByteArray(R"({"clientName": "", "unitLabel": "P3"})") << "-"
                            << "P3";
}

void TestRealEstateSaleRecords::reservationLabels()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, contact);
    QFETCH(QString, unit);
    QJsonObject object = parseObject(json);
    // The samples leave out the unit id because the labels do not use it, but the reader refuses a
    // reservation without one.
    object.insert(QStringLiteral("unitId"), 8);
    const RealEstateReservation reservation = RealEstateReservationModel::fromJson(object, fixedClock());
    QCOMPARE(reservation.contactLabel(), contact);
    QCOMPARE(reservation.unitDisplayLabel(), unit);
}

// Reads a confirmed reservation, checks its labels and actions, then compares the body sent back.
// Names that belong to other records, the project and the status are left out, and the dates lose
// their times: the expiry at 23:59:59 is sent as "2025-06-30".
void TestRealEstateSaleRecords::reservationWriter()
{
    const RealEstateReservation reservation = RealEstateReservationModel::fromJson(parseObject(R"({"id": 6,
"unitId": 8, "unitLabel": "B 12", "projectId": 4, "projectName": "Les Jardins", "prospectId": 3,
"prospectName": "Amel", "depositAmount": 5000, "depositPaymentMode": "CHECK", "depositReference": "CH-991",
"depositBank": "BIAT", "depositDueDate": "2025-07-01", "reservationDate": "2025-06-01T09:30:00",
"expirationDate": "2025-06-30T23:59:59", "status": "CONFIRMED", "notes": "Rappeler"})"),
        fixedClock());
    QVERIFY(reservation.depositIsCheckOrTraite());
    QCOMPARE(*reservation.depositPaymentModeLabel(), QStringLiteral("Chèque"));
    QCOMPARE(reservation.statusLabel(), QStringLiteral("Confirmée"));
    // A confirmed reservation cannot be confirmed twice but can still be cancelled.
    QVERIFY(!reservation.canConfirm());
    QVERIFY(reservation.canCancel());
    QCOMPARE(RealEstateReservationModel::toJson(reservation), parseObject(R"({"id": 6, "unitId": 8,
"prospectId": 3, "clientId": null, "clientName": null, "clientPhone": null, "depositAmount": 5000,
"depositPaymentMode": "CHECK", "depositReference": "CH-991", "depositBank": "BIAT",
"depositDueDate": "2025-07-01", "reservationDate": "2025-06-01", "expirationDate": "2025-06-30",
"notes": "Rappeler"})"));

    RealEstateReservation cash;
    cash.depositPaymentMode = QStringLiteral("CASH");
    QVERIFY(!cash.depositIsCheckOrTraite());
    // Without a payment mode there is no label at all, so the label must be tested before it is
    // dereferenced, as the CHECK case above can do.
    QVERIFY(!RealEstateReservation().depositPaymentModeLabel());
}

// Signing is open to a draft alone, while cancelling is open to a draft and a signed contract. A
// status the program does not know allows neither and is shown as its own code.
void TestRealEstateSaleRecords::contractCapabilities_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("canSign");
    QTest::addColumn<bool>("canCancel");

    QTest::newRow("draft") << "DRAFT"
                           << "Brouillon" << true << true;
    QTest::newRow("signed") << "SIGNED"
                            << "Signé" << false << true;
    QTest::newRow("canceled") << "CANCELED"
                              << "Annulé" << false << false;
    QTest::newRow("completed") << "COMPLETED"
                               << "Terminé" << false << false;
    QTest::newRow("unknown") << "DISPUTED"
                             << "DISPUTED" << false << false;
}

void TestRealEstateSaleRecords::contractCapabilities()
{
    QFETCH(QString, status);
    QFETCH(QString, label);
    QFETCH(bool, canSign);
    QFETCH(bool, canCancel);
    RealEstateClientContract contract;
    contract.status = status;
    QCOMPARE(contract.statusLabel(), label);
    QCOMPARE(contract.canSign(), canSign);
    QCOMPARE(contract.canCancel(), canCancel);
}

// Reads a full contract and compares what is sent back, then does the same for a leasing and ends
// with a refused schedule.
void TestRealEstateSaleRecords::contractReadWrite()
{
    const RealEstateClientContract contract
        = RealEstateClientContractModel::fromJson(parseObject(R"({"id": 11,
"contractNumber": "CT-2025-011", "contractDate": "2025-06-15T10:00:00", "clientId": 2, "projectId": 4,
"discountAmount": "1000", "totalAmount": 249000, "downPayment": 50000, "remainingAmount": 199000,
"paymentMode": "TRAITE", "status": "SIGNED", "units": [{"unitId": 9, "agreedPrice": 200000},
{"unitId": 10, "agreedPrice": 50000.5}], "signedDate": "2025-06-20", "salesAgent": "Ines", "currency": "EUR",
"paymentFrequency": "QUARTERLY", "vatRate": 19, "totalAmountWithVat": 296310})"),
            fixedClock());
    QCOMPARE(contract.paymentModeLabel(), QStringLiteral("Traite"));
    QCOMPARE(contract.paymentFrequencyLabel(), QStringLiteral("Trimestrielle"));
    QCOMPARE(contract.units.at(1).agreedPrice, 50000.5);
    // The contract number, the status, the signed date and the totals are read but not sent. The
    // discount came as the text "1000" and leaves as a number. The units keep their order and
    // their prices, with the half in 50000.5 intact.
    QCOMPARE(RealEstateClientContractModel::toJson(contract), parseObject(R"({"id": 11,
"contractDate": "2025-06-15", "clientId": 2, "projectId": 4, "discountAmount": 1000, "downPayment": 50000,
"paymentMode": "TRAITE", "units": [{"unitId": 9, "agreedPrice": 200000}, {"unitId": 10, "agreedPrice": 50000.5}],
"salesAgent": "Ines", "currency": "EUR", "paymentFrequency": "QUARTERLY", "notes": null, "vatRate": 19})"));

    const RealEstateLeasingDetail leasing = RealEstateLeasingDetailModel::fromJson(parseObject(R"({"id": 2,
"contractId": 11, "leasingCompany": "Tunisie Leasing", "financedAmount": "150000", "durationMonths": 84,
"monthlyPayment": 2100.5, "annualRate": "8,5", "startDate": "2025-07-01", "status": "DEFAULTED"})"),
        fixedClock());
    QCOMPARE(leasing.statusLabel(), QStringLiteral("En défaut"));
    // Unlike the contract, a leasing does send its status. Its own id and the contract's are left
    // out, a missing file number goes out as null, and the rate "8,5" becomes 8.5.
    QCOMPARE(
        RealEstateLeasingDetailModel::toJson(leasing), parseObject(R"({"leasingCompany": "Tunisie Leasing",
"fileNumber": null, "financedAmount": 150000, "durationMonths": 84, "monthlyPayment": 2100.5, "annualRate": 8.5,
"startDate": "2025-07-01", "status": "DEFAULTED"})"));

    // One refused instalment fails the whole schedule.
    const QString refused = refusal([] {
        // readItems calls its reader with just the JSON object, so a small lambda adds the clock.
        // It captures nothing, because fixedClock is a plain function.
        rejson::readItems(
            parseArray(R"([{"contractId": 11}, {"installmentNumber": 2}])"), [](const QJsonObject& json) {
                return RealEstatePaymentScheduleModel::fromJson(json, fixedClock());
            });
    });
    QVERIFY2(refused.startsWith(QStringLiteral("[1]: \"contractId\"")), qPrintable(refused));
}

// A payment can be registered when there is a supplier, the expense is not cancelled and more than
// 0.001 remains. Exactly 0.001 counts as settled and 0.0011 does not; an overpaid expense, with
// -20 left, offers nothing.
void TestRealEstateSaleRecords::expensePayment_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("canPay");

    QTest::newRow("at the tolerance")
        << QByteArray(R"({"supplierId": 7, "status": "REALISEE", "remainingAmount": 0.001})") << false;
    QTest::newRow("just above") << QByteArray(
        R"({"supplierId": 7, "status": "REALISEE", "remainingAmount": 0.0011})")
                                << true;
    // The status is missing and defaults to planned, which does not prevent payment. The remaining
    // amount "500,5" is text and still counts as 500.5.
    QTest::newRow("planned, amount left")
        << QByteArray(R"({"supplierId": 7, "remainingAmount": "500,5"})") << true;
    QTest::newRow("cancelled") << QByteArray(
        R"({"supplierId": 7, "status": "ANNULEE", "remainingAmount": 500})")
                               << false;
    QTest::newRow("no supplier") << QByteArray(R"({"status": "REALISEE", "remainingAmount": 500})") << false;
    QTest::newRow("overpaid") << QByteArray(R"({"supplierId": 7, "remainingAmount": -20})") << false;
}

void TestRealEstateSaleRecords::expensePayment()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, canPay);
    QJsonObject object = parseObject(json);
    object.insert(QStringLiteral("projectId"), 4);
    QCOMPARE(
        RealEstateProjectServiceExpenseModel::fromJson(object, fixedClock()).canRegisterPayment(), canPay);
}

// The writer sends the status when the work was carried out and leaves the key out otherwise.
// Undefined is what QJsonObject gives for a missing key, so these rows would fail if the writer
// sent null instead.
void TestRealEstateSaleRecords::expenseWriterStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QJsonValue>("written");

    QTest::newRow("carried out") << "REALISEE" << QJsonValue(QStringLiteral("REALISEE"));
    QTest::newRow("planned goes without") << "PLANIFIEE" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("cancelled goes without") << "ANNULEE" << QJsonValue(QJsonValue::Undefined);
}

void TestRealEstateSaleRecords::expenseWriterStatus()
{
    QFETCH(QString, status);
    QFETCH(QJsonValue, written);
    // A full answer from the server, with payment figures the writer must not send back. The
    // legacy date "n/a" is there too, and does not stop the expense from being read.
    QJsonObject answer = parseObject(R"({"id": 15, "version": 3, "projectId": 4, "supplierId": 7,
"supplierName": "Bureau Contrôle Sud", "description": "Contrôle béton", "amount": 1800,
"expenseDate": "2025-04-10T08:00:00Z", "serviceType": "CONTROLE_TECHNIQUE", "paidAmount": 900,
"remainingAmount": 900, "paymentStatus": "PARTIELLEMENT_PAYE", "validatedPaidAmount": 900,
"legacyPaid": false, "legacyPaymentDate": "n/a"})");
    answer.insert(QStringLiteral("status"), status);
    const QJsonObject json = RealEstateProjectServiceExpenseModel::toJson(
        RealEstateProjectServiceExpenseModel::fromJson(answer, fixedClock()));
    QCOMPARE(json.value(QStringLiteral("status")), written);
    QJsonObject rest = json;
    // With the status taken out, one expected object serves all three rows. The supplier's name
    // and the paid, remaining and validated amounts are absent from it, and the UTC date of 08:00
    // is sent as a bare day.
    rest.remove(QStringLiteral("status"));
    QCOMPARE(rest, parseObject(R"({"id": 15, "version": 3, "projectId": 4, "supplierId": 7,
"description": "Contrôle béton", "amount": 1800, "expenseDate": "2025-04-10", "serviceType": "CONTROLE_TECHNIQUE",
"attachmentReference": null})"));
}

// An entry can be read with nearly everything missing, but a member of the wrong type still
// refuses it.
void TestRealEstateSaleRecords::paymentHistoryEntry()
{
    const auto read = [](const QByteArray& text) {
        return ServiceExpensePaymentHistoryEntryModel::fromJson(parseObject(text));
    };
    const ServiceExpensePaymentHistoryEntry bare = read(R"({"allocatedAmount": "250,5"})");
    // A missing status or type gets a dash as its label. Neither state is assumed: such an entry
    // is neither cancelled nor validated.
    QCOMPARE(bare.statusLabel(), QStringLiteral("—"));
    QCOMPARE(bare.paymentTypeLabel(), QStringLiteral("—"));
    QCOMPARE(bare.allocatedAmount, 250.5);
    QVERIFY(!bare.paymentDate);
    QVERIFY(!bare.isCanceled() && !bare.isValidated());

    // The server's wall-clock time stays as written, whatever zone it names.
    const ServiceExpensePaymentHistoryEntry full = read(R"({"allocationId": 1, "supplierPaymentId": 2,
"supplierPaymentCode": "RF-0042", "supplierPaymentStatus": "VALIDATED", "paymentDate": "2025-04-12T16:45:10.123456Z",
"paymentType": "ON_ACCOUNT", "allocatedAmount": 900, "bank": "STB", "note": null})");
    // Despite the Z, the time is taken as local 16:45 and is not moved to 17:45, unlike the dates
    // of units and prospects. Digits beyond the milliseconds are dropped: .123456 becomes .123.
    QCOMPARE(describe(full.paymentDate), QStringLiteral("local 2025-04-12 16:45:10.123"));
    QCOMPARE(full.statusLabel(), QStringLiteral("Validé"));
    QCOMPARE(full.paymentTypeLabel(), QStringLiteral("À crédit"));
    QVERIFY(full.isValidated());
    QCOMPARE(read(R"({"supplierPaymentStatus": "CANCELED", "paymentType": "WIRE"})").paymentTypeLabel(),
        QStringLiteral("WIRE"));
    QVERIFY(read(R"({"supplierPaymentStatus": "CANCELED"})").isCanceled());
    // A date made of spaces counts as missing and does not refuse the entry.
    QVERIFY(!read(R"({"paymentDate": "   "})").paymentDate);

    for (const QByteArray& bad : { QByteArray(R"({"supplierPaymentId": "2"})"), QByteArray(R"({"bank": 3})"),
             QByteArray(R"({"supplierPaymentCode": 42})") })
        QCOMPARE(outcome([&] { return read(bad).allocatedAmount; }), kRefused);
}

// The total is the sum of the lines' total costs, with a missing cost counted as nothing: 10.5 and
// 4 make 14.5. Quantities play no part in it. A missing name is replaced by the id, as in "Dépôt
// #2", but an empty name is kept empty.
void TestRealEstateSaleRecords::allocationTotalsAndLabels_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("firstProduct");

    QTest::newRow("10.5, absent and 4") << QByteArray(R"({"projectId": 4, "sourceWarehouseId": 2,
"sourceWarehouseName": "Dépôt central", "lines": [{"productId": 5, "productName": "Ciment", "quantity": 10,
"totalCostHt": 10.5}, {"productId": 6, "quantity": 1}, {"productId": 7, "quantity": 2.5, "totalCostHt": 4}]})")
                                        << 14.5 << "Dépôt central"
                                        << "Ciment";
    QTest::newRow("no lines, no names")
        << QByteArray(R"({"projectId": 4, "sourceWarehouseId": 2})") << 0.0 << "Dépôt #2" << QString();
    QTest::newRow("empty names stay empty") << QByteArray(R"({"projectId": 4, "sourceWarehouseId": 2,
"sourceWarehouseName": "", "lines": [{"productId": 5, "productName": ""}]})")
                                            << 0.0 << ""
                                            << "";
    QTest::newRow("product without name") << QByteArray(R"({"projectId": 4, "sourceWarehouseId": 9,
"lines": [{"productId": 51, "quantity": 3}]})")
                                          << 0.0 << "Dépôt #9"
                                          << "Produit #51";
}

void TestRealEstateSaleRecords::allocationTotalsAndLabels()
{
    QFETCH(QByteArray, json);
    QFETCH(double, total);
    QFETCH(QString, warehouse);
    QFETCH(QString, firstProduct);
    const RealEstateStockAllocation allocation = RealEstateStockAllocationModel::fromJson(parseObject(json));
    QCOMPARE(allocation.totalCost(), total);
    QCOMPARE(allocation.sourceWarehouseLabel(), warehouse);
    // The row without lines has no first product, and first() must not be called on an empty list.
    // The empty text in that row is there to fill the column and is not compared.
    if (!allocation.lines.isEmpty())
        QCOMPARE(allocation.lines.first().productLabel(), firstProduct);
}

void TestRealEstateSaleRecords::allocationWriterAndRefusedList()
{
    const RealEstateStockAllocation allocation
        = RealEstateStockAllocationModel::fromJson(parseObject(R"({"id": 3,
"projectId": 4, "sourceWarehouseId": 2, "sourceWarehouseName": "Dépôt central", "allocationDate": "2025-05-05",
"lines": [{"productId": 5, "productName": "Ciment", "productUnit": "sac", "quantity": 10, "unitCostHt": 12,
"totalCostHt": 120}]})"));
    // Each line is reduced to its product and quantity. Names, units, costs, the warehouse name
    // and the allocation date are read but not sent, while the missing person responsible goes out
    // as null.
    QCOMPARE(RealEstateStockAllocationModel::toJson(allocation), parseObject(R"({"id": 3, "projectId": 4,
"sourceWarehouseId": 2, "responsible": null, "lines": [{"productId": 5, "quantity": 10}]})"));

    const QString refused = refusal([] {
        rejson::readItems(parseArray(R"([{"projectId": 4, "sourceWarehouseId": 2},
{"projectId": 4, "sourceWarehouseId": 2, "lines": [{"productId": 5, "quantity": 1}, {"productId": 6, "quantity": "3"}]}])"),
            RealEstateStockAllocationModel::fromJson);
    });
    // The path leads through both lists: the second allocation, its "lines", the second line, the
    // quantity. The valid records before it show that each position is counted from 0.
    QVERIFY2(refused.startsWith(QStringLiteral("[1]: \"lines\"[1]: \"quantity\"")), qPrintable(refused));
    QCOMPARE(outcome([] {
        return RealEstateStockAllocationModel::fromJson(parseObject(R"({"projectId": 4})")).sourceWarehouseId;
    }),
        kRefused);
}

// Runs the same checks on eight kinds of record through one generic lambda, which works on any
// type with an id, an equality and a hash.
void TestRealEstateSaleRecords::equalityIsById()
{
    // Each kind: the same id equals whatever else differs; no id equals only itself; the set keeps
    // one record per id.
    const auto check = [](auto a, auto b, auto unsaved) {
        // The parameters are copies, so the ids can be set freely. A failed QVERIFY returns from
        // this lambda alone; the checks of the remaining kinds still run.
        a.id = 5;
        b.id = 5;
        QVERIFY(a == b);
        // The set merges the two when they are equal and also hash alike, so this fails if the
        // hash takes in anything beyond the id that differs between them.
        QCOMPARE(QSet<decltype(a)>({ a, b }).size(), 1);
        b.id = 6;
        QVERIFY(!(a == b));
        auto other = unsaved;
        QVERIFY(unsaved == unsaved);
        // The copy has the same content as the original, yet must not equal it. Two new records
        // that happen to look alike would otherwise be taken for one.
        QVERIFY(!(unsaved == other));
    };
    RealEstateUnit unitA, unitB;
    // The two units differ in their block, so their equality can come from the id alone. The
    // prospects below differ in name for the same reason.
    unitB.block = QStringLiteral("B");
    check(unitA, unitB, RealEstateUnit());
    RealEstateProspect prospectB;
    prospectB.fullName = QStringLiteral("Autre nom");
    check(RealEstateProspect(), prospectB, RealEstateProspect());
    check(RealEstateProspectActivity(), RealEstateProspectActivity(), RealEstateProspectActivity());
    check(RealEstateReservation(), RealEstateReservation(), RealEstateReservation());
    check(RealEstateClientContract(), RealEstateClientContract(), RealEstateClientContract());
    check(RealEstatePaymentSchedule(), RealEstatePaymentSchedule(), RealEstatePaymentSchedule());
    check(RealEstateProjectServiceExpense(), RealEstateProjectServiceExpense(),
        RealEstateProjectServiceExpense());
    check(RealEstateStockAllocation(), RealEstateStockAllocation(), RealEstateStockAllocation());
}

int main(int argc, char** argv)
{
    // The zone is set before the tests run, since many expected texts depend on local time being
    // one hour ahead of UTC. Another zone would change, for instance, the 14:30 expected for 16:30
    // at +03:00.
    useTunisTime();
    QCoreApplication app(argc, argv);
    TestRealEstateSaleRecords test;
    // Returns the number of failed tests as the exit code, so 0 means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_real_estate_sale_records.moc"
