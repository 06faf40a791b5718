#pragma once

#include "features/analytics/public/analytics_stock_models.h"
#include "features/app_context/public/app_menu_item.h"
#include "features/dashboard/public/app_notification.h"
#include "features/debts/public/debt.h"
#include "features/selling/public/sale.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTime>

namespace zantiro {

// The stock part of the home page: this month's counters and the lowest stocks.
struct CockpitStock {
    StockSummary summary;
    QList<LowStockRow> lowStock; // at most kCockpitRows, lowest quantity first
};

// Each home list shows this many rows at most.
constexpr int kCockpitRows = 6;
// The urgent reminders shown one by one before the "+ N" line.
constexpr int kCockpitReminderTiles = 5;

namespace CockpitRules {

// Every non-empty page key of the menu, at any depth.
QSet<QString> menuPageKeys(const QList<AppMenuItem>& menu);

// "Bonjour" before noon, "Bonsoir" from 18:00, "Bon après-midi" between.
QString greetingAt(const QTime& time);

// Tiles per row of the shortcut grid for its width, and each tile's width (10 apart).
int shortcutsPerRow(int width);
int shortcutTileWidth(int width);

// The debts still owed whose due day is before today's, oldest first, at most kCockpitRows.
QList<Debt> overdueDebts(QList<Debt> debts, const QDateTime& now);
// Whole days from the due date to today at 00:00.
int daysLate(const QDateTime& dueDate, const QDateTime& now);

// The sales that are not cancelled, in the server's order, at most kCockpitRows.
QList<SalePtr> recentTickets(const QList<SalePtr>& sales);
// The document number, else the code, else "#" and the id ("#" alone without one).
QString ticketNumber(const Sale& sale);
// The client's company, else its names, else the seller, else "Client comptoir".
QString ticketClient(const Sale& sale);

// The urgent reminders in list order, and the line for those beyond the tiles ("" when none).
QList<AppNotification> urgentReminders(const QList<AppNotification>& reminders);
QString moreRemindersLine(int urgentCount);
// Late, overdue or rejected: drawn red rather than amber.
bool isLateReminder(const AppNotification& reminder);

} // namespace CockpitRules

} // namespace zantiro
