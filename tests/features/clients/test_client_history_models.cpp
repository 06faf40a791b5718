// The client file's answer read into its record: purchases as a page, an array or nothing, the
// lenient amounts, dates and modes, the strict ids and counts, and the key of one result.
#include "core/platform/clock.h"
#include "core/util/json_read.h"
#include "features/clients/data/client_history_model.h"
#include "features/clients/public/client_history_params.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace zantiro;

namespace {

// Feeds literal JSON answers to the model's reader and compares one value of the resulting record
// at a time, as text. Each row of the first table goes through read and then valueOf; each row of
// the second must make read throw instead. Dates that fall back to the present come from a manual
// clock fixed at this instant, so the expected text is computed from the same constant. The last
// test checks equality and hashing of the parameters that identify one result.
const QDateTime kNow(QDate(2026, 3, 2), QTime(11, 30));

// Text that does not parse, or whose root is not an object, becomes an empty QJsonObject here. A
// typing slip in a row's JSON therefore reads like {} instead of raising an error.
ClientHistory read(const QByteArray& json, const Clock& clock)
{
    return ClientHistoryModel::fromJson(QJsonDocument::fromJson(json).object(), clock).toEntity();
}

// Qt::ISODate ends a UTC time with Z and a local time at the seconds, so the text also tells how
// the zone was read.
QString dateText(const std::optional<QDateTime>& date)
{
    return date ? date->toString(Qt::ISODate) : QStringLiteral("none");
}

// One value of the record, named as the table names it, as text.
QString valueOf(const ClientHistory& h, const QString& what)
{
    if (what == u"purchases")
        return QString::number(h.purchases.size());
    if (what == u"totalElements")
        return QString::number(h.totalElements);
    if (what == u"totalPages")
        return QString::number(h.totalPages);
    if (what == u"debts")
        return QString::number(h.debts.size());
    if (what == u"payments")
        return QString::number(h.debtPayments.size());
    if (what == u"summary")
        return QStringLiteral("%1/%2/%3/%4/%5")
            .arg(h.summary.totalPurchase)
            .arg(h.summary.totalPaid)
            .arg(h.summary.totalRemaining)
            .arg(h.summary.salesCount)
            .arg(dateText(h.summary.lastPurchaseDate));
    // value(0) gives a default-built element when the list is empty, so a row whose list stayed
    // empty compares defaults instead of reading past the end.
    if (what == u"purchase.total")
        return QString::number(h.purchases.value(0).totalAmount);
    if (what == u"purchase.status")
        return h.purchases.value(0).paymentStatus;
    if (what == u"purchase.date")
        return dateText(h.purchases.value(0).saleDate);
    if (what == u"debt.status")
        return debtStatusName(h.debts.value(0).status);
    if (what == u"debt.due")
        return dateText(h.debts.value(0).dueDate);
    if (what == u"payment.type")
        return PaymentTypeBackend::toBackend(h.debtPayments.value(0).paymentType);
    if (what == u"payment.createdAt")
        return dateText(h.debtPayments.value(0).createdAt);
    if (what == u"payment.status")
        return h.debtPayments.value(0).status;
    // qFatal ends the program, so a misspelt name in the table cannot pass for a value, and no
    // return has to follow it.
    qFatal("unknown value %s", qPrintable(what));
}

} // namespace

class TestClientHistoryModels : public QObject {
    Q_OBJECT

private slots:
    // QTest pairs a slot with the one of the same name ending in _data, which fills the table the
    // test then runs over row by row. Renaming one means renaming the other.
    void readsTheAnswer_data();
    void readsTheAnswer();
    void aMalformedAnswerFails_data();
    void aMalformedAnswerFails();
    void keysIgnoreNothingButTheSize();

private:
    ManualScheduler m_clock { kNow };
};

void TestClientHistoryModels::readsTheAnswer_data()
{
    // The column types must match the QFETCH types in the test. A bare literal is streamed as a
    // QString, which suits the last two columns, while the JSON has to be a QByteArray.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");

    // A bare array carries no paging, so the totals are derived from it: three items give a total
    // of 3 on 1 page.
    const QByteArray threeBare = R"({"purchases":[{"saleId":1},{"saleId":2},{"saleId":3}]})";
    QTest::newRow("bare array: items") << threeBare << "purchases"
                                       << "3";
    QTest::newRow("bare array: total") << threeBare << "totalElements"
                                       << "3";
    QTest::newRow("bare array: pages") << threeBare << "totalPages"
                                       << "1";
    // Without totalElements the total falls back to the number of items received, 4, while the
    // totalPages of 2 that was sent is kept.
    const QByteArray pageOfFour = R"({"purchases":{"content":[{},{},{},{}],"totalPages":2,"number":1}})";
    QTest::newRow("page without total: items") << pageOfFour << "purchases"
                                               << "4";
    QTest::newRow("page without total: total") << pageOfFour << "totalElements"
                                               << "4";
    QTest::newRow("page without total: pages") << pageOfFour << "totalPages"
                                               << "2";
    // A total that was sent wins over the count: one item is received, yet the total is 31.
    QTest::newRow("page with total") << QByteArray(R"({"purchases":{"content":[{}],"totalElements":31}})")
                                     << "totalElements"
                                     << "31";
    QTest::newRow("page without content") << QByteArray(R"({"purchases":{"content":7}})") << "purchases"
                                          << "0";
    QTest::newRow("no purchases: total") << QByteArray("{}") << "totalElements"
                                         << "0";
    // Even with no purchases the page count is 1, not 0.
    QTest::newRow("no purchases: pages") << QByteArray("{}") << "totalPages"
                                         << "1";
    QTest::newRow("purchases of another type") << QByteArray(R"({"purchases":"x"})") << "purchases"
                                               << "0";
    QTest::newRow("no summary") << QByteArray("{}") << "summary"
                                << "0/0/0/0/none";
    QTest::newRow("null summary") << QByteArray(R"({"summary":null})") << "summary"
                                  << "0/0/0/0/none";
    // The money amounts accept text or a number, so "120.5" and 20 both read. The sales count
    // drops its fraction: 4.9 becomes 4, not 5.
    QTest::newRow("summary") << QByteArray(
        R"({"summary":{"clientId":9,"customerName":"Walid","totalPurchase":"120.5","totalPaid":20,)"
        R"("totalRemaining":100.5,"salesCount":4.9,"lastPurchaseDate":"2025-02-01T10:00:00"}})")
                             << "summary"
                             << "120.5/20/100.5/4/2025-02-01T10:00:00";
    QTest::newRow("unreadable last date")
        << QByteArray(R"({"summary":{"lastPurchaseDate":"hier"}})") << "summary"
        << "0/0/0/0/none";
    // A comma is not taken as a decimal or a thousands mark: "12,500" reads as 0, neither 12.5 nor
    // 12500.
    QTest::newRow("amount with a comma")
        << QByteArray(R"({"purchases":[{"totalAmount":"12,500"}]})") << "purchase.total"
        << "0";
    QTest::newRow("amount with a point")
        << QByteArray(R"({"purchases":[{"totalAmount":"12.500"}]})") << "purchase.total"
        << "12.5";
    QTest::newRow("payment status as sent")
        << QByteArray(R"({"purchases":[{"paymentStatus":"PARTIAL_PAID"}]})") << "purchase.status"
        << "PARTIAL_PAID";
    // The clock digits are kept and the Z dropped. Converting to local time would move the hour on
    // a machine outside UTC, and keeping UTC would add a Z to the text.
    QTest::newRow("sale date as written, zone ignored")
        << QByteArray(R"({"purchases":[{"saleDate":"2025-03-05T14:05:00Z"}]})") << "purchase.date"
        << "2025-03-05T14:05:00";
    QTest::newRow("blank sale date") << QByteArray(R"({"purchases":[{"saleDate":"  "}]})") << "purchase.date"
                                     << "none";
    QTest::newRow("debts of another type") << QByteArray(R"({"debts":{"content":[{}]}})") << "debts"
                                           << "0";
    // An unmatched or missing debt status ends as OPEN, so such a debt still counts as owed.
    QTest::newRow("debt lower-case partial")
        << QByteArray(R"({"debts":[{"status":"partial"}]})") << "debt.status"
        << "OPEN";
    QTest::newRow("debt without status") << QByteArray(R"({"debts":[{}]})") << "debt.status"
                                         << "OPEN";
    QTest::newRow("debt paid") << QByteArray(R"({"debts":[{"status":"PAID"}]})") << "debt.status"
                               << "PAID";
    QTest::newRow("unreadable due date") << QByteArray(R"({"debts":[{"dueDate":"bientôt"}]})") << "debt.due"
                                         << "none";
    QTest::newRow("payments of another type") << QByteArray(R"({"debtPayments":null})") << "payments"
                                              << "0";
    // Unlike the sale and due dates, which stay empty, a payment's missing or unreadable date
    // becomes the clock's present time, here 2026-03-02T11:30:00.
    QTest::newRow("payment without date")
        << QByteArray(R"({"debtPayments":[{"id":1}]})") << "payment.createdAt" << kNow.toString(Qt::ISODate);
    QTest::newRow("payment with an unreadable date")
        << QByteArray(R"({"debtPayments":[{"createdAt":"lundi"}]})") << "payment.createdAt"
        << kNow.toString(Qt::ISODate);
    QTest::newRow("payment dated") << QByteArray(R"({"debtPayments":[{"createdAt":"2025-01-09T09:00:00"}]})")
                                   << "payment.createdAt"
                                   << "2025-01-09T09:00:00";
    QTest::newRow("cheque") << QByteArray(R"({"debtPayments":[{"paymentType":"CHECK"}]})") << "payment.type"
                            << "CHECK";
    QTest::newRow("gift card is on account")
        << QByteArray(R"({"debtPayments":[{"paymentType":"GIFT_CARD"}]})") << "payment.type"
        << "ON_ACCOUNT";
    QTest::newRow("unknown mode is cash")
        << QByteArray(R"({"debtPayments":[{"paymentType":"BITCOIN"}]})") << "payment.type"
        << "CASH";
    // The part before the dot is ignored, so PaymentType.CREDIT_CARD reads the same as
    // CREDIT_CARD.
    QTest::newRow("enumeration-style mode")
        << QByteArray(R"({"debtPayments":[{"paymentType":"PaymentType.CREDIT_CARD"}]})") << "payment.type"
        << "CREDIT_CARD";
    QTest::newRow("payment status of any type")
        << QByteArray(R"({"debtPayments":[{"status":3}]})") << "payment.status"
        << "3";
}

void TestClientHistoryModels::readsTheAnswer()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    QCOMPARE(valueOf(read(json, m_clock), what), expected);
}

// These fields are strict where the amounts are lenient: a wrong type throws instead of falling
// back to a default.
void TestClientHistoryModels::aMalformedAnswerFails_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("sales count as text") << QByteArray(R"({"summary":{"salesCount":"4"}})");
    // An array in place of the summary fails, although a null summary is read as zeros in the
    // other table.
    QTest::newRow("summary of another type") << QByteArray(R"({"summary":[]})");
    QTest::newRow("customer name as a number") << QByteArray(R"({"summary":{"customerName":7}})");
    QTest::newRow("sale id as text") << QByteArray(R"({"purchases":[{"saleId":"7"}]})");
    QTest::newRow("sale code as a number") << QByteArray(R"({"purchases":[{"saleCode":7}]})");
    QTest::newRow("total as text") << QByteArray(R"({"purchases":{"content":[],"totalElements":"3"}})");
    // The first element is valid, so this row shows that the elements after it are checked too.
    QTest::newRow("purchase not an object") << QByteArray(R"({"purchases":{"content":[{},5]}})");
    QTest::newRow("bare purchase not an object") << QByteArray(R"({"purchases":["x"]})");
    QTest::newRow("debt not an object") << QByteArray(R"({"debts":[null]})");
    QTest::newRow("debt id as text") << QByteArray(R"({"debts":[{"debtId":"1"}]})");
    QTest::newRow("payment not an object") << QByteArray(R"({"debtPayments":[[]]})");
}

void TestClientHistoryModels::aMalformedAnswerFails()
{
    QFETCH(QByteArray, json);
    // The record is discarded, since the row passes when reading throws JsonTypeError. Returning
    // normally or throwing another type fails it.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, read(json, m_clock));
}

void TestClientHistoryModels::keysIgnoreNothingButTheSize()
{
    const ClientHistoryParams key { .clientId = 9, .page = 1, .paymentFilter = QStringLiteral("PAID") };
    const ClientHistoryParams same { .clientId = 9, .page = 1, .paymentFilter = QStringLiteral("PAID") };
    QCOMPARE(key, same);
    QCOMPARE(qHash(key), qHash(same));
    // Pins the seed and the order of the hashed fields: client, page, size, filter. The 10 is the
    // fixed page size, which is hashed although no key can be given another one.
    QCOMPARE(qHash(key, 7), qHashMulti(size_t(7), qint64(9), 1, 10, QStringLiteral("PAID")));
    QCOMPARE(ClientHistoryParams::size, 10);

    // Each of the last three keys differs from the first in one field: filter, page, then client.
    // The equal pair collapses, so five entries leave four.
    const QSet<ClientHistoryParams> keys { key, same, { .clientId = 9, .page = 1, .paymentFilter = "ALL" },
        { .clientId = 9, .page = 2, .paymentFilter = "PAID" },
        { .clientId = 8, .page = 1, .paymentFilter = "PAID" } };
    QCOMPARE(keys.size(), 4);
}

// The guiless main creates a QCoreApplication, which is enough here because no widget is built.
QTEST_GUILESS_MAIN(TestClientHistoryModels)
#include "test_client_history_models.moc"
