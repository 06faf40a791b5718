/*
 * Lays a stock exit out as the text lines of a receipt. stockExitTicketLines takes the width from
 * the configuration, then builds the heading, the optional reason and destination, the article
 * lines and the total, using the small helpers to cut and align text. It changes nothing and takes
 * the current time as an argument, so equal input gives equal lines.
 */
#include "features/stock/stock_exit/domain/stock_exit_ticket.h"

#include "features/pos/public/ticket_printer.h"

#include <algorithm>

namespace zantiro {

TicketConfig defaultStockExitTicketConfig()
{
    return TicketConfig { .shopName = QStringLiteral("Zantiro"),
        .shopAddress = QString(),
        .shopPhone = QString(),
        .taxId = QString(),
        .footer = QStringLiteral("Merci"),
        .is80mm = true,
        .charsPerLineOverride = 42 };
}

int stockExitTicketWidth(const TicketConfig& config)
{
    // An override of 0 or less is ignored and the paper size decides.
    if (config.charsPerLineOverride && *config.charsPerLineOverride > 0)
        return *config.charsPerLineOverride;
    return config.is80mm ? 42 : 32;
}

namespace {

QString clip(const QString& text, int n)
{
    if (text.size() <= n)
        return text;
    // The dots count towards n: "abcdefgh" cut to 6 becomes "abc...". With n of 3 or less there is
    // no room for them, and the max keeps a negative n from reaching left(), which would return
    // the whole text.
    if (n > 3)
        return text.left(n - 3) + QStringLiteral("...");
    return text.left(std::max(n, 0));
}

QString kvLine(const QString& left, const QString& right, int width)
{
    // Pushes right to the far edge: 9 and 6 characters in a width of 42 leave 27 spaces between
    // them.
    const qsizetype gap = width - left.size() - right.size();
    if (gap > 1)
        return left + QString(gap, QLatin1Char(' ')) + right;
    return clip(left, width);
}

QString amount(double value) { return TicketPrinter::moneyShort(value); }

QString lineLabel(const StockExitLine& line)
{
    const QString name = line.product ? line.product->name.trimmed() : QString();
    const QString reference = line.product ? line.product->reference.trimmed() : QString();
    if (!reference.isEmpty())
        return QStringLiteral("[") + reference + QStringLiteral("] ") + name;
    if (!name.isEmpty())
        return name;
    return QStringLiteral("Article ") + QString::number(line.productId);
}

double unitPrice(const StockExitLine& line)
{
    // Without a unit cost the price is worked back from the total: 30 for a quantity of 4 gives
    // 7.5. A quantity of 0 gives 0 instead of a division by zero.
    if (line.unitCostTtc > 0)
        return line.unitCostTtc;
    if (line.quantity != 0)
        return line.lineTotalTtc / line.quantity;
    return 0;
}

QDateTime safeParseDate(const QString& text, const QDateTime& now)
{
    // The form with milliseconds, which midnightOf writes, is tried first.
    QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!date.isValid())
        date = QDateTime::fromString(text, Qt::ISODate);
    return date.isValid() ? date : now;
}

} // namespace

QStringList stockExitTicketLines(const StockExit& exit, const TicketConfig& config, const QDateTime& now)
{
    const int width = stockExitTicketWidth(config);
    // The rule stops at 42 dashes even when an override makes the ticket wider.
    const QString rule(std::min(width, 42), QLatin1Char('-'));
    QString number = QStringLiteral("-");
    if (exit.numberBS)
        number = *exit.numberBS;
    else if (exit.id)
        number = QString::number(*exit.id);

    QStringList lines { QStringLiteral("BON DE SORTIE"), QString(), config.shopName, QString(),
        QStringLiteral("N° : ") + number,
        QStringLiteral("Date : ")
            + safeParseDate(exit.orderDate, now).toString(QStringLiteral("dd/MM/yyyy HH:mm")),
        QStringLiteral("Depot : ") + exit.warehouseLabel() };
    const QString reason = exit.reason.value_or(QString()).trimmed();
    if (!reason.isEmpty())
        lines.append(QStringLiteral("Motif : ") + clip(reason, width));
    const QString destination = exit.destination.value_or(QString()).trimmed();
    if (!destination.isEmpty())
        lines.append(QStringLiteral("Dest. : ") + clip(destination, width));
    lines << QString() << QStringLiteral("LIGNES") << rule;
    // An article takes three rows: its label, its quantity and price with the total at the right,
    // and a blank one.
    for (const StockExitLine& line : exit.orderDetails) {
        lines.append(clip(lineLabel(line), width));
        lines.append(kvLine(amount(line.quantity) + QStringLiteral(" x ") + amount(unitPrice(line)),
            amount(line.lineTotalTtc), width));
        lines.append(QString());
    }
    // Prints the amount the exit carries; the lines are not summed again here.
    lines << rule << kvLine(QStringLiteral("TOTAL TTC"), amount(exit.totalAmount), width) << QString()
          << config.footer.value_or(QStringLiteral("Merci"));
    return lines;
}

} // namespace zantiro
