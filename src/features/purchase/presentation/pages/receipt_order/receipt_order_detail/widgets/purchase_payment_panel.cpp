/*
 * Turns a total and a list of payments into a status chip, three amount chips and one row of chips
 * per payment. The static helpers compute the figures and the texts, and the constructor builds
 * each label from them once. Nothing is refreshed afterwards, so a changed total or payment list
 * needs a new panel. The accessors report what was drawn: amountTexts reads the labels, and rows
 * returns the same lists the chips were made from.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/purchase_payment_panel.h"

#include "common/dates/day_text.h"
#include "common/money/fixed_decimals.h"
#include "common/money/receipt_math.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QBoxLayout>
#include <QLabel>

namespace zantiro {

namespace {

// Slack for comparing amounts held as doubles; the settled test and the colour of the remaining
// amount share it.
constexpr double kTolerance = 0.001;

// Knows the same codes as typeLabel, in upper or lower case; a new payment type needs an entry in
// both. Any other type gets the wallet icon.
QString typeIcon(const QString& type)
{
    const QString upper = type.toUpper();
    if (upper == u"CASH")
        return QStringLiteral("payments");
    if (upper == u"CHECK")
        return QStringLiteral("receipt_long");
    if (upper == u"TRAITE")
        return QStringLiteral("request_quote");
    if (upper == u"BANK_TRANSFER")
        return QStringLiteral("account_balance");
    if (upper == u"CREDIT_CARD")
        return QStringLiteral("credit_card");
    return QStringLiteral("account_balance_wallet");
}

// A bold one is the theme's badge, another its chip; both in the tone.
QLabel* chip(const QString& text, Tone tone, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setRole(label, bold ? Role::badge : Role::chip);
    setTone(label, tone);
    return label;
}

// Missing, empty and blank text all become no value, so chipTexts draws no empty chip for them.
std::optional<QString> filled(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

} // namespace

PurchasePaymentPanel::Figures PurchasePaymentPanel::figures(
    double total, const QList<PurchasePaymentModel>& payments)
{
    // The amounts are added as they are and only the sum is rounded; rounding each one first could
    // give a different total.
    double sum = 0;
    for (const PurchasePaymentModel& payment : payments)
        sum += payment.amount;
    Figures f;
    f.paid = ReceiptMath::r3(sum);
    const double owed = ReceiptMath::r3(total);
    // The floor at 0 keeps an overpayment from showing a negative rest. With a total of 100,
    // payments of 60 and 39.5 leave 0.5 and are not settled; 60 and 50 give paid 110, remaining 0,
    // settled. A total of 0 is not settled, although nothing remains.
    f.remaining = ReceiptMath::r3(std::max(0.0, owed - f.paid));
    // Paying more than owed settles it too.
    f.settled = total > 0 && f.paid >= owed - kTolerance;
    return f;
}

QString PurchasePaymentPanel::typeLabel(const QString& paymentType)
{
    const QString upper = paymentType.toUpper();
    if (upper == u"CASH")
        return QStringLiteral("Espèces");
    if (upper == u"CHECK")
        return QStringLiteral("Chèque");
    if (upper == u"TRAITE")
        return QStringLiteral("Traite");
    if (upper == u"BANK_TRANSFER")
        return QStringLiteral("Virement");
    if (upper == u"CREDIT_CARD")
        return QStringLiteral("Carte");
    // An unknown type is shown as it is stored, in its own case, and an empty one as a dash.
    return paymentType.isEmpty() ? QStringLiteral("-") : paymentType;
}

QStringList PurchasePaymentPanel::chipTexts(const PurchasePaymentModel& payment)
{
    // The amount must stay second: the constructor sets the text at index 1 in bold.
    QStringList out { typeLabel(payment.paymentType), fixedDecimals(payment.amount) + QStringLiteral(" DT") };
    // Exactly "CASH": the given and change chips follow the stored type as it is.
    if (payment.paymentType == u"CASH" && payment.givenAmount)
        out.append(QStringLiteral("Reçu ") + fixedDecimals(*payment.givenAmount));
    // Change of 0 gives no chip, whereas a given amount is shown whenever it is present, even 0. A
    // CASH payment of 80 with 100 given and 20 returned yields five chips: type, amount, given,
    // change, status.
    if (payment.paymentType == u"CASH" && payment.renderedAmount.value_or(0) > 0)
        out.append(QStringLiteral("Rendu ") + fixedDecimals(*payment.renderedAmount));
    // Only the first instrument is shown; bank, number and date are each left out when absent.
    if (!payment.instruments.isEmpty()) {
        const PurchaseInstrumentModel& first = payment.instruments.first();
        if (const std::optional<QString> bank = filled(first.bank))
            out.append(*bank);
        if (const std::optional<QString> number = filled(first.numberInstrument))
            out.append(*number);
        if (first.date)
            out.append(DayText::slashed(*first.date));
    }
    // The status always closes the list; a payment stored without one reads as PENDING.
    out.append(payment.status.value_or(QStringLiteral("PENDING")));
    return out;
}

PurchasePaymentPanel::PurchasePaymentPanel(
    double total, QList<PurchasePaymentModel> payments, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("purchasePaymentPanel"));
    const AppColors& c = AppTheme::colors();
    setRole(this, Role::panel);
    setMaximumWidth(kMaxWidth);
    const Figures f = figures(total, payments);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(MaterialIcons::icon(QStringLiteral("payments"), c.primary).pixmap(20, 20));
    auto* title = new QLabel(QStringLiteral("Paiements"), this);
    setRole(title, Role::strong);
    m_status = chip(f.settled ? QStringLiteral("Soldé") : QStringLiteral("À régler"),
        f.settled ? Tone::success : Tone::warning, true, this);
    m_status->setObjectName(QStringLiteral("paymentStatusChip"));
    head->addWidget(icon);
    head->addWidget(title, 1);
    head->addWidget(m_status);
    column->addLayout(head);

    auto* amounts = new QWidget(this);
    auto* amountFlow = new FlowLayout(amounts, 6);
    amountFlow->setContentsMargins(0, 0, 0, 0);
    const QColor grey = c.subtitleText;
    m_amounts = { chip(QStringLiteral("Total: ") + fixedDecimals(ReceiptMath::r3(total)), Tone::neutral,
                      false, amounts),
        chip(QStringLiteral("Réglé: ") + fixedDecimals(f.paid), Tone::neutral, false, amounts),
        chip(QStringLiteral("Reste: ") + fixedDecimals(f.remaining),
            f.remaining > kTolerance ? Tone::danger : Tone::neutral, false, amounts) };
    // The remaining amount is found by position, so its chip has to stay last in the list above.
    m_remaining = m_amounts.last();
    m_remaining->setProperty("tone", f.remaining > kTolerance ? QStringLiteral("error") : QString());
    // The const view keeps the range loop from detaching the shared Qt list.
    for (QLabel* label : std::as_const(m_amounts))
        amountFlow->addWidget(label);
    column->addWidget(amounts);
    // Without payments the panel ends at the amounts: no divider, no rows, and rows() stays empty.
    if (payments.isEmpty())
        return;
    auto* rule = new QFrame(this);
    rule->setFixedHeight(1);
    setRole(rule, Role::divider);
    column->addWidget(rule);
    for (qsizetype i = 0; i < payments.size(); ++i) {
        const PurchasePaymentModel& payment = payments.at(i);
        auto* row = new QHBoxLayout;
        auto* index = new QLabel(QString::number(i + 1), this);
        index->setFixedSize(22, 22);
        index->setAlignment(Qt::AlignCenter);
        setRole(index, Role::iconTile);
        setTone(index, Tone::info);
        row->addWidget(index, 0, Qt::AlignTop);
        auto* chips = new QWidget(this);
        auto* flow = new FlowLayout(chips, 5);
        flow->setContentsMargins(0, 0, 0, 0);
        auto* kind = new QLabel(chips);
        kind->setPixmap(MaterialIcons::icon(typeIcon(payment.paymentType), grey).pixmap(16, 16));
        flow->addWidget(kind);
        // One list serves both the chips and m_rows, so the two cannot differ.
        const QStringList texts = chipTexts(payment);
        for (qsizetype k = 0; k < texts.size(); ++k)
            flow->addWidget(chip(texts.at(k), Tone::neutral, k == 1, chips)); // the amount in bold
        row->addWidget(chips, 1);
        column->addLayout(row);
        m_rows.append(texts);
        column->addSpacing(5);
    }
}

QStringList PurchasePaymentPanel::amountTexts() const
{
    // Reads the labels in the order they were built: total, paid, remaining.
    QStringList out;
    for (const QLabel* label : m_amounts)
        out.append(label->text());
    return out;
}

} // namespace zantiro
