/*
 * Keeps each company's cheques and bills of exchange in memory as JSON records and works out how
 * each one stands on a given day. The stored record holds the instrument's own status and due
 * date, while the due status and the days left are added to a copy by answered() whenever a line
 * leaves the book. search() and summary() read those answered copies through lines(), so they see
 * the same derived values as the caller. act() goes to the stored records instead and changes
 * pending ones only. The current day comes in as a parameter throughout, so a result depends on
 * that day and not on the clock.
 */
#include "standin/books/payment_reminder_book.h"

#include "standin/books/book_helpers.h"

#include <QDateTime>
#include <QJsonValue>

#include <algorithm>
#include <array>
#include <cmath>

namespace zantiro::standin {

namespace {

const QString kPending = QStringLiteral("PENDING");

// Only the first ten characters are read, so "2026-03-05" and "2026-03-05T00:00:00" give the same
// day. A value that is absent, not a string, blank or not a valid date gives nullopt, which
// callers treat as no due date.
std::optional<QDate> dayOf(const QJsonValue& value)
{
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

// The final statuses are tested before the date, so a cleared instrument with a past due date is
// "COMPLETED" and not "OVERDUE". An open one without a readable date ends up as "UPCOMING".
QString dueStatusOf(const QJsonObject& line, QDate today)
{
    const QString status = line.value(key("status")).toString();
    if (status == QLatin1String("CLEARED"))
        return QStringLiteral("COMPLETED");
    if (status == QLatin1String("CANCELED"))
        return QStringLiteral("CANCELLED");
    if (status == QLatin1String("REJECTED"))
        return QStringLiteral("REJECTED");
    const std::optional<QDate> due = dayOf(line.value(key("dueDate")));
    if (due && *due < today)
        return QStringLiteral("OVERDUE");
    if (due && *due == today)
        return QStringLiteral("DUE_TODAY");
    return QStringLiteral("UPCOMING");
}

struct DemoInstrument {
    int offset; // days from today
    const char* status;
    // Chooses "TRAITE" over "CHECK" as the payment type, and with it the "LC-" form of the
    // instrument number.
    bool bill;
};

// Thirty instruments: overdue, due today, within the week, later; cleared, rejected, cancelled.
constexpr std::array<DemoInstrument, 30> kDemo { {
    { -21, "PENDING", false },
    { -12, "PENDING", true },
    { -6, "PENDING", false },
    { -3, "PENDING", false },
    { -1, "PENDING", true },
    { 0, "PENDING", false },
    { 0, "PENDING", true },
    { 0, "PENDING", false },
    { 1, "PENDING", false },
    { 2, "PENDING", true },
    { 3, "PENDING", false },
    { 4, "PENDING", false },
    { 5, "PENDING", true },
    { 6, "PENDING", false },
    { 7, "PENDING", false },
    { 9, "PENDING", true },
    { 12, "PENDING", false },
    { 15, "PENDING", false },
    { 20, "PENDING", true },
    { 26, "PENDING", false },
    { 33, "PENDING", false },
    { 45, "PENDING", true },
    { 60, "PENDING", false },
    { -30, "CLEARED", false },
    { -15, "CLEARED", true },
    { -8, "REJECTED", false },
    { 10, "CANCELED", true },
    { -4, "CLEARED", false },
    { 18, "REJECTED", true },
    { -2, "CANCELED", false },
} };

constexpr std::array<const char*, 7> kBanks { "BIAT", "STB", "BNA", "Attijari Bank", "UIB", "Amen Bank",
    "BH Bank" };

} // namespace

void PaymentReminderBook::seedDemo(const QString& tenant, const QList<DemoSupplier>& suppliers,
    const QList<DemoReceiptOrder>& receiptOrders, QDate today)
{
    // The supplier index below is taken modulo the list's size, so an empty list has to stop here.
    // A company that already has lines is left alone, which makes a second call do nothing.
    if (suppliers.isEmpty() || !m_companies.value(tenant).lines.isEmpty())
        return;
    for (int i = 0; i < int(kDemo.size()); ++i) {
        const DemoInstrument& demo = kDemo.at(std::size_t(i));
        // Steps through the suppliers by seven and wraps round: with five suppliers, i = 0, 1, 2,
        // 3 picks indexes 0, 2, 4, 1.
        const DemoSupplier& supplier = suppliers.at((i * 7) % suppliers.size());
        // Integer division puts two neighbouring instruments under one payment: i = 0 and i = 1
        // both get id 100 and code "RGL-2025-0100". The amount is spread by the index, so i = 5
        // gives 180 + 1895 + 0.125 = 2075.125.
        QJsonObject record {
            { key("supplierPaymentId"), 100 + i / 2 },
            { key("supplierPaymentCode"),
                QStringLiteral("RGL-2025-%1").arg(100 + i / 2, 4, 10, QLatin1Char('0')) },
            { key("supplierId"), supplier.id },
            { key("supplierName"), supplier.name },
            { key("paymentType"), demo.bill ? QStringLiteral("TRAITE") : QStringLiteral("CHECK") },
            { key("amount"), r3(180 + (i * 379) % 4200 + (i % 4) * 0.125) },
            { key("bank"), QString::fromLatin1(kBanks.at(std::size_t(i) % kBanks.size())) },
            { key("dueDate"), today.addDays(demo.offset).toString(Qt::ISODate) },
            { key("status"), QString::fromLatin1(demo.status) },
        };
        // One bill was handed over without a number.
        if (i != 9)
            record.insert(key("numberInstrument"),
                demo.bill ? QStringLiteral("LC-%1").arg(52000 + i * 13)
                          : QStringLiteral("%1").arg(4100200 + i * 211, 7, 10, QLatin1Char('0')));
        // The list was empty at the start, so add() numbers these records 1 to 30 in table order.
        add(tenant, record, today);
    }
    // Instruments paying receipt orders: one overdue and pending, one all cleared, one rejected.
    const std::array<std::array<DemoInstrument, 2>, 3> tied { {
        { { { -5, "PENDING", false }, { 14, "PENDING", true } } },
        { { { -20, "CLEARED", false }, { -10, "CLEARED", false } } },
        { { { -9, "REJECTED", false }, { 8, "PENDING", true } } },
    } };
    // Stops at the shorter of the two lists: a single receipt order gets the first pair only, and
    // orders after the third get none.
    for (qsizetype r = 0; r < std::min<qsizetype>(receiptOrders.size(), qsizetype(tied.size())); ++r) {
        const DemoReceiptOrder& order = receiptOrders.at(r);
        for (const DemoInstrument& demo : tied.at(std::size_t(r))) {
            // The number of lines already stored serves as a running index. After the thirty
            // above, the first cheque has n = 30 and so the number "5200330", and the bill after
            // it has n = 31 and "LC-61031".
            const int n = int(lines(tenant, today).size());
            QJsonObject record {
                { key("supplierPaymentId"), 200 + r },
                { key("supplierPaymentCode"),
                    QStringLiteral("RGL-2025-%1").arg(200 + r, 4, 10, QLatin1Char('0')) },
                { key("supplierId"), order.supplier.id },
                { key("supplierName"), order.supplier.name },
                { key("paymentType"), demo.bill ? QStringLiteral("TRAITE") : QStringLiteral("CHECK") },
                { key("amount"), r3(950 + n * 41.5) },
                { key("bank"), QString::fromLatin1(kBanks.at(std::size_t(n) % kBanks.size())) },
                { key("numberInstrument"),
                    demo.bill ? QStringLiteral("LC-%1").arg(61000 + n)
                              : QStringLiteral("%1").arg(5200300 + n) },
                { key("dueDate"), today.addDays(demo.offset).toString(Qt::ISODate) },
                { key("status"), QString::fromLatin1(demo.status) },
                { key("receiptOrderId"), order.id },
            };
            add(tenant, record, today);
        }
    }
}

QJsonObject PaymentReminderBook::add(const QString& tenant, QJsonObject record, QDate today)
{
    // operator[] creates the company on its first record, with ids starting at 1.
    Company& company = m_companies[tenant];
    // Overwrites an "id" the caller may have sent. Nothing in the class removes lines, so an id
    // stays with its record.
    record.insert(key("id"), company.nextId++);
    // Testing for a string also replaces a null or numeric status, so act() and summary() can
    // compare the stored value as text.
    if (!record.value(key("status")).isString())
        record.insert(key("status"), kPending);
    // The record is stored before answered() adds its derived fields, because those hold for one
    // day only.
    company.lines.append(record);
    return answered(record, today);
}

// value() gives an empty company for an unknown tenant without inserting it, which lets the method
// stay const.
QList<QJsonObject> PaymentReminderBook::lines(const QString& tenant, QDate today) const
{
    QList<QJsonObject> out;
    for (const QJsonObject& line : m_companies.value(tenant).lines)
        out.append(answered(line, today));
    return out;
}

QList<QJsonObject> PaymentReminderBook::search(
    const QString& tenant, const QJsonObject& filter, QDate today) const
{
    // An absent filter, or one of another type, reads as an empty text or as false and so is not
    // applied.
    const auto text = [&filter](const char* name) { return filter.value(key(name)).toString(); };
    const auto flag = [&filter](const char* name) { return filter.value(key(name)).toBool(false); };
    // These two are kept as JSON values because absence matters: "finalized" filters only when it
    // is really the boolean false, and "receiptOrderId" only when it is a number.
    const QJsonValue finalized = filter.value(key("finalized"));
    const QJsonValue receiptOrder = filter.value(key("receiptOrderId"));
    QList<QJsonObject> found;
    for (const QJsonObject& line : lines(tenant, today)) {
        const QString dueStatus = line.value(key("dueStatus")).toString();
        if (!text("paymentType").isEmpty()
            && line.value(key("paymentType")).toString() != text("paymentType"))
            continue;
        if (!text("status").isEmpty() && line.value(key("status")).toString() != text("status"))
            continue;
        if (flag("dueToday") && dueStatus != QLatin1String("DUE_TODAY"))
            continue;
        if (flag("overdueOnly") && dueStatus != QLatin1String("OVERDUE"))
            continue;
        if (finalized.isBool() && !finalized.toBool() && line.value(key("status")).toString() != kPending)
            continue;
        // A line without a receipt order reads as -1, so it is not mistaken for one that pays
        // order 0.
        if (receiptOrder.isDouble()
            && line.value(key("receiptOrderId")).toInteger(-1) != receiptOrder.toInteger())
            continue;
        found.append(line);
    }
    // Comparing text works because answered() has written the readable dates in one ISO form, year
    // first. Lines without a due date have an empty key and come first, and lines due on the same
    // day keep the order in which they were added.
    std::stable_sort(found.begin(), found.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(key("dueDate")).toString() < b.value(key("dueDate")).toString();
    });
    return found;
}

QJsonObject PaymentReminderBook::summary(const QString& tenant, QDate today) const
{
    qint64 checksSoon = 0;
    qint64 billsSoon = 0;
    double dueSoon = 0;
    qint64 dueTodayCount = 0;
    double dueTodayAmount = 0;
    qint64 overdueCount = 0;
    double overdueAmount = 0;
    for (const QJsonObject& line : lines(tenant, today)) {
        if (line.value(key("status")).toString() != kPending)
            continue;
        const double amount = line.value(key("amount")).toDouble();
        const std::optional<QDate> due = dayOf(line.value(key("dueDate")));
        // An overdue line leaves the loop here, so its amount goes into the overdue total and
        // never into the sum for what is still to come.
        if (due && *due < today) {
            ++overdueCount;
            overdueAmount = r3(overdueAmount + amount);
            continue;
        }
        // Lines due today are included, so dueTodayAmount is a part of this sum and not an
        // addition to it.
        dueSoon = r3(dueSoon + amount);
        if (due && *due == today) {
            ++dueTodayCount;
            dueTodayAmount = r3(dueTodayAmount + amount);
        }
        // Both ends count: if today is 1 March, an instrument due on 8 March is in and one due on
        // 9 March is out. Whatever is not a "CHECK" is counted as a bill.
        if (due && *due <= today.addDays(7))
            ++(line.value(key("paymentType")).toString() == QLatin1String("CHECK") ? checksSoon : billsSoon);
    }
    return QJsonObject {
        { key("checksDueNext7Days"), checksSoon },
        { key("traitesDueNext7Days"), billsSoon },
        { key("totalAmountDueSoon"), dueSoon },
        { key("dueTodayCount"), dueTodayCount },
        { key("dueTodayAmount"), dueTodayAmount },
        { key("overdueCount"), overdueCount },
        { key("overdueAmount"), overdueAmount },
    };
}

// Looks up the stored line, edits a copy and writes it back only once the action has gone through,
// so every refusal leaves the book's records as they were.
PaymentReminderBook::Result PaymentReminderBook::act(
    const QString& tenant, qint64 id, const QString& action, const QJsonObject& body, QDate today)
{
    QList<QJsonObject>& stored = m_companies[tenant].lines;
    const auto it = std::find_if(stored.begin(), stored.end(),
        [id](const QJsonObject& line) { return line.value(key("id")).toInteger() == id; });
    if (it == stored.end())
        return { Outcome::notFound, {} };
    QJsonObject line = *it;
    // This comes before the action is looked at, so a line that is no longer pending answers
    // "finalized" whatever the action, even an unknown one.
    if (line.value(key("status")).toString() != kPending)
        return { Outcome::finalized, {} };
    if (action == QLatin1String("cancel")) {
        line.insert(key("status"), QStringLiteral("CANCELED"));
    } else if (action == QLatin1String("mark-rejected")) {
        line.insert(key("status"), QStringLiteral("REJECTED"));
        const QString reason = body.value(key("reason")).toString().trimmed();
        if (!reason.isEmpty())
            line.insert(key("rejectionReason"), reason);
    } else if (action == QLatin1String("reschedule")) {
        // The status stays pending, so a line can be rescheduled again. The new date is stored as
        // a plain day even when the body sent a date-time.
        const std::optional<QDate> day = dayOf(body.value(key("newDueDate")));
        if (!day)
            return { Outcome::invalid, {} };
        line.insert(key("dueDate"), day->toString(Qt::ISODate));
    } else if (action == QLatin1String("mark-cleared")) {
        const std::optional<QDate> day = dayOf(body.value(key("actualPaymentDate")));
        if (!day)
            return { Outcome::invalid, {} };
        line.insert(key("status"), QStringLiteral("CLEARED"));
        line.insert(key("actualPaymentDate"), day->toString(Qt::ISODate));
    } else {
        // An unknown action gets the same outcome as an unknown id.
        return { Outcome::notFound, {} };
    }
    *it = line;
    return { Outcome::done, answered(line, today) };
}

// Works on a copy, so the stored record keeps its plain date. A readable due date becomes the
// start of that day as a date-time, and an unreadable one stays as stored.
QJsonObject PaymentReminderBook::answered(const QJsonObject& stored, QDate today)
{
    QJsonObject line = stored;
    const std::optional<QDate> due = dayOf(stored.value(key("dueDate")));
    if (due)
        line.insert(key("dueDate"), due->startOfDay().toString(Qt::ISODate));
    line.insert(key("dueStatus"), dueStatusOf(stored, today));
    // Negative once the day has passed: due on 2 March and asked on 5 March gives -3. Without a
    // readable due date it is null, which keeps it apart from 0 for due today.
    line.insert(key("daysUntilDue"), due ? QJsonValue(today.daysTo(*due)) : QJsonValue());
    return line;
}

} // namespace zantiro::standin
