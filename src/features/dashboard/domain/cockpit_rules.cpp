/*
 * Holds the home page's decisions as free functions without stored state: which rows to show, in
 * what order and with what words. The current time and the widths come in as arguments, so the
 * same input gives the same result. Lists are filtered first and cut to their limit afterwards, so
 * dropped entries never use up a row.
 */
#include "features/dashboard/domain/cockpit_rules.h"
#include "core/util/joined_fields.h"

#include <QStringList>

#include <algorithm>

namespace zantiro::CockpitRules {

namespace {

// Children are visited even when their parent has no key, and a key used twice is kept once
// because the result is a set.
void collectKeys(const QList<AppMenuItem>& items, QSet<QString>& keys)
{
    for (const AppMenuItem& item : items) {
        if (item.pageKey && !item.pageKey->isEmpty())
            keys.insert(*item.pageKey);
        collectKeys(item.children, keys);
    }
}

QDateTime startOfDay(const QDateTime& now) { return QDateTime(now.date(), QTime(0, 0)); }

} // namespace

QSet<QString> menuPageKeys(const QList<AppMenuItem>& menu)
{
    QSet<QString> keys;
    collectKeys(menu, keys);
    return keys;
}

QString greetingAt(const QTime& time)
{
    // An invalid time has hour -1 and therefore gets the morning greeting.
    if (time.hour() < 12)
        return QStringLiteral("Bonjour");
    if (time.hour() >= 18)
        return QStringLiteral("Bonsoir");
    return QStringLiteral("Bon après-midi");
}

int shortcutsPerRow(int width)
{
    if (width >= 900)
        return 6;
    return width >= 600 ? 4 : 3;
}

int shortcutTileWidth(int width)
{
    const int perRow = shortcutsPerRow(width);
    // The gaps are taken off before dividing: a width of 650 has 4 tiles and 3 gaps, so (650 - 30)
    // / 4 = 155. Below 20 the 3-tile row has no room left, and max() keeps the result at 0.
    return std::max(0, (width - (perRow - 1) * 10) / perRow);
}

QList<Debt> overdueDebts(QList<Debt> debts, const QDateTime& now)
{
    const QDateTime today = startOfDay(now);
    debts.removeIf([&today](const Debt& debt) {
        // An amount that could not be read counts as still owed. A debt due at any time today is
        // not before midnight and is left out. Dropping missing dates here is what allows the sort
        // below to dereference dueDate.
        return !(debt.remainingAmount > 0 || debt.remainingUnreadable) || !debt.dueDate
            || !debt.dueDate->isValid() || !(*debt.dueDate < today);
    });
    // Sorting comes before the cut so that the oldest debts are the ones kept; equal dates stay in
    // their incoming order.
    std::stable_sort(
        debts.begin(), debts.end(), [](const Debt& a, const Debt& b) { return *a.dueDate < *b.dueDate; });
    if (debts.size() > kCockpitRows)
        debts.resize(kCockpitRows);
    return debts;
}

int daysLate(const QDateTime& dueDate, const QDateTime& now)
{
    // The division drops a started day: 30 hours between the due time and today's midnight count
    // as 1.
    return int(dueDate.msecsTo(startOfDay(now)) / (24LL * 3600 * 1000));
}

QList<SalePtr> recentTickets(const QList<SalePtr>& sales)
{
    QList<SalePtr> kept;
    for (const SalePtr& sale : sales) {
        if (sale && sale->canceled != true && kept.size() < kCockpitRows)
            kept.append(sale);
    }
    return kept;
}

QString ticketNumber(const Sale& sale)
{
    if (sale.documentNumber && !sale.documentNumber->isEmpty())
        return *sale.documentNumber;
    if (sale.code)
        return *sale.code;
    return sale.id ? QStringLiteral("#") + QString::number(*sale.id) : QStringLiteral("#");
}

QString ticketClient(const Sale& sale)
{
    if (sale.client) {
        const QString company = shownField(sale.client->companyName.value_or(QString()));
        if (!company.isEmpty())
            return company;
        const QString names = joinedFields(
            { sale.client->firstName.value_or(QString()), sale.client->lastName.value_or(QString()) });
        if (!names.isEmpty())
            return names;
    }
    const QString seller = sale.username.value_or(QString()).trimmed();
    return seller.isEmpty() ? QStringLiteral("Client comptoir") : seller;
}

QList<AppNotification> urgentReminders(const QList<AppNotification>& reminders)
{
    QList<AppNotification> urgent;
    for (const AppNotification& reminder : reminders) {
        if (reminder.isUrgent())
            urgent.append(reminder);
    }
    return urgent;
}

QString moreRemindersLine(int urgentCount)
{
    // With 7 urgent reminders and 5 tiles, 2 are hidden and the line starts "+ 2 autres rappels";
    // with 6 it starts "+ 1 autre rappel".
    const int hidden = urgentCount - kCockpitReminderTiles;
    if (hidden <= 0)
        return {};
    const QString plural = hidden > 1 ? QStringLiteral("s") : QString();
    return QStringLiteral("+ ") + QString::number(hidden) + QStringLiteral(" autre") + plural
        + QStringLiteral(" rappel") + plural + QStringLiteral(" — voir dans Finance ci-dessous");
}

bool isLateReminder(const AppNotification& reminder)
{
    // These are three of the five types isUrgent() accepts; the two due today are urgent but not
    // late.
    return reminder.type == QLatin1String("PAYMENT_LATE")
        || reminder.type == QLatin1String("PURCHASE_PAYMENT_OVERDUE")
        || reminder.type == QLatin1String("PURCHASE_PAYMENT_REJECTED");
}

} // namespace zantiro::CockpitRules
