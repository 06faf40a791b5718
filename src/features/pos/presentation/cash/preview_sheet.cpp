/*
 * Shows a cash preview as a modal, scrollable sheet, built once from a copy of the response. The
 * constructor puts the title in a column, then calls addCards, addExpected and addSummary, which
 * append to that same column, so the order of the calls is the order on screen. All three take the
 * amount to find from cashToFind, so they show the same figure, and every amount is formatted by
 * money3. present opens the sheet and resumes the waiting coroutine once it is closed.
 */
#include "features/pos/presentation/cash/preview_sheet.h"

#include "common/money/money3.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/await_dialog.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/pos/presentation/cash/cash_dialog_parts.h"
#include "features/pos/presentation/cash/cash_payment_type.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

namespace zantiro {

namespace {

// The default colour is looked up at each call and painted into the pixmap, so a glyph keeps the
// colour the theme had when the sheet was built.
QLabel* icon(const QString& name, QWidget* parent, const QColor& color = AppTheme::colors().textSecondary)
{
    auto* glyph = new QLabel(parent);
    glyph->setPixmap(MaterialIcons::icon(name, color).pixmap(20, 20));
    return glyph;
}

// A dense row: icon, title and subtitle, amount at the right.
QWidget* row(const QString& iconName, const QString& title, const QString& subtitle, double amount,
    const QString& key, bool emphasised, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(key);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(icon(iconName, line));
    auto* texts = new QVBoxLayout;
    auto* titleLabel = new QLabel(title, line);
    if (emphasised)
        setRole(titleLabel, Role::strong);
    texts->addWidget(titleLabel);
    // An empty subtitle adds no label at all, so such a row is only one line of text high.
    if (!subtitle.isEmpty())
        texts->addWidget(mutedLabel(subtitle, line));
    layout->addLayout(texts, 1);
    auto* value = new QLabel(money3(amount), line);
    // Every row gives its amount label this same name, as the cards do, so a lookup has to start
    // from the row or card, whose own name is distinct.
    value->setObjectName(QStringLiteral("amount"));
    if (emphasised)
        setRole(value, Role::strong);
    layout->addWidget(value);
    return line;
}

} // namespace

// Adds the credit customers paid in to the CASH entry of the expected amounts; a response without
// that entry counts as 0 there. With 250.5 under CASH and 40 of credit paid in, the result is
// 290.5. The key is matched exactly, including its case.
double PreviewSheet::cashToFind(const CashPreviewResponse& preview)
{
    return preview.expectedByType.value(QStringLiteral("CASH"), 0.0) + preview.creditInTotal;
}

// The sheet belongs to the top-level window of the given widget, not to the widget itself, so it
// stands over the whole window and is destroyed with it. Without a parent it has no owner.
// m_preview is filled before the body runs because the three add methods read it.
PreviewSheet::PreviewSheet(const CashPreviewResponse& preview, QWidget* parent)
    : QDialog(parent ? parent->window() : nullptr)
    , m_preview(preview)
{
    setObjectName(QStringLiteral("pos-cash-preview-sheet"));
    setModal(true);
    setWindowTitle(QStringLiteral("Prévisualisation caisse"));
    auto* outer = new QVBoxLayout(this);
    auto* handle = new QFrame(this);
    handle->setFixedSize(36, 4);
    setRole(handle, Role::divider);
    outer->addWidget(handle, 0, Qt::AlignHCenter);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setMaximumWidth(560);
    auto* column = new QVBoxLayout(content);

    auto* title = new QLabel(QStringLiteral("Prévisualisation caisse"), content);
    title->setObjectName(QStringLiteral("pos-cash-preview-title"));
    title->setFont(AppTheme::font(TextStyle::titleLarge));
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* subtitle = mutedLabel(
        QStringLiteral("Caisse #%1 • Session #%2").arg(preview.cashRegisterId).arg(preview.sessionId),
        content);
    subtitle->setObjectName(QStringLiteral("pos-cash-preview-subtitle"));
    subtitle->setAlignment(Qt::AlignHCenter);
    column->addWidget(subtitle);
    addCards(column, content);
    addExpected(column, content);
    addSummary(column, content);
    // Takes up spare height, so that the sections stay at the top when the sheet is taller than
    // its content.
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    resize(600, 640);
}

void PreviewSheet::addCards(QVBoxLayout* column, QWidget* parent)
{
    struct Card {
        QString title;
        QString subtitle;
        double amount;
        QString icon;
        bool primary;
    };
    const CashPreviewResponse& p = m_preview;
    // The position in this list is both the place on screen and the number in the object name: the
    // opening float is card 0 and the amount to find is card 6. Inserting a card renames those
    // after it.
    const QList<Card> cards {
        { QStringLiteral("Fond caisse"), {}, p.openingCashAmount, QStringLiteral("account_balance_wallet"),
            false },
        { QStringLiteral("Ventes encaissées"), {}, p.salesInTotal, QStringLiteral("point_of_sale"), false },
        { QStringLiteral("Crédit sortant"), QStringLiteral("vente à crédit"), p.creditOutTotal,
            QStringLiteral("arrow_upward"), false },
        { QStringLiteral("Crédit entrant"), QStringLiteral("règlement client"), p.creditInTotal,
            QStringLiteral("arrow_downward"), false },
        { QStringLiteral("Retours / remboursement"), {}, p.refundOutTotal, QStringLiteral("undo"), false },
        { QStringLiteral("Net attendu"), {}, p.netExpectedTotal, QStringLiteral("summarize"), false },
        { QStringLiteral("À trouver caisse"), QStringLiteral("cash + crédits encaissés"), cashToFind(p),
            QStringLiteral("account_balance_wallet"), true },
    };
    auto* wrap = new QWidget(parent);
    auto* flow = new FlowLayout(wrap);
    int index = 0;
    for (const Card& card : cards) {
        auto* frame = new QFrame(wrap);
        frame->setObjectName(QStringLiteral("pos-cash-preview-card-%1").arg(index++));
        // Four cards would need 660 pixels and the content is capped at 560, so at most three fit
        // side by side and the seven cards take at least three lines.
        frame->setFixedWidth(165);
        // The amount to find stands out as the one that matters.
        setRole(frame, card.primary ? Role::selectedTile : Role::panel);
        auto* layout = new QVBoxLayout(frame);
        layout->addWidget(icon(
            card.icon, frame, card.primary ? AppTheme::colors().primary : AppTheme::colors().textSecondary));
        auto* title = new QLabel(card.title, frame);
        title->setWordWrap(true); // a card is narrow: "Retours / remboursement" takes two lines
        layout->addWidget(title);
        if (!card.subtitle.isEmpty())
            layout->addWidget(mutedLabel(card.subtitle, frame));
        // Amounts are shown as the response gives them, credit out and refunds included; the
        // summary further down shows those two with the sign reversed.
        auto* amount = new QLabel(money3(card.amount), frame);
        amount->setObjectName(QStringLiteral("amount"));
        setRole(amount, Role::figure);
        layout->addWidget(amount);
        flow->addWidget(frame);
    }
    column->addWidget(wrap);
}

void PreviewSheet::addExpected(QVBoxLayout* column, QWidget* parent)
{
    auto* heading = new QLabel(QStringLiteral("Montants attendus par mode de paiement"), parent);
    setRole(heading, Role::strong);
    column->addWidget(heading);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("pos-cash-preview-expected"));
    // When the response lists no payment type, the loop adds nothing and the card holds just the
    // divider and the two closing rows.
    auto* rows = new QVBoxLayout(card);
    // QMap keys come in plain code order.
    for (auto it = m_preview.expectedByType.cbegin(); it != m_preview.expectedByType.cend(); ++it)
        rows->addWidget(row(cashPaymentTypeIcon(it.key()), it.key(), {}, it.value(),
            QStringLiteral("pos-cash-preview-type-") + it.key(), false, card));
    rows->addWidget(cashDivider(card));
    // The total is the response's own figure, not a sum of the rows above, so nothing here makes
    // the two agree.
    rows->addWidget(row(QStringLiteral("calculate"), QStringLiteral("Total attendu"), {},
        m_preview.expectedTotal, QStringLiteral("pos-cash-preview-expected-total"), true, card));
    // Covers only CASH and the credit paid in; amounts expected under other payment types are left
    // out, which is why it can differ from the total just above.
    rows->addWidget(
        row(QStringLiteral("account_balance_wallet"), QStringLiteral("Montant à trouver dans la caisse"),
            QStringLiteral("Cash + crédits clients encaissés"), cashToFind(m_preview),
            QStringLiteral("pos-cash-preview-to-find"), true, card));
    column->addWidget(card);
}

void PreviewSheet::addSummary(QVBoxLayout* column, QWidget* parent)
{
    const CashPreviewResponse& p = m_preview;
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("pos-cash-preview-summary"));
    setRole(box, Role::notice);
    auto* layout = new QVBoxLayout(box);
    auto* heading = new QLabel(QStringLiteral("Résumé ERP"), box);
    setRole(heading, Role::strong);
    layout->addWidget(heading);
    // Adds one label and amount pair to the box. It captures by reference, which holds because it
    // is called only while this function runs.
    const auto line = [&](const QString& label, double amount, bool bold) {
        auto* r = new QHBoxLayout;
        auto* l = new QLabel(label, box);
        auto* v = new QLabel(money3(amount), box);
        // The label is part of the object name, so rewording a label also renames its amount.
        v->setObjectName(QStringLiteral("pos-cash-preview-summary-") + label);
        if (bold) {
            setRole(l, Role::strong);
            setRole(v, Role::strong);
        }
        r->addWidget(l, 1);
        r->addWidget(v);
        layout->addLayout(r);
    };
    line(QStringLiteral("Fond caisse"), p.openingCashAmount, false);
    line(QStringLiteral("Encaissements vente"), p.salesInTotal, false);
    line(QStringLiteral("Règlement crédits"), p.creditInTotal, false);
    // Credit sales and refunds are negated to read as deductions: a creditOutTotal of 30 is passed
    // on as -30. The lines are not added up here; the net amount below comes from the response.
    line(QStringLiteral("Ventes à crédit"), -p.creditOutTotal, false);
    line(QStringLiteral("Retours"), -p.refundOutTotal, false);
    layout->addWidget(cashDivider(box));
    line(QStringLiteral("NET ATTENDU"), p.netExpectedTotal, true);
    line(QStringLiteral("À TROUVER DANS LA CAISSE"), cashToFind(p), true);
    column->addWidget(box);
}

QCoro::Task<> PreviewSheet::present(const CashPreviewResponse& preview, QWidget* parent)
{
    QPointer<PreviewSheet> sheet = new PreviewSheet(preview, parent);
    // The sheet is deleted once closed. Nothing is read from it after the wait, so no null test is
    // needed here.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    co_await awaitDialog(sheet);
}

} // namespace zantiro
