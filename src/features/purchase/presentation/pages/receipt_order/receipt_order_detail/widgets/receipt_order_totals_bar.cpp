/*
 * Shows an order's totals as a row of pills beside or above its action buttons, in a wide or a
 * narrow arrangement. setTotals stores the figures, then fillPills makes the pills anew and
 * applyButtons sets texts and states. Crossing the desktop limit runs arrange, which builds a new
 * body, moves the same buttons into it and repeats those two steps from the stored totals. The
 * buttons' clicks leave as signals, except the one for historical payments, which opens a sheet
 * here.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_totals_bar.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/bottom_sheet.h"
#include "core/async/fire_and_forget.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/receipt_order_detail_styles.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/purchase_payment_panel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>

namespace zantiro {

namespace {

// The remainder up to which an order counts as settled: 0.001 left is paid, 0.002 isn't.
constexpr double kPaidTolerance = 0.001;

QString dt(double amount) { return fixedDecimals(amount) + QStringLiteral(" DT"); }

QPushButton* totalsActionButton(const QIcon& icon, const QString& name, bool outlined, QWidget* parent)
{
    // No text yet: applyButtons writes it, as it depends on the width and the totals.
    auto* button = new QPushButton(icon, QString(), parent);
    button->setObjectName(name);
    if (outlined)
        button->setProperty("variant", QStringLiteral("outlined"));
    return button;
}

} // namespace

// With nothing to pay an order isn't called paid, even though nothing remains. A negative
// remainder, from paying too much, counts as paid.
bool ReceiptOrderTotals::isPaid() const { return netToPay > 0 && remainingAmount <= kPaidTolerance; }

ReceiptOrderTotalsBar::ReceiptOrderTotalsBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("receiptOrderTotalsBar"));
    setRole(this, Role::footerBar);
    const AppColors& c = AppTheme::colors();
    m_payment = totalsActionButton(MaterialIcons::icon(QStringLiteral("payments"), c.primary),
        QStringLiteral("totalsPaymentButton"), true, this);
    m_save = totalsActionButton(
        AppIcons::icon(AppIcon::save, c.primary), QStringLiteral("totalsSaveButton"), true, this);
    m_validate = totalsActionButton(MaterialIcons::icon(QStringLiteral("check_circle_outline"), c.onPrimary),
        QStringLiteral("totalsValidateButton"), false, this);
    m_legacy = new QPushButton(MaterialIcons::icon(QStringLiteral("history"), c.primary),
        QStringLiteral("Paiements historiques"), this);
    m_legacy->setObjectName(QStringLiteral("totalsLegacyButton"));
    m_legacy->setProperty("variant", QStringLiteral("text"));
    m_draftRow = new QWidget(this);
    auto* draft = new QHBoxLayout(m_draftRow);
    draft->setContentsMargins(0, 0, 0, 0);
    draft->setSpacing(4);
    auto* draftIcon = new QLabel(m_draftRow);
    draftIcon->setPixmap(
        MaterialIcons::icon(QStringLiteral("check_circle_outline"), c.mutedText).pixmap(14, 14));
    m_draft = new QLabel(m_draftRow);
    m_draft->setObjectName(QStringLiteral("totalsDraftLabel"));
    setRole(m_draft, Role::caption);
    draft->addWidget(draftIcon);
    draft->addWidget(m_draft);
    connect(m_payment, &QPushButton::clicked, this, &ReceiptOrderTotalsBar::addPaymentRequested);
    connect(m_save, &QPushButton::clicked, this, &ReceiptOrderTotalsBar::saveDraftRequested);
    connect(m_validate, &QPushButton::clicked, this, &ReceiptOrderTotalsBar::validateRequested);
    connect(m_legacy, &QPushButton::clicked, this, &ReceiptOrderTotalsBar::openLegacyPayments);
    // The layout and all the buttons have to exist before arrange, which fills the one with the
    // others.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    arrange(ReceiptOrderDetailStyles::isDesktop(this));
}

void ReceiptOrderTotalsBar::setTotals(const ReceiptOrderTotals& totals)
{
    m_totals = totals;
    fillPills();
    applyButtons();
}

// A resize within the same arrangement leaves the body alone; the flow layouts wrap the pills by
// themselves.
void ReceiptOrderTotalsBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const bool wide = ReceiptOrderDetailStyles::isDesktop(this);
    if (wide != m_wide)
        arrange(wide);
}

// Moves the kept widgets out, deletes the old body and builds the new one. m_wide is set first
// because applyButtons, called at the end, picks its texts by it.
void ReceiptOrderTotalsBar::arrange(bool wide)
{
    m_wide = wide;
    // The buttons stay (and keep the focus); only their places change.
    for (QWidget* kept : { static_cast<QWidget*>(m_payment), static_cast<QWidget*>(m_save),
             static_cast<QWidget*>(m_validate), static_cast<QWidget*>(m_legacy), m_draftRow })
        kept->setParent(this);
    for (QToolButton* pill : std::as_const(m_pills))
        pill->deleteLater();
    // The pills die with the body just below. Cleared here, the list holds no dangling pointers
    // when fillPills walks through it.
    m_pills.clear();
    delete m_body;
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // In a wide bar the buttons keep their natural width; in a narrow one they share the line
    // equally.
    buttons->addWidget(m_payment, wide ? 0 : 1);
    buttons->addWidget(m_save, wide ? 0 : 1);
    buttons->addWidget(m_validate, wide ? 0 : 1);
    if (wide) {
        auto* row = new QHBoxLayout(m_body);
        row->setContentsMargins(0, 0, 0, 0);
        auto* pills = new QWidget(m_body);
        m_firstFlow = new FlowLayout(pills, 6);
        m_firstFlow->setContentsMargins(0, 0, 0, 0);
        // One flow for both groups. fillPills recognises the wide arrangement by the two pointers
        // being equal.
        m_secondFlow = m_firstFlow;
        row->addWidget(pills, 1);
        auto* end = new QVBoxLayout;
        end->setSpacing(4);
        end->addWidget(m_draftRow, 0, Qt::AlignRight);
        end->addWidget(m_legacy, 0, Qt::AlignRight);
        end->addLayout(buttons);
        row->addLayout(end);
    } else {
        auto* column = new QVBoxLayout(m_body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto* first = new QWidget(m_body);
        m_firstFlow = new FlowLayout(first, 6);
        m_firstFlow->setContentsMargins(0, 0, 0, 0);
        auto* second = new QWidget(m_body);
        m_secondFlow = new FlowLayout(second, 6);
        m_secondFlow->setContentsMargins(0, 0, 0, 0);
        column->addWidget(first);
        column->addWidget(second);
        column->addWidget(m_legacy, 0, Qt::AlignLeft);
        column->addLayout(buttons);
        // The draft row has no place in the narrow form. It stays a child of the bar, outside any
        // layout, until the next wide arrangement.
        m_draftRow->hide();
    }
    // setParent hides a widget, so these three are shown again. The legacy button and the draft
    // row get their visibility from applyButtons.
    m_payment->show();
    m_save->show();
    m_validate->show();
    fillPills();
    applyButtons();
}

// Makes one figure of the bar and records it in m_pills. It has no parent until fillPills gives it
// to a flow layout.
QToolButton* ReceiptOrderTotalsBar::makePill(
    const QString& icon, const QString& caption, const QString& value, Tone tone)
{
    auto* pill = new QToolButton;
    pill->setObjectName(QStringLiteral("totalsPill"));
    // pill() finds it by this property, since the text also holds the value.
    pill->setProperty("caption", caption);
    setRole(pill, Role::chip);
    setTone(pill, tone);
    pill->setText(caption + QLatin1Char(' ') + value);
    // It looks like a button but takes neither focus nor clicks.
    pill->setFocusPolicy(Qt::NoFocus);
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!icon.isEmpty()) {
        pill->setIcon(MaterialIcons::icon(
            icon, tone == Tone::neutral ? AppTheme::colors().onChip : AppTheme::toneColor(tone)));
        pill->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    // What is to pay stands out among the figures.
    if (tone == Tone::info) {
        QFont bold = pill->font();
        bold.setBold(true);
        pill->setFont(bold);
    }
    m_pills.append(pill);
    return pill;
}

// Makes all the pills anew from m_totals. The old ones are hidden at once, so they don't show
// beside the new ones until the event loop deletes them.
void ReceiptOrderTotalsBar::fillPills()
{
    for (QToolButton* pill : std::as_const(m_pills)) {
        pill->hide();
        pill->deleteLater();
    }
    m_pills.clear();
    const ReceiptOrderTotals& t = m_totals;
    // The elements of a braced list are evaluated left to right, so m_pills gets them in the order
    // they are shown.
    QList<QWidget*> first { makePill(QString(), QStringLiteral("Lignes"), QString::number(t.lineCount),
                                Tone::neutral),
        makePill(QString(), QStringLiteral("HT"), fixedDecimals(t.totalHt), Tone::neutral),
        makePill(QString(), QStringLiteral("TPF"), fixedDecimals(t.totalTpf), Tone::neutral),
        makePill(QString(), QStringLiteral("TVA"), fixedDecimals(t.totalTva), Tone::neutral),
        makePill(QString(), QStringLiteral("TTC"), fixedDecimals(t.totalTtc), Tone::neutral),
        makePill(QStringLiteral("receipt_long"), QStringLiteral("À payer"), dt(t.netToPay), Tone::info) };
    QList<QWidget*> second {
        makePill(QStringLiteral("sell"), QStringLiteral("Timbre"),
            t.stampApplied ? QStringLiteral("ON") : QStringLiteral("OFF"), Tone::neutral),
    };
    if (t.stampApplied)
        second.append(makePill(QString(), QStringLiteral("+"), dt(t.stampAmount), Tone::neutral));
    // Without a withheld amount both pills are left out. The first gives the rate, held as a
    // fraction and multiplied by 100, the second the amount with a minus in front.
    if (t.withholdingAmount > 0) {
        second.append(makePill(QStringLiteral("account_balance"),
            t.withholdingLabel.value_or(QStringLiteral("Retenue")),
            fixedDecimals(t.withholdingRate * 100) + QLatin1Char('%'), Tone::warning));
        second.append(makePill(QStringLiteral("remove"), QStringLiteral("Retenue"),
            QStringLiteral("- ") + dt(t.withholdingAmount), Tone::warning));
    }
    second.append(makePill(QStringLiteral("payments"), QStringLiteral("Réglé"), dt(t.paidAmount),
        t.paidAmount > 0 ? Tone::success : Tone::neutral));
    // With 100 to pay and 60 left the tone is danger, and with 0 left it is success. An order with
    // nothing to pay and nothing left stays neutral, because isPaid is false for it.
    Tone rest = Tone::neutral;
    if (t.remainingAmount > kPaidTolerance)
        rest = Tone::danger;
    else if (t.isPaid())
        rest = Tone::success;
    second.append(
        makePill(QStringLiteral("timelapse"), QStringLiteral("Reste"), dt(t.remainingAmount), rest));
    if (m_firstFlow == m_secondFlow) {
        m_firstFlow->replaceWidgets({}, first + second);
    } else {
        m_firstFlow->replaceWidgets({}, first);
        m_secondFlow->replaceWidgets({}, second);
    }
}

// Sets the buttons' texts, icons and states from m_totals and m_wide, so it has to run after a
// change of either.
void ReceiptOrderTotalsBar::applyButtons()
{
    const ReceiptOrderTotals& t = m_totals;
    const bool paid = t.isPaid();
    const AppColors& c = AppTheme::colors();
    // Cancelled comes before paid: a cancelled order that was settled reads "BE annulé".
    if (t.isCanceled)
        m_payment->setText(QStringLiteral("BE annulé"));
    else if (paid)
        m_payment->setText(QStringLiteral("BE déjà réglé"));
    else if (m_wide)
        m_payment->setText(QStringLiteral("Ajouter un règlement %1 / %2")
                               .arg(fixedDecimals(t.paidAmount), fixedDecimals(t.netToPay)));
    else
        m_payment->setText(QStringLiteral("Ajouter un règlement"));
    m_payment->setIcon(MaterialIcons::icon(
        paid || t.isCanceled ? QStringLiteral("check_circle_outline") : QStringLiteral("payments"),
        c.primary));
    // Needs an order that is neither cancelled nor paid, and payments to be available for it.
    m_payment->setEnabled(!t.isCanceled && !paid && t.paymentAvailable);
    m_save->setText(m_wide ? QStringLiteral("Enregistrer  Ctrl+S") : QStringLiteral("Enregistrer"));
    m_save->setEnabled(!t.readOnly && !t.correctionFromValidated);
    m_validate->setText(m_wide ? QStringLiteral("Valider  Ctrl+Entrée") : QStringLiteral("Valider"));
    m_validate->setEnabled(t.canValidate);
    // Without historical payments the button disappears instead of being greyed out.
    m_legacy->setVisible(!t.legacyPayments.isEmpty());
    // The time of the last draft is shown in the wide form only, and only once there is one.
    // Otherwise the label keeps its old text, unseen.
    const bool draft = m_wide && t.draftSavedAt.has_value();
    m_draftRow->setVisible(draft);
    if (draft)
        m_draft->setText(
            QStringLiteral("Brouillon ") + t.draftSavedAt->time().toString(QStringLiteral("HH:mm")));
}

QStringList ReceiptOrderTotalsBar::pillTexts() const
{
    QStringList out;
    for (const QToolButton* pill : m_pills)
        out.append(pill->text());
    return out;
}

// The first match wins when two pills share a caption: a withholding without a label makes two
// called "Retenue", and this returns the rate. Null when there is none, as for "+" without the
// stamp.
QToolButton* ReceiptOrderTotalsBar::pill(const QString& caption) const
{
    for (QToolButton* pill : m_pills)
        if (pill->property("caption").toString() == caption)
            return pill;
    return nullptr;
}

// Opens a sheet over the bar with the order's historical payments, built from the totals held at
// that moment.
void ReceiptOrderTotalsBar::openLegacyPayments()
{
    if (m_totals.legacyPayments.isEmpty())
        return;
    auto* sheet = new BottomSheet(this, 0.9);
    sheet->setObjectName(QStringLiteral("legacyPaymentsSheet"));
    auto* column = new QVBoxLayout(sheet);
    column->addWidget(BottomSheet::dragHandle(sheet), 0, Qt::AlignHCenter);
    auto* caption = new QLabel(
        QStringLiteral(
            "Paiements historiques (ancien système, avant les règlements fournisseurs) — lecture seule"),
        sheet);
    caption->setWordWrap(true);
    setRole(caption, Role::columnTitle);
    column->addWidget(caption);
    auto* scroll = new QScrollArea(sheet);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The scroll area takes ownership of the panel, so it needs no parent here.
    scroll->setWidget(new PurchasePaymentPanel(m_totals.netToPay, m_totals.legacyPayments));
    column->addWidget(scroll, 1);
    // Called last, once the sheet has its content; nothing here waits for it to close.
    fireAndForget(BottomSheet::openUntilClosed(sheet));
}

} // namespace zantiro
