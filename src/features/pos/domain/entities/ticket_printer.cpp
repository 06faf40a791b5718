/*
 * Turns a ticket, or the ready-made lines of a closing report, into the bytes for an ESC/POS
 * receipt printer. For a ticket, build writes the header, the articles, one of two totals blocks
 * and the footer through a Receipt, which lays out each kind of line and passes it to the builder.
 * Text is reduced to plain ASCII before it is measured or written, because the conversion can
 * change its length. The bytes are complete only after the final feed and cut.
 */
#include "features/pos/public/ticket_printer.h"

#include "common/money/decimal_money.h"
#include "common/money/receipt_math.h"
#include "features/pos/domain/pos_amounts.h"
#include "features/pos/public/pos_line.h"
#include "features/printing/public/esc_pos_builder.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zantiro {

namespace {

constexpr EscPosStyle kPlain {};
constexpr EscPosStyle kCentred { .align = EscPosAlign::center };
constexpr EscPosStyle kBold { .bold = true };
constexpr EscPosStyle kRight { .align = EscPosAlign::right };
constexpr EscPosStyle kBoldRight { .align = EscPosAlign::right, .bold = true };
constexpr EscPosStyle kTitle { .align = EscPosAlign::center, .bold = true };
constexpr EscPosStyle kBigTitle { .align = EscPosAlign::center, .bold = true, .width = 2, .height = 2 };

double r3(double x) { return ReceiptMath::r3(x); }
// Tests the amount after r3, so a remainder that r3 brings to 0 prints no line; a negative amount
// counts as absent too.
bool present(double x) { return r3(x) > 0; }
using pos_amounts::floored;

QString quantityText(double quantity)
{
    // Only a whole number well inside the 64-bit range is converted (a cart's quantities are).
    if (std::trunc(quantity) == quantity && std::fabs(quantity) < 1e15)
        return QString::number(qint64(quantity));
    return QString::number(quantity, 'g', 6);
}

// The dots count towards the width: at width 28 a text of 30 characters keeps its first 25 and
// gains "...". At width 3 or less there is no room for them and the text is simply cut; a negative
// width gives an empty text.
QString cut(const QString& text, int width)
{
    if (text.size() <= width)
        return text;
    if (width > 3)
        return text.left(width - 3) + QStringLiteral("...");
    return text.left(std::max(width, 0));
}

// Drops one bracketed tag from the start of the name: "[A12] Café" becomes "CAFE". Trimming comes
// first because the pattern matches only at the very start. The product id stands in only when the
// name is absent, not when it is empty.
QString articleName(const PosLine& line)
{
    static const QRegularExpression tag(QStringLiteral("^\\[[^\\]]*\\]\\s*"));
    QString name = line.name.value_or(QStringLiteral("Article %1").arg(line.productId)).trimmed();
    name.remove(tag);
    return TicketPrinter::ascii(name).toUpper();
}

// One receipt being written: the builder and the two widths of the layout.
class Receipt {
public:
    // The article column gets 7 twelfths of the line, rounded down, to match the 7 and 5 shares of
    // the rows below: 28 characters of 48, or 18 of 32.
    Receipt(const TicketConfig& config, int charsPerLine)
        : m_builder(config.is80mm ? EscPosProfile::wide() : EscPosProfile::narrow())
        , m_cpl(charsPerLine)
        , m_articleWidth(charsPerLine * 7 / 12)
    {
    }

    EscPosBuilder& builder() { return m_builder; }

    void line(const QString& text, const EscPosStyle& style)
    {
        m_builder.text(TicketPrinter::ascii(text), style);
    }
    void title(const QString& text, bool big) { line(text, big ? kBigTitle : kTitle); }
    void section(const QString& text)
    {
        m_builder.rule(QLatin1Char('-'));
        title(text, false);
        m_builder.rule(QLatin1Char('-'));
    }
    // Fills the gap with spaces so that the value ends at the right edge: "TOTAL TTC" and "12,500"
    // on 48 characters get 48 - 9 - 6 = 33 spaces. At least one space is kept, so a pair that is
    // too long runs over the width instead of merging.
    void keyValue(const QString& label, const QString& value, bool bold = false)
    {
        const QString l = TicketPrinter::ascii(label);
        const QString v = TicketPrinter::ascii(value);
        const qsizetype spaces = std::max<qsizetype>(m_cpl - l.size() - v.size(), 1);
        m_builder.text(l + QString(spaces, QLatin1Char(' ')) + v, bold ? kBold : kPlain);
    }
    void amountRow(const QString& label, double amount, bool bold)
    {
        m_builder.row({ { TicketPrinter::ascii(label), 7, bold ? kBold : kPlain },
            { TicketPrinter::ascii(TicketPrinter::moneyShort(amount)), 5, bold ? kBoldRight : kRight } });
    }
    // Uses two rows, the name alone and then quantity, unit price and line total. Name and detail
    // are cut to the article column. The line total carries its own sign, so a return shows a
    // negative amount.
    void article(const PosLine& item)
    {
        const QString name = cut(articleName(item), m_articleWidth);
        const QString detail = cut(TicketPrinter::ascii(quantityText(item.quantity) + QStringLiteral(" x ")
                                       + TicketPrinter::moneyShort(item.unitPrice)),
            m_articleWidth);
        m_builder.row({ { name, 7, kBold }, { QString(), 5, kPlain } });
        m_builder.row({ { detail, 7, kPlain }, { TicketPrinter::moneyShort(item.total()), 5, kRight } });
        m_builder.blank();
    }

private:
    EscPosBuilder m_builder;
    int m_cpl;
    int m_articleWidth;
};

// Without a paid amount the total counts as paid exactly and the change is 0. A given change
// amount is printed as it comes; otherwise 20 paid on 12.5 gives 7.5, and paying less than the
// total gives 0, not a negative change.
void shortTotals(Receipt& receipt, double total, const TicketBuildOptions& options)
{
    const double paid = r3(options.paidAmount.value_or(total));
    const double change = r3(options.changeAmount ? *options.changeAmount : floored(r3(paid - total)));
    receipt.amountRow(QStringLiteral("TOTAL"), total, true);
    receipt.amountRow(QStringLiteral("Paye"), paid, false);
    receipt.amountRow(QStringLiteral("Rendu"), change, false);
}

// Cash covers only what the other means leave open. With a total of 50, card 20, meal tickets 10
// (net 9) and cash 30, the non-cash part is 29, cash due 21, cash applied 21, change 9 and
// collected 50.
void detailedTotals(Receipt& receipt, double total, const PaymentModels& payments, bool isRePrinter)
{
    const double cash = r3(payments.cashGiven);
    const double card = r3(payments.cardAmount);
    const double cheque = r3(payments.chequeAmount);
    const double gift = r3(payments.giftCardAmount);
    const double credit = r3(payments.onAccountAmount);
    // A first print has the meal tickets' face value, a reprint the net amount the sale kept.
    const double meal = r3(payments.mealTicketGross);
    // Both figures are needed for print, so the missing one is derived with the factor 0.9: a
    // first print goes from gross 10 to net 9, a reprint from net 9 back to gross 10.
    const double gross = isRePrinter ? moneyDivided(meal, 0.9) : meal;
    const double net = isRePrinter ? meal : moneyTimes(gross, 0.9);

    // Credit lowers the cash due, but it is left out of the collected sum below, as no money has
    // come in for it.
    const double nonCash = r3(card + cheque + gift + net + credit);
    // Held at 0 when the other means exceed the total, and for a refund; cash given then comes
    // back whole as change.
    const double cashDue = r3(floored(total - nonCash));
    const double cashApplied = r3(std::min(cash, cashDue));
    const double cashChange = r3(floored(cash - cashApplied));
    // A refund (total below 0) hands money back: nothing paid is in excess of it.
    const double surplus = total < 0 ? 0.0 : r3(floored(nonCash - total));
    const double collected = r3(cashApplied + card + cheque + gift + net);

    receipt.section(QStringLiteral("TOTALS"));
    receipt.keyValue(QStringLiteral("TOTAL TTC"), TicketPrinter::moneyShort(total), true);
    receipt.keyValue(QStringLiteral("PAYE"), TicketPrinter::moneyShort(collected));
    // Only cash is handed back: a surplus paid by card or cheque stays on its own line.
    receipt.keyValue(QStringLiteral("RENDU"), TicketPrinter::moneyShort(cashChange), true);
    if (present(surplus)) {
        receipt.builder().rule(QLatin1Char('-'));
        receipt.line(QStringLiteral("!! SURPLUS NON-CASH: ") + TicketPrinter::moneyShort(surplus), kBigTitle);
        receipt.builder().rule(QLatin1Char('-'));
    }
    receipt.section(QStringLiteral("PAIEMENTS"));
    if (present(cash) || present(cashChange)) {
        receipt.keyValue(QStringLiteral("Especes (donne)"), TicketPrinter::moneyShort(cash));
        receipt.keyValue(QStringLiteral("Especes (impute)"), TicketPrinter::moneyShort(cashApplied));
        if (present(cashChange))
            receipt.keyValue(QStringLiteral("Rendu cash"), TicketPrinter::moneyShort(cashChange), true);
    }
    if (present(card))
        receipt.keyValue(QStringLiteral("Carte"), TicketPrinter::moneyShort(card));
    if (present(cheque))
        receipt.keyValue(QStringLiteral("Cheque"), TicketPrinter::moneyShort(cheque));
    if (present(gift))
        receipt.keyValue(QStringLiteral("Carte cadeau"), TicketPrinter::moneyShort(gift));
    if (present(gross)) {
        receipt.keyValue(QStringLiteral("Carte resto (brut)"), TicketPrinter::moneyShort(gross));
        receipt.keyValue(QStringLiteral("Carte resto (net -10%)"), TicketPrinter::moneyShort(net), true);
    }
    if (present(credit))
        receipt.keyValue(QStringLiteral("Credit"), TicketPrinter::moneyShort(credit));
    receipt.builder().rule(QLatin1Char('-'));
    receipt.keyValue(QStringLiteral("Encaisse (net)"), TicketPrinter::moneyShort(collected), true);
}

} // namespace

TicketPrinter::TicketPrinter(TicketConfig config)
    : m_config(std::move(config))
{
}

// An override counts only within the limits, both ends included, for the configured paper. One
// outside them is ignored, not moved to the nearest limit, and the profile's own width applies.
int TicketPrinter::charsPerLine() const
{
    const int widest = m_config.is80mm ? kMaxCharsPerLine80mm : kMaxCharsPerLine58mm;
    if (m_config.charsPerLineOverride && *m_config.charsPerLineOverride >= kMinCharsPerLine
        && *m_config.charsPerLineOverride <= widest)
        return *m_config.charsPerLineOverride;
    return m_config.is80mm ? EscPosProfile::wide().charsPerLine : EscPosProfile::narrow().charsPerLine;
}

// Replaces the listed accented letters, no-break spaces and the euro sign, and drops what is left
// outside 0x20 to 0x7E. A line break inside a name is dropped as well, so it cannot split a
// printed line. The result can be longer than the input, as the euro sign becomes three letters.
QString TicketPrinter::ascii(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x00A0:
        case 0x202F:
            out += QLatin1Char(' ');
            continue;
        case 0x20AC:
            out += QLatin1String("EUR");
            continue;
        case u'É':
        case u'È':
        case u'Ê':
            out += QLatin1Char('E');
            continue;
        case u'À':
            out += QLatin1Char('A');
            continue;
        case u'Ù':
            out += QLatin1Char('U');
            continue;
        case u'Ô':
            out += QLatin1Char('O');
            continue;
        case u'Î':
        case u'Ï':
            out += QLatin1Char('I');
            continue;
        case u'Ç':
            out += QLatin1Char('C');
            continue;
        case u'é':
        case u'è':
        case u'ê':
            out += QLatin1Char('e');
            continue;
        case u'à':
            out += QLatin1Char('a');
            continue;
        case u'ù':
            out += QLatin1Char('u');
            continue;
        case u'ô':
            out += QLatin1Char('o');
            continue;
        case u'î':
        case u'ï':
            out += QLatin1Char('i');
            continue;
        case u'ç':
            out += QLatin1Char('c');
            continue;
        default:
            if (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
                out += c;
        }
    }
    return out;
}

// Writes three decimals with a comma and no currency, so 12.5 becomes "12,500".
QString TicketPrinter::moneyShort(double amount)
{
    const double rounded = r3(amount);
    // Negative zero compares equal to 0 and is replaced here, since it would otherwise print as
    // "-0,000".
    QString text = QString::number(rounded == 0 ? 0.0 : rounded, 'f', 3);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QByteArray TicketPrinter::build(const PosTicket& ticket, const TicketBuildOptions& options) const
{
    Receipt receipt(m_config, charsPerLine());
    EscPosBuilder& builder = receipt.builder();
    builder.reset();

    receipt.title(m_config.shopName, true);
    // An absent or blank setting prints nothing, not even its prefix.
    const auto headerLine = [&](const std::optional<QString>& value, const QString& prefix) {
        const QString trimmed = value.value_or(QString()).trimmed();
        if (!trimmed.isEmpty())
            receipt.line(prefix + trimmed, kCentred);
    };
    headerLine(m_config.shopAddress, QString());
    headerLine(m_config.shopPhone, QStringLiteral("Tel: "));
    headerLine(m_config.taxId, QStringLiteral("TVA: "));
    builder.rule(QLatin1Char('-'));

    receipt.title(QStringLiteral("TICKET #") + ticket.documentNumber.value_or(QString()), false);
    receipt.line(
        QStringLiteral("Date: ") + ticket.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")), kCentred);
    // A client name in the options wins over the ticket's as soon as it is set, even when blank; a
    // blank result prints as "Client Comptoir".
    const QString client
        = (options.clientName ? options.clientName : ticket.clientName).value_or(QString()).trimmed();
    receipt.line(QStringLiteral("Client: ") + (client.isEmpty() ? QStringLiteral("Client Comptoir") : client),
        kCentred);
    builder.rule(QLatin1Char('-'));
    receipt.line(QStringLiteral("ARTICLE"), kBold);
    builder.rule(QLatin1Char('.'));

    for (const PosLine& item : ticket.cartItems)
        receipt.article(item);

    builder.rule(QLatin1Char('.'));
    const double total = r3(ticket.total());
    // The payment breakdown decides the layout. With it, the paid and change amounts in the
    // options are not used; without it, the reprint flag has no effect.
    if (options.payments)
        detailedTotals(receipt, total, *options.payments, options.isRePrinter);
    else
        shortTotals(receipt, total, options);

    builder.rule(QLatin1Char('-'));
    // The default text stands in only for an absent footer; an empty one stays empty.
    receipt.line(m_config.footer.value_or(QStringLiteral("Merci de votre visite")), kCentred);
    builder.feed();
    builder.cutPartial();
    return builder.bytes();
}

// The lines are printed in their given order and are not cut to a width here. The first one that
// is not blank becomes the big title; blank lines before it are printed but do not use up the
// title.
QByteArray TicketPrinter::buildClosing(const QStringList& lines) const
{
    EscPosBuilder builder(m_config.is80mm ? EscPosProfile::wide() : EscPosProfile::narrow());
    builder.reset();
    bool titled = false;
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty()) {
            builder.text(QString(), kPlain);
        } else {
            builder.text(ascii(line), titled ? kPlain : kBigTitle);
            titled = true;
        }
    }
    builder.feed();
    builder.cutPartial();
    return builder.bytes();
}

} // namespace zantiro
