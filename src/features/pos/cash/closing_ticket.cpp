/*
 * Lays out the cash closing ticket as plain text lines. The session's header and the preview's
 * totals come first, then one count line per payment code, the overall totals, the notes if there
 * are any, and the signature blocks. The helpers align labels and amounts with blanks, so the
 * columns line up only in a fixed-width font.
 */
#include "features/pos/cash/closing_ticket.h"

#include "common/money/money3.h"
#include "common/money/receipt_math.h"

#include <QHash>

#include <algorithm>

namespace zantiro {

namespace {

// A count line takes one label, three amounts and three single blanks: 12 + 3 * 8 + 3 = 39, which
// fits the 42 columns. Check this sum when changing a width.
constexpr int kColumns = 42;
constexpr int kLabelWidth = 12;
constexpr int kAmountWidth = 8;

QString rule() { return QString(kColumns, QLatin1Char('-')); }

// The label, blanks, and the amount at the right edge; at least one blank between them.
QString labelled(const QString& label, double amount)
{
    const QString value = money3(amount);
    // "Fonds initial" (13) with "100,000" (7) gets 42 - 13 - 7 = 22 blanks. When label and amount
    // leave no room, the one blank stays and the line grows past 42 columns.
    const qsizetype blanks = std::max<qsizetype>(kColumns - label.size() - value.size(), 1);
    return label + QString(blanks, QLatin1Char(' ')) + value;
}

// Pads but does not cut: "1 234,500" has 9 characters, keeps them all and pushes the rest of its
// line one column to the right.
QString column(double amount) { return money3(amount).rightJustified(kAmountWidth, QLatin1Char(' ')); }

QString countLine(const QString& code, double expected, double counted)
{
    // The last argument cuts a label longer than 12 characters, so "Carte bancaire" becomes "Carte
    // bancai" and the amounts keep their columns. The difference is counted minus expected, so a
    // shortfall prints as a negative amount.
    return closingPaymentLabel(code).leftJustified(kLabelWidth, QLatin1Char(' '), true) + QLatin1Char(' ')
        + column(expected) + QLatin1Char(' ') + column(counted) + QLatin1Char(' ')
        + column(counted - expected);
}

} // namespace

QString closingPaymentLabel(const QString& code)
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("CASH"), QStringLiteral("Espèces") },
        { QStringLiteral("CREDIT_CARD"), QStringLiteral("Carte bancaire") },
        { QStringLiteral("CHECK"), QStringLiteral("Chèque") },
        { QStringLiteral("TRAITE"), QStringLiteral("Traite") },
        { QStringLiteral("BANK_TRANSFER"), QStringLiteral("Virement") },
        { QStringLiteral("GIFT_CARD"), QStringLiteral("Carte cadeau") },
        { QStringLiteral("MEAL_TICKET"), QStringLiteral("Ticket resto") },
        { QStringLiteral("ON_ACCOUNT"), QStringLiteral("Crédit client") },
    };
    return labels.value(code.toUpper(), code);
}

TicketConfig fallbackClosingConfig()
{
    TicketConfig config;
    config.shopName = QStringLiteral("ZANTIRO");
    config.shopAddress = QString();
    config.shopPhone = QString();
    config.taxId = QString();
    config.footer = QStringLiteral("Merci – Clôture de caisse");
    config.is80mm = true;
    // The same width as kColumns, which the closing lines are laid out for; change the two
    // together.
    config.charsPerLineOverride = 42;
    return config;
}

QStringList closingTicketLines(const ClosingTicketInput& input)
{
    const CashPreviewResponse& p = input.preview;
    // Without a CASH entry the expected part is 0 and only the incoming credit remains.
    const double cashToFind = p.expectedByType.value(QStringLiteral("CASH"), 0.0) + p.creditInTotal;
    QStringList lines {
        QStringLiteral("        CLOTURE DE CAISSE"),
        rule(),
        QStringLiteral("Date    : ") + input.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
        QStringLiteral("Caisse  : ") + QString::number(p.cashRegisterId),
        QStringLiteral("Session : ") + QString::number(p.sessionId),
        rule(),
        QStringLiteral("RESUME ERP"),
        rule(),
        labelled(QStringLiteral("Fonds initial"), p.openingCashAmount),
        labelled(QStringLiteral("Ventes encaissées"), p.salesInTotal),
        labelled(QStringLiteral("Crédit entrant"), p.creditInTotal),
        labelled(QStringLiteral("Crédit sortant"), p.creditOutTotal),
        labelled(QStringLiteral("Retours/remb."), p.refundOutTotal),
        rule(),
        labelled(QStringLiteral("Net attendu"), p.netExpectedTotal),
        labelled(QStringLiteral("A trouver caisse"), cashToFind),
        rule(),
        QStringLiteral("COMPTAGE PAR MODE"),
        rule(),
        QStringLiteral("Mode           Attendu   Compté    Ecart"),
        rule(),
    };
    // Every code expected or counted, once, in code order (QMap keys compare by code unit).
    AmountsByType codes = p.expectedByType;
    // Adds the codes that were counted but not expected. For a code in both maps the counted
    // amount replaces the expected one, which does no harm: only the keys of this map are used,
    // and both amounts are looked up again in their own maps, with 0 where a code is missing.
    codes.insert(input.countedByType);
    double countedTotal = 0;
    for (const double amount : input.countedByType)
        countedTotal += amount;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        lines.append(countLine(
            it.key(), p.expectedByType.value(it.key(), 0.0), input.countedByType.value(it.key(), 0.0)));
    // The expected total comes from the preview and the difference from the input; only the
    // counted total is worked out here, rounded once after the sum.
    lines += {
        rule(),
        labelled(QStringLiteral("Total attendu"), p.expectedTotal),
        labelled(QStringLiteral("Total compté"), ReceiptMath::r3(countedTotal)),
        labelled(QStringLiteral("Ecart total"), input.differenceTotal),
        rule(),
    };
    // Absent notes and notes made of blanks alone both end up empty here, and the whole section is
    // then left out.
    const QString notes = input.notes.value_or(QString()).trimmed();
    if (!notes.isEmpty())
        lines += { QStringLiteral("NOTES"), notes, rule() };
    lines += {
        QStringLiteral("Signature caissier :"),
        QString(),
        QString(),
        QStringLiteral("Signature manager :"),
        QString(),
        rule(),
        QStringLiteral("Fin de journée"),
        QString(),
    };
    return lines;
}

} // namespace zantiro
