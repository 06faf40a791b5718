/*
 * Builds the receipt order's modal dialogs: cancelling with an optional reason, correcting
 * purchase prices, and two short messages. The cancel dialog only gathers an answer for its
 * opener, while the price dialog sends its own request and closes once the prices are settled. In
 * the price dialog a keystroke goes into m_draft, and refresh() derives the totals and the enabled
 * state from that draft and m_submitting. Confirming runs submit(), then submitNow(), which writes
 * through correctOnce() and ends in accept(), refuse() or a question about a second correction.
 * m_pending can be shared with the opener, so a correction whose answer was lost can be taken up
 * again by a later dialog.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_dialogs.h"

#include "common/widgets/amount_input.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/controllers/receipt_order_writes.h"
#include "features/purchase/domain/receipt_order/get_achats_use_case.h"
#include "features/purchase/domain/receipt_order/receipt_order_list_format.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace zantiro {

namespace {

// Every corrected line of the receipt order holds its new cost.
QCoro::Task<bool> holdsPrices(
    std::shared_ptr<GetAchatsUseCase> useCase, qint64 id, QList<PriceCorrection> prices)
{
    // Reads the order afresh rather than trusting a copy held by the page. A failed read throws
    // out of here instead of answering false, so "could not tell" stays distinct from "not
    // corrected".
    QCoro::Task<Achat> reading = useCase->findById(id);
    const Achat stored = co_await reading;
    co_return receipt_order_writes::holdsPrices(stored, prices);
}

// The correction once: after a lost answer, the order read back says whether it is done.
QCoro::Task<WriteResult<void>> correctOnce(
    std::shared_ptr<GetAchatsUseCase> useCase, WriteIntent intent, qint64 id, QList<PriceCorrection> prices)
{
    // The first callable sends under the key it is handed, the second asks the stored order
    // whether the prices are there. Both capture the use case, id and prices by value, so neither
    // depends on the dialog, which may be gone before the answer comes.
    QCoro::Task<WriteResult<Achat>> correcting = writeOnce(
        intent, [useCase, id, prices](IdempotencyKey key) { return useCase->correctPrices(id, prices, key); },
        [useCase, id, prices]() { return holdsPrices(useCase, id, prices); });
    const WriteResult<Achat> corrected = co_await correcting;
    WriteResult<void> end;
    // Copies only the outcome part shared by the two result types and drops the Achat record.
    // submitNow() needs to know how the write ended, not the order it returned.
    static_cast<WriteEnd&>(end) = corrected;
    co_return end;
}

QLabel* dialogIcon(const QString& name, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(MaterialIcons::icon(name, color).pixmap(QSize(size, size)));
    return label;
}

// The layout comes back without a parent, so the caller has to add it to its own. The labels
// already belong to the given parent. The title takes the remaining width and wraps beside the 30
// px icon.
QHBoxLayout* titleRow(const QString& iconName, const QColor& color, const QString& text, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(dialogIcon(iconName, color, 30, parent));
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("receipt_order_dialog_title"));
    title->setWordWrap(true);
    setRole(title, Role::dialogTitle);
    row->addWidget(title, 1);
    return row;
}

// 2.0 for two, 2.5 for two and a half.
QString plainQuantity(double value)
{
    // Whole values need the fixed single decimal because the shortest form of 2 would be "2".
    // Other values keep just the digits they need: 0.125 gives "0.125". QString::number ignores
    // the user's locale, so the separator is a dot.
    return value == std::trunc(value) ? QString::number(value, 'f', 1)
                                      : QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// A blank name, spaces included, falls back to the id, so the label still identifies the record. A
// usable name is returned as it stands, without trimming.
QString nameOr(const QString& name, qint64 id)
{
    return name.trimmed().isEmpty() ? QString::number(id) : name;
}

// The theme's destructive button: filled in the error colour.
void paintDestructive(QPushButton* button) { button->setProperty("variant", QStringLiteral("destructive")); }

// Common frame of the two message dialogs. The caller adds its buttons to the layout and then
// opens the dialog. It deletes itself on closing, so its pointer must not be kept beyond that. The
// layout is a QVBoxLayout, which the regularisation dialog relies on when it casts it back.
QDialog* messageDialog(
    QWidget* parent, const QString& name, const QString& iconName, const QString& title, const QString& text)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(title);
    dialog->setMaximumWidth(520);
    auto* column = new QVBoxLayout(dialog);
    column->addLayout(titleRow(iconName, AppTheme::colors().primary, title, dialog));
    auto* body = new QLabel(text, dialog);
    body->setObjectName(QStringLiteral("receipt_order_dialog_text"));
    body->setWordWrap(true);
    column->addWidget(body);
    return dialog;
}

} // namespace

// Sends nothing itself: the opener reads the dialog's result and then reason(). Of the order, only
// its number is used, to name it in the question.
ReceiptOrderCancelDialog::ReceiptOrderCancelDialog(const Achat& order, QWidget* parent)
    : QDialog(parent)
{
    const AppColors& c = AppTheme::colors();
    setObjectName(QStringLiteral("receipt_order_cancel_dialog"));
    setWindowTitle(QStringLiteral("Annuler le bon d’entrée"));
    setMinimumWidth(420);
    setMaximumWidth(480);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addLayout(
        titleRow(QStringLiteral("warning_amber"), c.error, QStringLiteral("Annuler le bon d’entrée"), this));
    const QString number = order.numberBE.value_or(QString()).trimmed();
    // The label is rich text for the bold number, so the number is escaped: a "<" or "&" in it
    // would otherwise be read as markup. An empty number shows as "-".
    auto* question = new QLabel(QStringLiteral("Voulez-vous vraiment annuler le bon <b>%1</b> ?")
                                    .arg((number.isEmpty() ? QStringLiteral("-") : number).toHtmlEscaped()),
        this);
    question->setObjectName(QStringLiteral("receipt_order_cancel_question"));
    question->setTextFormat(Qt::RichText);
    question->setWordWrap(true);
    column->addWidget(question);
    auto* caption = new QLabel(QStringLiteral("Raison"), this);
    setRole(caption, Role::fieldLabel);
    column->addWidget(caption);
    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(QStringLiteral("receipt_order_cancel_reason"));
    m_reason->setPlaceholderText(QStringLiteral("Ex : erreur de saisie, doublon..."));
    // Tab moves on to the buttons instead of inserting a tab character, so the dialog can be
    // worked from the keyboard.
    m_reason->setTabChangesFocus(true);
    const int line = m_reason->fontMetrics().lineSpacing();
    // Room for three lines of the current font plus 18 px: with a line spacing of 16 px the field
    // is 66 px high.
    m_reason->setFixedHeight(line * 3 + 18);
    caption->setBuddy(m_reason);
    column->addWidget(m_reason);
    auto* hint = new QLabel(QStringLiteral("Optionnelle"), this);
    setRole(hint, Role::muted);
    column->addWidget(hint);
    m_unconfirmed
        = new QLabel(QStringLiteral("L'annulation envoyée n'est pas confirmée : elle sera renvoyée "
                                    "telle quelle, avec sa raison. Elle ne sera pas faite deux fois."),
            this);
    m_unconfirmed->setObjectName(QStringLiteral("receipt_order_cancel_unconfirmed"));
    m_unconfirmed->setWordWrap(true);
    setRole(m_unconfirmed, Role::notice);
    setTone(m_unconfirmed, Tone::warning);
    // Stays hidden for a first cancellation; showUnconfirmed() reveals it when an earlier one is
    // to be sent again.
    m_unconfirmed->hide();
    column->addWidget(m_unconfirmed);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_back = new QPushButton(QStringLiteral("Annuler"), this);
    m_back->setObjectName(QStringLiteral("receipt_order_cancel_back"));
    m_back->setProperty("variant", QStringLiteral("text"));
    m_confirm
        = new QPushButton(AppIcons::icon(AppIcon::close, c.onPrimary), QStringLiteral("Annuler le BE"), this);
    m_confirm->setObjectName(QStringLiteral("receipt_order_cancel_confirm"));
    paintDestructive(m_confirm);
    buttons->addWidget(m_back);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    // The two labels are close in wording but opposite in effect: "Annuler" leaves the receipt
    // order alone and rejects, "Annuler le BE" accepts and so asks for the cancellation.
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    m_reason->setFocus();
}

// The text exactly as typed, neither trimmed nor checked. It is empty when no reason was given,
// which is allowed.
QString ReceiptOrderCancelDialog::reason() const { return m_reason->toPlainText(); }

// Puts the dialog in its resend state. The earlier reason is shown again and locked, because the
// cancellation goes out as it was first sent and an edit here would not be part of it. No earlier
// reason shows as an empty field. Focus moves to the confirm button since nothing is left to type.
void ReceiptOrderCancelDialog::showUnconfirmed(const std::optional<QString>& reason)
{
    m_reason->setPlainText(reason.value_or(QString()));
    m_reason->setReadOnly(true);
    m_unconfirmed->show();
    m_confirm->setFocus();
}

// m_pending is the opener's object when one is given, so the intent and the prices sent outlive
// this dialog. Without one, a fresh object is made that this dialog alone holds at first. The
// build order matters: the draft is filled before the fields that read it, and the labels and
// buttons exist before refresh() touches them.
CorrectPricesDialog::CorrectPricesDialog(const Achat& order, AchatController* controller,
    std::shared_ptr<UnconfirmedPriceCorrection> unconfirmed, QWidget* parent)
    : QDialog(parent)
    , m_draft(order)
    , m_controller(controller)
    , m_pending(unconfirmed ? std::move(unconfirmed) : std::make_shared<UnconfirmedPriceCorrection>())
{
    // The correction whose outcome is unknown, as it was sent.
    const bool resent = m_pending->intent.isPending();
    // Done before the fields are created, since each field takes its first text from the draft.
    // The user then sees the prices that were sent, not the order's old ones.
    if (resent)
        for (const PriceCorrection& price : std::as_const(m_pending->prices))
            m_draft.setText(price.lineId, PriceCorrectionDraft::editable(price.newUnitCostHt));
    const AppColors& c = AppTheme::colors();
    setObjectName(QStringLiteral("receipt_order_prices_dialog"));
    setWindowTitle(QStringLiteral("Corriger les prix d'achat"));
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(
        titleRow(QStringLiteral("calculate"), c.primary, QStringLiteral("Corriger les prix d'achat"), this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setMaximumWidth(560);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(10);

    auto* locked = new QHBoxLayout;
    // Supplier and warehouse are plain labels with a lock, as this correction cannot change them.
    // A missing record or a blank name shows the id instead.
    const QString supplier = order.supplier ? order.supplier->shownName() : QString();
    const QString warehouse = order.warehouse ? shownField(order.warehouse->name) : QString();
    auto* supplierText = new QLabel(
        QStringLiteral("Fournisseur : ") + nameOr(supplier, order.supplierId) + QStringLiteral(" 🔒"),
        content);
    auto* warehouseText = new QLabel(
        QStringLiteral("Dépôt : ") + nameOr(warehouse, order.warehouseId) + QStringLiteral(" 🔒"), content);
    supplierText->setObjectName(QStringLiteral("receipt_order_prices_supplier"));
    warehouseText->setObjectName(QStringLiteral("receipt_order_prices_warehouse"));
    for (QLabel* label : { supplierText, warehouseText }) {
        QFont small = label->font();
        small.setPixelSize(12);
        label->setFont(small);
        label->setWordWrap(true);
        locked->addWidget(label, 1);
    }
    column->addLayout(locked);

    auto* notice = new QLabel(
        QStringLiteral("Cette correction modifie uniquement les prix d'achat.\nLes quantités reçues, "
                       "les ventes et les mouvements de stock existants ne seront pas annulés."),
        content);
    notice->setObjectName(QStringLiteral("receipt_order_prices_notice"));
    notice->setWordWrap(true);
    setRole(notice, Role::notice);
    setTone(notice, Tone::info);
    column->addWidget(notice);
    m_unconfirmed
        = new QLabel(QStringLiteral("La correction envoyée n'est pas confirmée : ses prix sont repris. "
                                    "« Confirmer la correction » la renvoie telle quelle, elle ne "
                                    "sera pas faite deux fois."),
            content);
    m_unconfirmed->setObjectName(QStringLiteral("receipt_order_prices_unconfirmed"));
    m_unconfirmed->setWordWrap(true);
    setRole(m_unconfirmed, Role::notice);
    setTone(m_unconfirmed, Tone::warning);
    m_unconfirmed->setVisible(resent);
    column->addWidget(m_unconfirmed);

    const AmountRule rule { .decimals = 6 };
    for (const ReceiptOrderLine& line : order.orderDetails) {
        // A correction names its line by id, so a line without one cannot be corrected and gets no
        // field.
        if (!line.id)
            continue;
        const qint64 id = *line.id;
        auto* block = new QWidget(content);
        auto* lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        const QString name = line.product ? line.product->name : QString();
        auto* product = new QLabel(
            name.trimmed().isEmpty() ? QStringLiteral("Article #%1").arg(line.productId) : name, block);
        product->setObjectName(QStringLiteral("receipt_order_prices_product"));
        QFont semi = product->font();
        semi.setWeight(QFont::DemiBold);
        product->setFont(semi);
        lines->addWidget(product);
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        auto* quantity = new QLabel(QStringLiteral("Qté : ") + plainQuantity(line.quantity), block);
        auto* old = new QLabel(
            QStringLiteral("Ancien PU HT : ") + ReceiptOrderListFormat::amount(line.unitCostHt), block);
        // The initial text is set before textChanged is connected. Otherwise it would call
        // refresh() while m_totals is still empty and the buttons do not exist yet.
        auto* field = new QLineEdit(m_draft.text(id), block);
        field->setObjectName(QStringLiteral("receipt_order_prices_field_%1").arg(id));
        field->setPlaceholderText(QStringLiteral("Nouveau PU HT"));
        field->setAccessibleName(QStringLiteral("Nouveau PU HT"));
        field->setToolTip(QStringLiteral("Nouveau PU HT"));
        field->setFixedWidth(150);
        AmountInput::attach(field, rule);
        // The line id is captured by value, tying each field to its own line in the draft. Invalid
        // text is passed on too; submit() checks the draft for it before anything is sent.
        connect(field, &QLineEdit::textChanged, this, [this, id](const QString& text) {
            m_draft.setText(id, text);
            refresh();
        });
        m_fields.insert(id, field);
        row->addWidget(quantity);
        row->addWidget(old, 1);
        auto* caption = new QLabel(QStringLiteral("Nouveau PU HT"), block);
        caption->setBuddy(field);
        row->addWidget(caption);
        row->addWidget(field);
        lines->addLayout(row);
        column->addWidget(block);
    }

    column->addWidget(kit::divider(content));
    auto* grid = new QGridLayout;
    // The order of these labels is a contract with refresh(), which fills m_totals by position. A
    // row added, removed or moved here needs the same change in its list of values.
    const QStringList labels { QStringLiteral("Ancien total BE (HT)"),
        QStringLiteral("Nouveau total BE (HT, estimé)"), QStringLiteral("Différence"),
        QStringLiteral("Montant déjà réglé"), QStringLiteral("Nouveau reste fournisseur estimé") };
    for (int i = 0; i < labels.size(); ++i) {
        auto* label = new QLabel(labels[i], content);
        auto* value = new QLabel(content);
        value->setObjectName(QStringLiteral("receipt_order_prices_total_%1").arg(i));
        QFont f = label->font();
        f.setPixelSize(13);
        label->setFont(f);
        f.setWeight(QFont::DemiBold);
        value->setFont(f);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, i, 0);
        grid->addWidget(value, i, 1);
        m_totals << value;
    }
    column->addLayout(grid);
    m_error = new QLabel(content);
    m_error->setObjectName(QStringLiteral("receipt_order_prices_error"));
    m_error->setWordWrap(true);
    setRole(m_error, Role::errorLine);
    m_error->hide();
    column->addWidget(m_error);
    column->addStretch(1);
    // Handed over once its layout is complete, because the minimum height below comes from the
    // content's size hint. A hint of 300 px gives 332, while one of 600 px is held at 480 and the
    // rest scrolls.
    scroll->setWidget(content);
    scroll->setMinimumWidth(560 + 16);
    // Whole on a 768 px high screen; longer orders scroll.
    scroll->setMinimumHeight(std::min(content->sizeHint().height() + 32, 480));
    outer->addWidget(scroll, 1);

    // The buttons sit in the outer layout, below the scroll area, so they stay in view however
    // many lines the order has.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("receipt_order_prices_cancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_confirm = new QPushButton(MaterialIcons::icon(QStringLiteral("check_circle_outline"), c.onPrimary),
        QStringLiteral("Confirmer la correction"), this);
    m_confirm->setObjectName(QStringLiteral("receipt_order_prices_confirm"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    outer->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &CorrectPricesDialog::submit);
    // Fills the totals and sets the buttons for the first time, which is possible only now that
    // the labels, fields and buttons it writes to exist.
    refresh();
    // An order without correctable lines has no field to focus. With fields present, this counts
    // on the draft's first line id having one.
    if (!m_fields.isEmpty())
        m_fields.value(m_draft.lineIds().first())->setFocus();
}

// The amounts as displayed, already formatted, in the order of the rows on screen.
QStringList CorrectPricesDialog::totals() const
{
    QStringList out;
    for (QLabel* label : m_totals)
        out << label->text();
    return out;
}

// Hiding the label leaves its old text in place, so visibility decides whether there is an error.
// isVisibleTo() answers relative to the dialog and therefore works even before the dialog itself
// is on screen.
QString CorrectPricesDialog::errorText() const
{
    return m_error->isVisibleTo(this) ? m_error->text() : QString();
}

// The one place where the widgets are brought in line with the draft and m_submitting; whatever
// changes either calls it afterwards. It never writes into the price fields, so it cannot set off
// textChanged and call itself again.
void CorrectPricesDialog::refresh()
{
    using ReceiptOrderListFormat::amount;
    // Position by position the values of the labels set up in the constructor: old total, new
    // total, difference, already paid, remainder.
    const QList<double> values { m_draft.oldTotalHt(), m_draft.newTotalHt(), m_draft.difference(),
        m_draft.paidAmount(), m_draft.newRemainder() };
    for (int i = 0; i < values.size(); ++i)
        m_totals[i]->setText(amount(values[i]));
    m_confirm->setEnabled(m_draft.canConfirm() && !m_submitting);
    m_confirm->setText(
        m_submitting ? QStringLiteral("Correction…") : QStringLiteral("Confirmer la correction"));
    m_cancel->setEnabled(!m_submitting);
    // Locked while a correction is under way, so the prices typed cannot move between the sending
    // and the comparison submitNow() makes after the answer.
    for (QLineEdit* field : std::as_const(m_fields))
        field->setEnabled(!m_submitting);
}

void CorrectPricesDialog::submit()
{
    // Checked again here and not left to the disabled button alone: no changes, a correction
    // already under way or an invalid entry each end the call without a request.
    const QList<PriceCorrection> changes = m_draft.effectiveChanges();
    if (changes.isEmpty() || m_submitting || m_draft.hasInvalidEntry())
        return;
    // Set before refresh(), which reads it to lock the fields and both buttons. From here reject()
    // does nothing either, until refuse() clears it.
    m_submitting = true;
    m_error->hide();
    refresh();
    // The success handler is empty because submitNow() closes the dialog or shows the refusal
    // itself. An exception that escapes it, such as a failed request, lands in refuse(), which
    // unlocks the dialog.
    startTask(
        this, submitNow(changes), [] {},
        [this](const std::exception_ptr& error) { refuse(failureWords(error)); });
}

// Ends an attempt with the dialog still open. m_submitting is cleared before refresh() so that the
// fields and buttons come back, and the prices typed are kept for another try.
void CorrectPricesDialog::refuse(const QString& text)
{
    m_error->setText(QStringLiteral("Correction refusée : ") + text);
    m_error->show();
    m_submitting = false;
    refresh();
}

// The correction under the receipt order's intent. While an earlier one's outcome is unknown, the
// kit settles that one first, sent again as it was; on the server, it is the user who says
// whether the prices typed since correct the order again.
QCoro::Task<> CorrectPricesDialog::submitNow(QList<PriceCorrection> changes)
{
    // The dialog may be destroyed while a request or a question is awaited, so this pointer is
    // tested after those waits before a member is used.
    QPointer<CorrectPricesDialog> self = this;
    if (!m_draft.order().id || !m_controller) {
        refuse(QStringLiteral("bon d’entrée sans identifiant."));
        co_return;
    }
    // Records what is being sent, but leaves the record alone while an earlier correction is
    // unsettled. If 10.5 was sent without an answer and the user now types 11, prices still says
    // 10.5, and the comparison further down needs exactly that.
    if (!m_pending->intent.isPending())
        m_pending->prices = changes;
    const QList<PriceCorrection> sent = m_pending->prices;
    QCoro::Task<WriteResult<void>> correcting
        = correctOnce(m_controller->useCase(), m_pending->intent, *m_draft.order().id, changes);
    const WriteResult<void> result = co_await correcting;
    if (!self)
        co_return;
    // The notice follows the intent after every attempt: it appears when the answer was lost and
    // goes once the outcome is known.
    m_unconfirmed->setVisible(m_pending->intent.isPending());
    if (result.isSaved()) {
        accept();
        co_return;
    }
    // Neither this correction nor an earlier one is known to be saved. That includes a lost
    // answer: the dialog stays open with its notice, and m_pending keeps the prices for the next
    // attempt.
    if (!result.earlierIsSaved()) {
        refuse(writeFailureWords(result, QStringLiteral("La correction n'est pas confirmée")));
        co_return;
    }
    // What was typed since, against the prices that correction left.
    QList<PriceCorrection> since;
    // For each line, held is the cost the order should now have: the one it was opened with,
    // replaced by the price sent if there was one. With 10 at opening and 12 sent, a field at 12
    // is left out and one at 13 is added. A field put back to 10 is added too, since the server
    // now holds 12.
    for (const qint64 lineId : m_draft.lineIds()) {
        const std::optional<double> typed = PriceCorrectionDraft::parsed(m_draft.text(lineId));
        double held = 0;
        for (const ReceiptOrderLine& line : m_draft.order().orderDetails)
            if (line.id == lineId)
                held = line.unitCostHt;
        for (const PriceCorrection& price : sent)
            if (price.lineId == lineId)
                held = price.newUnitCostHt;
        // Empty, unreadable, zero and negative entries are skipped. Differences up to 0.0005 count
        // as equal: against 12, a typed 12.0004 is dropped and 12.001 is kept.
        if (typed && *typed > 0 && std::abs(*typed - held) > 0.0005)
            since.append({ lineId, *typed });
    }
    // The earlier correction already left the prices now in the fields, so there is nothing to ask
    // or send.
    if (since.isEmpty()) {
        accept();
        co_return;
    }
    // The first correction is on the server, so another one is a new write and needs the user's
    // word. m_submitting is still set, which keeps the dialog locked while the question is open.
    QCoro::Task<bool> asking = askSecondWrite(this,
        QStringLiteral(
            "La correction des prix envoyée est enregistrée. Corriger aussi avec les prix saisis ?"));
    const bool again = co_await asking;
    if (!self)
        co_return;
    if (!again) {
        accept(); // the order as that correction left it
        co_return;
    }
    // Goes round again with only the lines that still differ, not the whole original list. It is
    // awaited here so that a failure reaches the handler given in submit().
    QCoro::Task<> correctingAgain = submitNow(since);
    co_await correctingAgain;
}

// Escape and the window's close button come through here as well as "Annuler". Ignoring them
// during a correction keeps the dialog there to show how it ended.
void CorrectPricesDialog::reject()
{
    if (!m_submitting)
        QDialog::reject();
}

// Returns at once: open() does not wait for the answer, and the dialog deletes itself when closed.
void showReceiptOrderInfoDialog(QWidget* parent)
{
    QDialog* dialog
        = messageDialog(parent, QStringLiteral("receipt_order_info_dialog"), QStringLiteral("info"),
            QStringLiteral("Information"), QStringLiteral("Ce bon d’entrée est déjà annulé."));
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("receipt_order_info_ok"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->layout()->addWidget(ok);
    // Takes effect only on a widget already in the layout, so it has to follow addWidget().
    dialog->layout()->setAlignment(ok, Qt::AlignRight);
    dialog->open();
    ok->setFocus();
}

// Offers the regularisation in place of a new payment. It returns without waiting, so the choice
// arrives through onRegularize; closing the dialog by any other way calls nothing.
void showHistoricalRegularizationBlockedDialog(QWidget* parent, std::function<void()> onRegularize)
{
    QDialog* dialog = messageDialog(parent, QStringLiteral("receipt_order_blocked_dialog"),
        QStringLiteral("info"), QStringLiteral("Régularisation historique requise"),
        QStringLiteral(
            "Ce bon d'entrée possède déjà un paiement historique enregistré en trésorerie.\n"
            "Utilisez « Régulariser » pour rattacher ce paiement au bon sans créer une nouvelle sortie "
            "de caisse."));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Fermer"), dialog);
    close->setObjectName(QStringLiteral("receipt_order_blocked_close"));
    close->setProperty("variant", QStringLiteral("text"));
    auto* regularize
        = new QPushButton(MaterialIcons::icon(QStringLiteral("construction"), AppTheme::colors().onPrimary),
            QStringLiteral("Régulariser"), dialog);
    regularize->setObjectName(QStringLiteral("receipt_order_blocked_regularize"));
    regularize->setDefault(true);
    buttons->addWidget(close);
    buttons->addWidget(regularize);
    // QLayout itself has no addLayout(), hence the cast. It holds as long as messageDialog()
    // builds a QVBoxLayout.
    qobject_cast<QVBoxLayout*>(dialog->layout())->addLayout(buttons);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(
        regularize, &QPushButton::clicked, dialog, [dialog, onRegularize = std::move(onRegularize)] {
            // The dialog is closed first, so that whatever the callback opens does not appear
            // under a modal window. Deletion on close is deferred to the event loop, so the
            // callback held by this lambda is still alive on the next lines. An empty callback
            // just closes the dialog.
            dialog->accept();
            if (onRegularize)
                onRegularize();
        });
    dialog->open();
    regularize->setFocus();
}

} // namespace zantiro
