/*
 * Keeps the money records of a company in memory as JSON objects and answers from them. Each
 * public method goes through of(), which finds the tenant's ledger or creates it, and seeds it
 * when the tenant is the demo company. Adding methods take ids from the ledger's one counter and
 * append a record; where money enters or leaves an account they also append a movement that refers
 * back to that record. Balances, available profit and the dashboard are summed from those lists at
 * each call, so no stored total has to be kept in step. Methods that name a partner need one
 * already in the ledger, which hasPartner tells.
 */
#include "standin/books/finance_book.h"

#include "standin/books/book_helpers.h"
#include "standin/books/records.h"
#include "standin/demo_data.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

// Written into the records of each tenant alike: ledgers are kept apart by the tenant key of
// m_ledgers, not by this id.
constexpr qint64 kCompany = 1;
// A fixed figure for the dashboard; purchases and sales in the ledger do not change it.
constexpr double kStockValuation = 18450.0;
constexpr double kMarginRate = 0.3; // the estimated margin of the sales

// Local time to the second, with no zone. The fields are zero-padded from year down to second, so
// comparing two such strings as text compares their times, which movements() relies on.
QString wall(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

// The direction of a movement lies in the suffix of its type, so a new type that takes money out
// must end in _OUT or it will be added to the balance.
bool isOut(const QString& type) { return type.endsWith(QLatin1String("_OUT")); }

// Amounts are stored without a sign and get it here: a SALE_REFUND_OUT of 120 counts as -120, a
// SALE_IN of 120 as 120. A missing amount reads as 0.
double signedAmount(const QJsonObject& movement)
{
    const double amount = movement.value(QStringLiteral("amount")).toDouble();
    return isOut(movement.value(QStringLiteral("movementType")).toString()) ? -amount : amount;
}

// Adds one numeric field over the records; a record without that field adds 0, and an empty list
// gives 0.
double sumOf(const QList<QJsonObject>& records, const char* key)
{
    double total = 0;
    for (const QJsonObject& record : records)
        total += record.value(QLatin1StringView(key)).toDouble();
    return total;
}

struct DemoPartner {
    const char16_t* name;
    // May be null, which becomes a JSON null in the partner record rather than an empty string.
    const char* phone;
    // A percentage. The three shares add up to 100 (40 + 33.33333 + 26.66667), so a distribution
    // is split whole, apart from rounding.
    double share;
    double contribution;
};

constexpr DemoPartner kPartners[] = {
    { u"Sami Ben Ali", "+216 98 100 201", 40, 20000 },
    { u"Leila Trabelsi", "+216 98 100 202", 33.33333, 12000 },
    { u"Karim Haddad", nullptr, 26.66667, 8000 },
};

} // namespace

// Builds a movement without storing it; the caller picks the id and appends the result to the
// ledger. The amount is expected to be positive, as the type decides whether it is added or taken
// away. The reference type and id tie the movement to the record that caused it.
QJsonObject FinanceBook::movement(qint64 id, const QString& type, const QString& account, double amount,
    const QDateTime& when, const QJsonValue& note, const QString& referenceType,
    const QJsonValue& referenceId)
{
    return { { QStringLiteral("id"), id }, { QStringLiteral("companyId"), kCompany },
        { QStringLiteral("movementType"), type }, { QStringLiteral("accountType"), account },
        { QStringLiteral("amount"), r3(amount) }, { QStringLiteral("movementDate"), wall(when) },
        { QStringLiteral("note"), note }, { QStringLiteral("referenceType"), referenceType },
        { QStringLiteral("referenceId"), referenceId }, { QStringLiteral("active"), true } };
}

// Fills an empty ledger with a history told in days after the start. Its own records get fixed ids
// below 1000, where nextId begins, so records added later cannot clash with them. The order
// matters: the distribution reads the partners, and the count sums the movements appended before
// it.
void FinanceBook::seedDemo(Ledger& l)
{
    // Counted back from the day of the seeding, so the demo data looks recent whenever it is made.
    // The last seeded day is 55, five days ago, which leaves records added later as the newest.
    const QDateTime start = QDateTime(QDate::currentDate().addDays(-60), QTime(9, 0));
    qint64 movementId = 1;
    // Appends a movement with the next id, so seeded ids follow the order of recording. Without a
    // reference given, the type is NONE and the id a JSON null.
    const auto add = [&](const QString& type, const QString& account, double amount, int day,
                         const QJsonValue& note, const QString& referenceType = QStringLiteral("NONE"),
                         const QJsonValue& referenceId = QJsonValue()) {
        // Spreads the movements over the working day: the hour is 9 plus the day modulo 8, from
        // 9:00 to 16:00. Day 47 gives 47 % 8 = 7, hence 16:00.
        l.movements.append(movement(movementId++, type, account, amount,
            start.addDays(day).addSecs(3600 * (day % 8)), note, referenceType, referenceId));
    };
    qint64 id = 1;
    for (const DemoPartner& p : kPartners) {
        const QString name = QString::fromUtf16(p.name);
        l.partners.append({ { QStringLiteral("id"), id }, { QStringLiteral("companyId"), kCompany },
            { QStringLiteral("fullName"), name },
            { QStringLiteral("phone"), p.phone ? QJsonValue(QString::fromLatin1(p.phone)) : QJsonValue() },
            { QStringLiteral("email"), QJsonValue() }, { QStringLiteral("profitSharePercent"), p.share },
            { QStringLiteral("notes"), QJsonValue() }, { QStringLiteral("active"), true } });
        // The contribution id is 10 plus the partner id, so 11 to 13; the bank movement below
        // refers to the same number.
        l.contributions.append({ { QStringLiteral("id"), 10 + id }, { QStringLiteral("companyId"), kCompany },
            { QStringLiteral("partnerId"), id }, { QStringLiteral("partnerName"), name },
            { QStringLiteral("amount"), p.contribution }, { QStringLiteral("contributionDate"), wall(start) },
            { QStringLiteral("contributionType"), QStringLiteral("INITIAL") },
            { QStringLiteral("note"), QStringLiteral("Apport initial") },
            { QStringLiteral("active"), true } });
        add(QStringLiteral("PARTNER_CONTRIBUTION_IN"), QStringLiteral("BANK"), p.contribution, 0,
            QStringLiteral("Apport initial"), QStringLiteral("PARTNER_CONTRIBUTION"), 10 + id);
        ++id;
    }
    // The bank's money moved to the cash box, purchases, sales, running costs.
    add(QStringLiteral("CASH_ADJUSTMENT_OUT"), QStringLiteral("BANK"), 5000, 1,
        QStringLiteral("Vers la caisse"), QStringLiteral("MANUAL"));
    // The counterpart of the bank's OUT just above. The same 5000 leaves one account and enters
    // the other, so the bank goes from 40000 to 35000 while the company's total cash stays the
    // same. Change both amounts together.
    add(QStringLiteral("CASH_ADJUSTMENT_IN"), QStringLiteral("CASHBOX"), 5000, 1,
        QStringLiteral("Depuis la banque"), QStringLiteral("MANUAL"));
    // Lowers the cash but is neither a sale nor an expense record, so the dashboard's estimated
    // profit does not move with it.
    add(QStringLiteral("STOCK_PURCHASE_OUT"), QStringLiteral("BANK"), 14200, 2, QStringLiteral("Achat stock"),
        QStringLiteral("RECEIPT_ORDER"), 501);
    const double sales[] = { 845.5, 1210.0, 690.25, 1532.75, 980.0, 1104.5, 760.0, 1395.25, 1020.0, 1288.5,
        905.75, 1460.0, 1175.25, 998.0, 1340.5, 870.0, 1120.0, 955.5 };
    int day = 3;
    for (const double amount : sales) {
        add(QStringLiteral("SALE_IN"),
            day % 3 == 0 ? QStringLiteral("MOBILE_MONEY") : QStringLiteral("CASHBOX"), amount, day,
            QJsonValue(), QStringLiteral("SALE"), 2000 + day);
        day += 3;
    }
    // Taken from the net sales as well as from the cash box: the 18 sales add up to 19651.75,
    // which leaves 19531.75 net.
    add(QStringLiteral("SALE_REFUND_OUT"), QStringLiteral("CASHBOX"), 120.0, 20,
        QStringLiteral("Retour client"), QStringLiteral("SALE"), 2021);
    const struct {
        const char* type;
        double amount;
        int day;
        const char16_t* note;
    } expenses[] = { { "RENT", 1200, 5, u"Loyer du mois" }, { "ELECTRICITY", 245.6, 18, u"Facture STEG" },
        { "INTERNET", 89.9, 25, u"Abonnement" }, { "TRANSPORT", 150, 40, u"Livraisons" } };
    for (const auto& e : expenses) {
        // Worked out before the append, so the ids run from 101 to 104. The movement below carries
        // the same id as its reference.
        const qint64 expenseId = 100 + l.expenses.size() + 1;
        const QString note = QString::fromUtf16(e.note);
        l.expenses.append({ { QStringLiteral("id"), expenseId }, { QStringLiteral("companyId"), kCompany },
            { QStringLiteral("expenseType"), QString::fromLatin1(e.type) },
            { QStringLiteral("amount"), e.amount },
            { QStringLiteral("expenseDate"), wall(start.addDays(e.day)) },
            { QStringLiteral("accountType"), QStringLiteral("BANK") }, { QStringLiteral("note"), note },
            { QStringLiteral("active"), true } });
        // The expense record and its movement are two separate entries: the dashboard takes its
        // expenses from the first and its cash from the second. Leaving one out would make the two
        // disagree.
        add(QStringLiteral("EXPENSE_OUT"), QStringLiteral("BANK"), e.amount, e.day, note,
            QStringLiteral("MANUAL"), expenseId);
    }
    // The distribution of 3 000 and the first partner's share paid out in cash.
    QJsonArray lines;
    double distributed = 3000;
    // Reads the partners appended above, so their shares are written down in one place. Each line
    // copies the name and share as they stand; with 40 percent of 3000 the first line comes to
    // 1200, the sum paid out below.
    for (const QJsonObject& partner : l.partners) {
        const double share = partner.value(QStringLiteral("profitSharePercent")).toDouble();
        lines.append(
            QJsonObject { { QStringLiteral("id"), 300 + partner.value(QStringLiteral("id")).toInteger() },
                { QStringLiteral("partnerId"), partner.value(QStringLiteral("id")) },
                { QStringLiteral("partnerName"), partner.value(QStringLiteral("fullName")) },
                { QStringLiteral("sharePercent"), share },
                { QStringLiteral("amount"), moneyPercent(distributed, share) } });
    }
    l.distributions.append({ { QStringLiteral("id"), 201 }, { QStringLiteral("companyId"), kCompany },
        { QStringLiteral("distributionDate"), wall(start.addDays(45)) },
        { QStringLiteral("amountTotal"), distributed },
        { QStringLiteral("note"), QStringLiteral("Bénéfices du trimestre") },
        { QStringLiteral("validated"), true }, { QStringLiteral("active"), true },
        { QStringLiteral("lines"), lines } });
    add(QStringLiteral("PROFIT_PAYMENT_OUT"), QStringLiteral("CASHBOX"), 1200, 47,
        QStringLiteral("Part de Sami"), QStringLiteral("PARTNER_FUND_MOVEMENT"), 401);
    // The partner's side of the payment above. The movement lowers the cash box, this withdrawal
    // lowers what the partner can still take; both need the same amount, and the movement's
    // reference 401 is this record's id.
    l.fundMovements.append({ { QStringLiteral("id"), 401 }, { QStringLiteral("companyId"), kCompany },
        { QStringLiteral("partnerId"), 1 }, { QStringLiteral("partnerName"), QStringLiteral("Sami Ben Ali") },
        { QStringLiteral("movementType"), QStringLiteral("WITHDRAWAL") },
        { QStringLiteral("amount"), 1200.0 }, { QStringLiteral("movementDate"), wall(start.addDays(47)) },
        { QStringLiteral("note"), QStringLiteral("Part de Sami") },
        { QStringLiteral("referenceType"), QStringLiteral("PROFIT_DISTRIBUTION") },
        { QStringLiteral("referenceId"), 201 }, { QStringLiteral("active"), true } });
    // Up to here 30 movements; then a count of the cash box 35.5 short, not adjusted.
    Q_ASSERT(l.movements.size() == 30);
    // Summed here because seeding works on a bare ledger and has no tenant to hand to balanceOf.
    // The count then stays 35.5 short even if the demo movements change.
    double cashbox = 0;
    for (const QJsonObject& m : l.movements)
        if (m.value(QStringLiteral("accountType")).toString() == QLatin1String("CASHBOX"))
            cashbox += signedAmount(m);
    // Dated day 55, after the last movement on day 54, so the system amount covers the whole
    // seeded history.
    l.counts.append({ { QStringLiteral("id"), 601 }, { QStringLiteral("companyId"), kCompany },
        { QStringLiteral("accountType"), QStringLiteral("CASHBOX") },
        { QStringLiteral("countedAmount"), r3(cashbox - 35.5) },
        { QStringLiteral("systemAmount"), r3(cashbox) }, { QStringLiteral("differenceAmount"), -35.5 },
        { QStringLiteral("countDate"), wall(start.addDays(55)) },
        { QStringLiteral("note"), QStringLiteral("Comptage de fin de semaine") },
        { QStringLiteral("active"), true } });
}

// Creates the ledger on first use, even for a mere read, so callers need not register a tenant.
// The reference stays good while the same tenant is looked up again, since nothing is inserted
// then; adding another tenant may move the entries of the hash, so do not hold it across such a
// call.
FinanceBook::Ledger& FinanceBook::of(const QString& tenant)
{
    auto found = m_ledgers.find(tenant);
    if (found != m_ledgers.end())
        return *found;
    // Inserted before the seeding, so later calls find the entry and the demo data is written
    // once.
    Ledger& ledger = m_ledgers[tenant];
    if (tenant == demo::companyCode)
        seedDemo(ledger);
    return ledger;
}

// These five return the list by value in the order of recording, oldest first; changing the result
// leaves the ledger as it was.
QList<QJsonObject> FinanceBook::partners(const QString& tenant) { return of(tenant).partners; }
QList<QJsonObject> FinanceBook::contributions(const QString& tenant) { return of(tenant).contributions; }
QList<QJsonObject> FinanceBook::distributions(const QString& tenant) { return of(tenant).distributions; }
QList<QJsonObject> FinanceBook::expenses(const QString& tenant) { return of(tenant).expenses; }
QList<QJsonObject> FinanceBook::counts(const QString& tenant) { return of(tenant).counts; }

QList<QJsonObject> FinanceBook::movements(const QString& tenant)
{
    // Newest first; of two at the same time, the later recorded.
    QList<QJsonObject> newestFirst = of(tenant).movements;
    // The reversal settles ties. The two transfers of day 1 are both at 10:00: reversed, the cash
    // box's IN stands before the bank's OUT, and the stable sort keeps equal times in that order.
    // A plain sort could swap them.
    std::reverse(newestFirst.begin(), newestFirst.end());
    std::stable_sort(newestFirst.begin(), newestFirst.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QStringLiteral("movementDate")).toString()
            > b.value(QStringLiteral("movementDate")).toString();
    });
    return newestFirst;
}

// Prepending turns the order of recording around. There is no sort by date, so the result is
// newest first as long as records are appended in order of time. The type must match exactly.
QList<QJsonObject> FinanceBook::fundMovements(const QString& tenant, const QString& movementType)
{
    QList<QJsonObject> found;
    for (const QJsonObject& m : of(tenant).fundMovements)
        if (m.value(QStringLiteral("movementType")).toString() == movementType)
            found.prepend(m);
    return found;
}

// Adds the signed amounts of the movements whose account name matches exactly; an account with no
// movements gives 0.
double FinanceBook::balanceOf(const QString& tenant, const QString& account)
{
    double balance = 0;
    for (const QJsonObject& m : of(tenant).movements)
        if (m.value(QStringLiteral("accountType")).toString() == account)
            balance += signedAmount(m);
    return r3(balance);
}

// What a partner may still take: the lines in their name over all distributions, less what was
// withdrawn or reinvested. For the first demo partner that is 1200 - 1200 - 0 = 0. An unknown
// partner gives no value, which differs from a known one with 0 left.
std::optional<QJsonObject> FinanceBook::availableProfit(const QString& tenant, qint64 partnerId)
{
    Ledger& l = of(tenant);
    // The const view selects the lookup that yields an optional copy; on a mutable list, as in
    // partnerIn, the same helper yields a pointer into the list.
    const std::optional<QJsonObject> partner = recordWithId(std::as_const(l.partners), partnerId);
    if (!partner)
        return std::nullopt;
    double distributed = 0;
    for (const QJsonObject& d : l.distributions)
        for (const QJsonValue& line : d.value(QStringLiteral("lines")).toArray())
            if (line[QStringLiteral("partnerId")].toInteger() == partnerId)
                distributed += line[QStringLiteral("amount")].toDouble();
    double withdrawn = 0;
    double reinvested = 0;
    for (const QJsonObject& m : l.fundMovements) {
        if (m.value(QStringLiteral("partnerId")).toInteger() != partnerId)
            continue;
        // Other types of fund movement would leave the available profit unchanged, so a new type
        // that uses up profit needs its own branch here.
        const QString type = m.value(QStringLiteral("movementType")).toString();
        if (type == QLatin1String("WITHDRAWAL"))
            withdrawn += m.value(QStringLiteral("amount")).toDouble();
        else if (type == QLatin1String("PROFIT_REINVESTED"))
            reinvested += m.value(QStringLiteral("amount")).toDouble();
    }
    return QJsonObject { { QStringLiteral("companyId"), kCompany },
        { QStringLiteral("partnerId"), partnerId },
        { QStringLiteral("partnerName"), partner->value(QStringLiteral("fullName")) },
        { QStringLiteral("totalDistributedProfit"), r3(distributed) },
        { QStringLiteral("totalWithdrawals"), r3(withdrawn) },
        { QStringLiteral("totalReinvestedProfit"), r3(reinvested) },
        { QStringLiteral("availableProfit"), r3(distributed - withdrawn - reinvested) } };
}

// Works out the figures of the whole company in one pass over the movements and then partner by
// partner. Nothing is stored, though an unknown tenant gets its ledger from of().
QJsonObject FinanceBook::dashboard(const QString& tenant)
{
    Ledger& l = of(tenant);
    double cash = 0;
    double sales = 0;
    for (const QJsonObject& m : l.movements) {
        // Takes in the movements of all accounts, so a transfer between two of them cancels out:
        // -5000 and +5000 leave the cash unchanged.
        cash += signedAmount(m);
        const QString type = m.value(QStringLiteral("movementType")).toString();
        if (type == QLatin1String("SALE_IN"))
            sales += m.value(QStringLiteral("amount")).toDouble();
        else if (type == QLatin1String("SALE_REFUND_OUT"))
            sales -= m.value(QStringLiteral("amount")).toDouble();
    }
    const double contributed = sumOf(l.contributions, "amount");
    const double distributed = sumOf(l.distributions, "amountTotal");
    const double expenses = sumOf(l.expenses, "amount");
    const double paid = sumOf(fundMovements(tenant, QStringLiteral("WITHDRAWAL")), "amount");
    const double reinvested = sumOf(fundMovements(tenant, QStringLiteral("PROFIT_REINVESTED")), "amount");
    const double margin = sales * kMarginRate;
    // In the demo data, 30 percent of 19531.75 is 5859.525, and less the expenses of 1685.5 the
    // profit is 4174.025. With 3000 already distributed, maxDistributable comes to 1174.025; it
    // stops at 0 when more was distributed than earned.
    const double profit = margin - expenses;
    QJsonArray balances;
    double totalBalance = 0;
    for (const QJsonObject& p : l.partners) {
        const qint64 id = p.value(QStringLiteral("id")).toInteger();
        double own = 0;
        for (const QJsonObject& c : l.contributions)
            if (c.value(QStringLiteral("partnerId")).toInteger() == id)
                own += c.value(QStringLiteral("amount")).toDouble();
        // The id was just read from the partner list, so the lookup finds it and the optional can
        // be dereferenced.
        const QJsonObject profitOf = *availableProfit(tenant, id);
        const double share = profitOf.value(QStringLiteral("totalDistributedProfit")).toDouble();
        const double withdrawn = profitOf.value(QStringLiteral("totalWithdrawals")).toDouble();
        // A reinvested profit is counted once, as the contribution it became.
        const double reinvested = profitOf.value(QStringLiteral("totalReinvestedProfit")).toDouble();
        // For the first demo partner 20000 + 1200 - 1200 - 0 = 20000. Reinvesting 500 would raise
        // both own and reinvested by 500 and leave the balance as it is.
        const double balance = r3(own + share - withdrawn - reinvested);
        totalBalance += balance;
        balances.append(QJsonObject { { QStringLiteral("partnerId"), id },
            { QStringLiteral("partnerName"), p.value(QStringLiteral("fullName")) },
            { QStringLiteral("totalContributions"), r3(own) },
            { QStringLiteral("totalDistributedProfit"), share },
            { QStringLiteral("totalWithdrawals"), withdrawn }, { QStringLiteral("balance"), balance } });
    }
    // The last one appended. Without counts the empty object makes both latest figures read as 0.
    const QJsonObject latest = l.counts.isEmpty() ? QJsonObject() : l.counts.last();
    // A company without partners shows no stock, so a newly created ledger has a dashboard of
    // zeros.
    const double stock = l.partners.isEmpty() ? 0.0 : kStockValuation;
    return { { QStringLiteral("companyId"), kCompany },
        { QStringLiteral("totalContributions"), r3(contributed) },
        { QStringLiteral("cashAvailable"), r3(cash) }, { QStringLiteral("stockValuation"), stock },
        { QStringLiteral("grossOperatingAssets"), r3(cash + stock) },
        { QStringLiteral("totalDistributedProfit"), r3(distributed) },
        { QStringLiteral("totalPartnerBalance"), r3(totalBalance) },
        { QStringLiteral("totalSalesNet"), r3(sales) },
        { QStringLiteral("totalMarginEstimated"), r3(margin) },
        { QStringLiteral("totalExpenses"), r3(expenses) },
        { QStringLiteral("totalProfitEstimated"), r3(profit) },
        { QStringLiteral("totalPaidToPartners"), r3(paid) },
        { QStringLiteral("totalReinvestedProfit"), r3(reinvested) },
        { QStringLiteral("totalRemainingToPartners"), r3(distributed - paid - reinvested) },
        { QStringLiteral("latestCashCountedAmount"),
            latest.value(QStringLiteral("countedAmount")).toDouble() },
        { QStringLiteral("latestCashDifference"),
            latest.value(QStringLiteral("differenceAmount")).toDouble() },
        { QStringLiteral("maxDistributable"), r3(std::max(0.0, profit - distributed)) },
        { QStringLiteral("partnerBalances"), balances } };
}

// The expense takes its id first because the movement refers to it; on a fresh ledger they get
// 1000 and 1001. Both use the same moment, so their dates agree.
QJsonObject FinanceBook::addExpense(
    const QString& tenant, const QString& type, double amount, const QString& account, const QJsonValue& note)
{
    Ledger& l = of(tenant);
    const qint64 id = l.nextId++;
    const QDateTime now = QDateTime::currentDateTime();
    const QJsonObject expense { { QStringLiteral("id"), id }, { QStringLiteral("companyId"), kCompany },
        { QStringLiteral("expenseType"), type }, { QStringLiteral("amount"), r3(amount) },
        { QStringLiteral("expenseDate"), wall(now) }, { QStringLiteral("accountType"), account },
        { QStringLiteral("note"), note }, { QStringLiteral("active"), true } };
    l.expenses.append(expense);
    l.movements.append(movement(
        l.nextId++, QStringLiteral("EXPENSE_OUT"), account, amount, now, note, QStringLiteral("MANUAL"), id));
    return expense;
}

QJsonObject FinanceBook::addCount(const QString& tenant, const QString& account, double counted,
    const QJsonValue& note, bool applyAdjustment)
{
    Ledger& l = of(tenant);
    // Read before any adjustment is appended, as the count must show the balance it was compared
    // with.
    const double system = balanceOf(tenant, account);
    const double difference = r3(counted - system);
    const qint64 id = l.nextId++;
    const QDateTime now = QDateTime::currentDateTime();
    const QJsonObject count { { QStringLiteral("id"), id }, { QStringLiteral("companyId"), kCompany },
        { QStringLiteral("accountType"), account }, { QStringLiteral("countedAmount"), r3(counted) },
        { QStringLiteral("systemAmount"), system }, { QStringLiteral("differenceAmount"), difference },
        { QStringLiteral("countDate"), wall(now) }, { QStringLiteral("note"), note },
        { QStringLiteral("active"), true } };
    l.counts.append(count);
    // With 100 in the system and 90 counted the difference is -10: an OUT of 10 is recorded and
    // balanceOf then gives 90. An exact count adds no movement. The size is made positive because
    // the type carries the sign.
    if (applyAdjustment && difference != 0)
        l.movements.append(movement(l.nextId++,
            difference > 0 ? QStringLiteral("CASH_ADJUSTMENT_IN") : QStringLiteral("CASH_ADJUSTMENT_OUT"),
            account, std::abs(difference), now, QStringLiteral("Ajustement du comptage"),
            QStringLiteral("MANUAL"), id));
    return count;
}

namespace {

// Points into the list itself, so the pointer holds only until the list changes; null when no
// partner has that id.
QJsonObject* partnerIn(QList<QJsonObject>& partners, qint64 partnerId)
{
    return recordWithId(partners, partnerId);
}

} // namespace

// Stores the share as given and leaves those of the other partners alone, so the caller has to
// keep the total in mind. Earlier distributions keep their lines; the new partner takes part from
// the next one on.
QJsonObject FinanceBook::addPartner(const QString& tenant, const QString& fullName, const QJsonValue& phone,
    const QJsonValue& email, double share, const QJsonValue& notes)
{
    Ledger& l = of(tenant);
    const QJsonObject partner { { QStringLiteral("id"), l.nextId++ },
        { QStringLiteral("companyId"), kCompany }, { QStringLiteral("fullName"), fullName },
        { QStringLiteral("phone"), phone }, { QStringLiteral("email"), email },
        { QStringLiteral("profitSharePercent"), share }, { QStringLiteral("notes"), notes },
        { QStringLiteral("active"), true } };
    l.partners.append(partner);
    return partner;
}

bool FinanceBook::hasPartner(const QString& tenant, qint64 partnerId)
{
    return partnerIn(of(tenant).partners, partnerId) != nullptr;
}

// The partner must exist, since the name is read straight through the looked-up pointer; ask
// hasPartner first. The name is copied into the record.
QJsonObject FinanceBook::addContribution(const QString& tenant, qint64 partnerId, double amount,
    const QString& type, const QString& account, const QJsonValue& note)
{
    Ledger& l = of(tenant);
    const qint64 id = l.nextId++;
    const QDateTime now = QDateTime::currentDateTime();
    const QJsonObject contribution { { QStringLiteral("id"), id }, { QStringLiteral("companyId"), kCompany },
        { QStringLiteral("partnerId"), partnerId },
        { QStringLiteral("partnerName"),
            partnerIn(l.partners, partnerId)->value(QStringLiteral("fullName")) },
        { QStringLiteral("amount"), r3(amount) }, { QStringLiteral("contributionDate"), wall(now) },
        { QStringLiteral("contributionType"), type }, { QStringLiteral("note"), note },
        { QStringLiteral("active"), true } };
    l.contributions.append(contribution);
    l.movements.append(movement(l.nextId++, QStringLiteral("PARTNER_CONTRIBUTION_IN"), account, amount, now,
        note, QStringLiteral("PARTNER_CONTRIBUTION"), id));
    return contribution;
}

// Splits the amount by the shares of this moment and keeps them in the lines, so a later change of
// shares does not alter it. No account movement is made: the cash falls when pay is called.
// Without partners the lines are empty.
QJsonObject FinanceBook::addDistribution(const QString& tenant, double amount, const QJsonValue& note)
{
    Ledger& l = of(tenant);
    const qint64 id = l.nextId++;
    QJsonArray lines;
    for (const QJsonObject& partner : l.partners) {
        const double share = partner.value(QStringLiteral("profitSharePercent")).toDouble();
        // Line ids come from the ledger's counter too, so they follow the distribution's own id
        // and are not used again by other records.
        lines.append(QJsonObject { { QStringLiteral("id"), l.nextId++ },
            { QStringLiteral("partnerId"), partner.value(QStringLiteral("id")) },
            { QStringLiteral("partnerName"), partner.value(QStringLiteral("fullName")) },
            { QStringLiteral("sharePercent"), share },
            { QStringLiteral("amount"), moneyPercent(amount, share) } });
    }
    const QJsonObject distribution { { QStringLiteral("id"), id }, { QStringLiteral("companyId"), kCompany },
        { QStringLiteral("distributionDate"), wall(QDateTime::currentDateTime()) },
        { QStringLiteral("amountTotal"), r3(amount) }, { QStringLiteral("note"), note },
        { QStringLiteral("validated"), true }, { QStringLiteral("active"), true },
        { QStringLiteral("lines"), lines } };
    l.distributions.append(distribution);
    return distribution;
}

// Records the partner's side alone; a caller that moves money must append the account movement
// itself, as pay does. The partner must exist here too. The returned copy carries the new id for
// such a reference.
QJsonObject FinanceBook::fundMovement(Ledger& l, qint64 partnerId, const QString& type, double amount,
    const QJsonValue& note, const QString& referenceType, const QJsonValue& referenceId)
{
    const QJsonObject m { { QStringLiteral("id"), l.nextId++ }, { QStringLiteral("companyId"), kCompany },
        { QStringLiteral("partnerId"), partnerId },
        { QStringLiteral("partnerName"),
            partnerIn(l.partners, partnerId)->value(QStringLiteral("fullName")) },
        { QStringLiteral("movementType"), type }, { QStringLiteral("amount"), r3(amount) },
        { QStringLiteral("movementDate"), wall(QDateTime::currentDateTime()) },
        { QStringLiteral("note"), note }, { QStringLiteral("referenceType"), referenceType },
        { QStringLiteral("referenceId"), referenceId }, { QStringLiteral("active"), true } };
    l.fundMovements.append(m);
    return m;
}

QJsonObject FinanceBook::reinvest(
    const QString& tenant, qint64 partnerId, double amount, const QJsonValue& note)
{
    Ledger& l = of(tenant);
    const qint64 id = l.nextId++;
    const QJsonObject contribution { { QStringLiteral("id"), id }, { QStringLiteral("companyId"), kCompany },
        { QStringLiteral("partnerId"), partnerId },
        { QStringLiteral("partnerName"),
            partnerIn(l.partners, partnerId)->value(QStringLiteral("fullName")) },
        { QStringLiteral("amount"), r3(amount) },
        { QStringLiteral("contributionDate"), wall(QDateTime::currentDateTime()) },
        { QStringLiteral("contributionType"), QStringLiteral("ADDITIONAL") },
        { QStringLiteral("note"), note }, { QStringLiteral("active"), true } };
    l.contributions.append(contribution);
    // Uses up the partner's available profit by the amount that became a contribution. Without it
    // the same profit could be withdrawn again and would count twice in the balance.
    fundMovement(l, partnerId, QStringLiteral("PROFIT_REINVESTED"), amount, note,
        QStringLiteral("PARTNER_CONTRIBUTION"), id);
    return contribution;
}

QJsonObject FinanceBook::pay(
    const QString& tenant, qint64 partnerId, double amount, const QString& account, const QJsonValue& note)
{
    Ledger& l = of(tenant);
    // Recorded first, because the account movement below needs its id as reference. The withdrawal
    // itself refers to no distribution, so its type is NONE and its reference id null.
    const QJsonObject withdrawal
        = fundMovement(l, partnerId, QStringLiteral("WITHDRAWAL"), amount, note, QStringLiteral("NONE"), {});
    l.movements.append(movement(l.nextId++, QStringLiteral("PROFIT_PAYMENT_OUT"), account, amount,
        QDateTime::currentDateTime(), note, QStringLiteral("PARTNER_FUND_MOVEMENT"),
        withdrawal.value(QStringLiteral("id"))));
    return withdrawal;
}

} // namespace zantiro::standin
