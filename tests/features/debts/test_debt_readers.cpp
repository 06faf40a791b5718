/*
 * Data-driven checks of how backend JSON and text become payment modes, debt statuses, amounts and
 * dates. Most checks come as a pair: a `_data` slot fills a table, and the slot of the same name
 * runs once for each row. Rows that need a JSON value carry a small member text, which one helper
 * parses, so absent, null and wrongly typed values take the same path as good ones. The tables pin
 * the fallbacks as well as the normal readings, so changing a default in a reader shows up here as
 * a failed row.
 */
#include "core/util/json_read.h"
#include "features/debts/public/debt_json.h"
#include "features/debts/public/debt_status.h"
#include "features/debts/public/payment_type.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;

// Lets the enums travel through QTest columns and QFETCH, which store values by meta-type. It has
// to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(zantiro::PaymentType)
Q_DECLARE_METATYPE(zantiro::DebtStatus)

namespace {

// One member "v" of a small JSON text, so a row can write any value (or leave it out).
QJsonValue valueOf(const QByteArray& member)
{
    // A row that writes "w" instead of "v" yields Undefined, which is distinct from an explicit
    // null. Text that fails to parse also ends as an empty object, so a typo in a row would pass
    // for an absent member.
    return QJsonDocument::fromJson("{" + member + "}").object().value(QStringLiteral("v"));
}

} // namespace

class TestDebtReaders : public QObject {
    Q_OBJECT

private slots:
    void readsPaymentModes_data();
    void readsPaymentModes();
    void sendsAndLabelsEveryMode();
    void readsStatuses_data();
    void readsStatuses();
    void readsAmounts_data();
    void readsAmounts();
    void refusesWhatNoFigureReaches_data();
    void refusesWhatNoFigureReaches();
    void readsDates_data();
    void readsDates();
};

void TestDebtReaders::readsPaymentModes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PaymentType>("mode");
    QTest::newRow("cash") << "CASH" << PaymentType::CASH;
    QTest::newRow("credit card") << "CREDIT_CARD" << PaymentType::CARD;
    QTest::newRow("card") << "card" << PaymentType::CARD;
    QTest::newRow("check") << "CHECK" << PaymentType::CHEQUE;
    QTest::newRow("cheque") << "Cheque" << PaymentType::CHEQUE;
    // Blanks around the text and letter case are both ignored for payment modes.
    QTest::newRow("traite between blanks") << " traite " << PaymentType::CHEQUE;
    QTest::newRow("bank transfer") << "BANK_TRANSFER" << PaymentType::TRANSFER;
    QTest::newRow("transfer") << "transfer" << PaymentType::TRANSFER;
    QTest::newRow("on account") << "ON_ACCOUNT" << PaymentType::ON_ACCOUNT;
    // Several backend words fold into one mode, so reading is many-to-one: GIFT_CARD comes in as
    // ON_ACCOUNT and would go back out as "ON_ACCOUNT".
    QTest::newRow("gift card") << "GIFT_CARD" << PaymentType::ON_ACCOUNT;
    QTest::newRow("meal ticket") << "MEAL_TICKET" << PaymentType::ON_ACCOUNT;
    // Unrecognised or empty text falls back to CASH rather than failing.
    QTest::newRow("unknown") << "BITCOIN" << PaymentType::CASH;
    QTest::newRow("empty") << "" << PaymentType::CASH;
}

void TestDebtReaders::readsPaymentModes()
{
    QFETCH(QString, text);
    QFETCH(PaymentType, mode);
    QCOMPARE(PaymentTypeBackend::fromBackend(text), mode);
}

void TestDebtReaders::sendsAndLabelsEveryMode()
{
    QStringList wire;
    QStringList labels;
    for (const PaymentType mode : kPaymentTypes) {
        wire << PaymentTypeBackend::toBackend(mode);
        labels << PaymentTypeBackend::label(mode);
        // What is sent reads back as the same mode.
        QCOMPARE(PaymentTypeBackend::fromBackend(PaymentTypeBackend::toBackend(mode)), mode);
    }
    // Both lists follow the order of kPaymentTypes, so adding or reordering a mode there means
    // updating them together.
    QCOMPARE(wire, QStringList({ "CASH", "CREDIT_CARD", "BANK_TRANSFER", "CHECK", "ON_ACCOUNT" }));
    QCOMPARE(labels, QStringList({ "Espèces", "Carte bancaire", "Virement", "Chèque", "À crédit" }));
    // The JSON reader follows the same mapping as the text one, and a missing member gives CASH.
    QCOMPARE(DebtJson::paymentType(valueOf(R"("v":"MEAL_TICKET")")), PaymentType::ON_ACCOUNT);
    QCOMPARE(DebtJson::paymentType(valueOf(R"("w":1)")), PaymentType::CASH);
}

void TestDebtReaders::readsStatuses_data()
{
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<DebtStatus>("status");
    QTest::newRow("open") << QByteArray(R"("v":"OPEN")") << DebtStatus::OPEN;
    QTest::newRow("partial") << QByteArray(R"("v":"PARTIAL")") << DebtStatus::PARTIAL;
    QTest::newRow("paid") << QByteArray(R"("v":"PAID")") << DebtStatus::PAID;
    QTest::newRow("canceled") << QByteArray(R"("v":"CANCELED")") << DebtStatus::CANCELED;
    // Unlike payment modes, a status must match exactly: other case or a leading blank reads as
    // OPEN.
    QTest::newRow("lower case") << QByteArray(R"("v":"partial")") << DebtStatus::OPEN;
    QTest::newRow("padded") << QByteArray(R"("v":" PAID")") << DebtStatus::OPEN;
    QTest::newRow("absent") << QByteArray(R"("w":"PAID")") << DebtStatus::OPEN;
    QTest::newRow("null") << QByteArray(R"("v":null)") << DebtStatus::OPEN;
    // A number is not taken as an enum index; it falls back to OPEN like any other non-text value.
    QTest::newRow("number") << QByteArray(R"("v":2)") << DebtStatus::OPEN;
}

void TestDebtReaders::readsStatuses()
{
    QFETCH(QByteArray, member);
    QFETCH(DebtStatus, status);
    QCOMPARE(debtStatusFromJson(valueOf(member)), status);
}

void TestDebtReaders::readsAmounts_data()
{
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("present"); // false: optionalAmount gives nothing
    QTest::newRow("number") << QByteArray(R"("v":12.5)") << 12.5 << true;
    QTest::newRow("point text") << QByteArray(R"("v":"12.500")") << 12.5 << true;
    QTest::newRow("blanks around") << QByteArray(R"("v":" 50.5 ")") << 50.5 << true;
    // A comma is neither a decimal mark nor a thousands separator: "12,500" gives 0, not 12.5 or
    // 12500.
    QTest::newRow("comma text") << QByteArray(R"("v":"12,500")") << 0.0 << true;
    QTest::newRow("comma given") << QByteArray(R"("v":"50,5")") << 0.0 << true;
    QTest::newRow("letters") << QByteArray(R"("v":"abc")") << 0.0 << true;
    QTest::newRow("the largest figure") << QByteArray(R"("v":"1e15")") << 1e15 << true;
    QTest::newRow("boolean") << QByteArray(R"("v":true)") << 0.0 << true;
    QTest::newRow("object") << QByteArray(R"("v":{"a":1})") << 0.0 << true;
    // Null and absent are where the two readers part: amount gives 0 while optionalAmount is
    // empty. Unreadable text, by contrast, is present with 0.
    QTest::newRow("null") << QByteArray(R"("v":null)") << 0.0 << false;
    QTest::newRow("absent") << QByteArray(R"("w":3)") << 0.0 << false;
}

void TestDebtReaders::readsAmounts()
{
    QFETCH(QByteArray, member);
    QFETCH(double, amount);
    QFETCH(bool, present);
    const QJsonValue value = valueOf(member);
    QCOMPARE(DebtJson::amount(value), amount);
    QCOMPARE(DebtJson::optionalAmount(value).has_value(), present);
    // QCOMPARE returns from the slot on failure, so the optional is known to hold a value when it
    // is dereferenced here.
    if (present)
        QCOMPARE(*DebtJson::optionalAmount(value), amount);
}

// An amount no figure reaches fails the answer: it never reads as 0 nor as infinite.
void TestDebtReaders::refusesWhatNoFigureReaches_data()
{
    QTest::addColumn<QByteArray>("member");
    QTest::newRow("not finite text") << QByteArray(R"("v":"inf")");
    // 1e308 is still a finite double, so this row shows that size alone is refused, not just
    // infinity.
    QTest::newRow("1e308") << QByteArray(R"("v":1e308)");
    QTest::newRow("-1e308 as a text") << QByteArray(R"("v":"-1e308")");
}

void TestDebtReaders::refusesWhatNoFigureReaches()
{
    QFETCH(QByteArray, member);
    // Both readers must throw JsonTypeError itself or a type derived from it; optionalAmount may
    // not turn such a value into an empty result.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, DebtJson::amount(valueOf(member)));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, DebtJson::optionalAmount(valueOf(member)));
}

void TestDebtReaders::readsDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: nothing
    const QDate march5(2025, 3, 5);
    // 01:00 at +02:00 is 23:00 UTC on the previous day, so the date changes too.
    QTest::newRow("offset is taken in UTC")
        << "2025-03-05T01:00:00+02:00" << QDateTime(QDate(2025, 3, 4), QTime(23, 0), Qt::UTC);
    QTest::newRow("Z") << "2025-03-05T10:15:00Z" << QDateTime(march5, QTime(10, 15), Qt::UTC);
    // A negative offset is added back: 10:15 plus 1:30 gives 11:45 UTC. Neither the seconds nor
    // the colon in the offset are required.
    QTest::newRow("compact offset") << "2025-03-05T10:15-0130" << QDateTime(march5, QTime(11, 45), Qt::UTC);
    // The fraction is a part of a second, so .25 means 250 ms, not 25. Text without an offset
    // stays in local time.
    QTest::newRow("local with fraction")
        << "2025-03-05T10:15:30.25" << QDateTime(march5, QTime(10, 15, 30, 250), Qt::LocalTime);
    QTest::newRow("space separator") << "2025-03-05 10:15" << QDateTime(march5, QTime(10, 15), Qt::LocalTime);
    QTest::newRow("date only") << "2025-03-05" << QDateTime(march5, QTime(0, 0), Qt::LocalTime);
    QTest::newRow("basic form") << "20250305T1015Z" << QDateTime(march5, QTime(10, 15), Qt::UTC);
    QTest::newRow("not a date") << "hier" << QDateTime();
    QTest::newRow("day out of range") << "2025-02-30" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void TestDebtReaders::readsDates()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const std::optional<QDateTime> read = DebtJson::isoDateTime(text);
    QCOMPARE(read.has_value(), expected.isValid());
    // The comparison above has already matched presence, so an empty result here belongs to a row
    // that expects nothing.
    if (!read)
        return;
    QCOMPARE(*read, expected);
    // QDateTime equality compares instants, so a local time and a UTC time for the same moment
    // would pass the line above; the time spec needs its own check.
    QCOMPARE(read->timeSpec(), expected.timeSpec());
}

// Runs the slots under a QCoreApplication, with no display needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDebtReaders)
#include "test_debt_readers.moc"
