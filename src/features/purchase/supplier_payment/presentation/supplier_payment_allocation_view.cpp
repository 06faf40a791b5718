/*
 * Shows how each payment line is spread over the supplier's open receipt orders, with an input per
 * line and order, or a plain list when read-only. The editor state holds the amounts; this view
 * keeps the typed texts and which sections are open, so both survive a rebuild. show() compares a
 * fingerprint of the structure, rebuilds only if it changed, then refreshes figures and enabled
 * flags in place. An edit goes through onEdited() to the state, which may keep less than was
 * typed, and is then announced by a signal.
 */
#include "features/purchase/supplier_payment/presentation/supplier_payment_allocation_view.h"

#include "common/money/receipt_math.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/snackbar_util.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_line_dialog.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_parts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

// Sets text, role and tone together on each call, because the same label is reused as its row
// moves from one status to another.
void setRowStatus(QLabel* label, SupplierPaymentEditorState::RowStatus status)
{
    QString text;
    Tone tone = Tone::neutral;
    switch (status) {
    case SupplierPaymentEditorState::RowStatus::solde:
        text = QStringLiteral("✓ Soldé");
        tone = Tone::success;
        break;
    case SupplierPaymentEditorState::RowStatus::partiel:
        text = QStringLiteral("⏱ Partiel");
        tone = Tone::warning;
        break;
    case SupplierPaymentEditorState::RowStatus::nonAffecte:
        text = QStringLiteral("○ Non affecté");
        break;
    }
    label->setText(text);
    setRole(
        label, status == SupplierPaymentEditorState::RowStatus::nonAffecte ? Role::muted : Role::emphasis);
    setTone(label, tone);
}

// Falls back to "BE #42" for order 42 when it has no number or is not in the list, which can
// happen for a historical allocation whose order is no longer open.
QString receiptOrderLabel(const QList<OpenReceiptOrder>& orders, qint64 receiptOrderId)
{
    for (const OpenReceiptOrder& order : orders) {
        if (order.id == receiptOrderId && order.numberBE)
            return *order.numberBE;
    }
    return QStringLiteral("BE #%1").arg(receiptOrderId);
}

} // namespace

// Only the empty layout is made here; the content comes with the first show(). The state is held
// by reference and must outlive the view.
SupplierPaymentAllocationView::SupplierPaymentAllocationView(
    SupplierPaymentEditorState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

// Drops what the view remembers about one line. If that key is built again, its texts are read
// from the state and its section opens by the shared default.
void SupplierPaymentAllocationView::forgetLine(const QString& lineKey)
{
    m_texts.remove(lineKey);
    m_sectionOpen.remove(lineKey);
}

void SupplierPaymentAllocationView::forgetAll()
{
    m_texts.clear();
    m_sectionOpen.clear();
}

// Brings the texts back in line with the state after amounts changed by other means than typing.
// The cache is updated first, then the inputs from the cache; an order the state no longer holds
// for that line becomes blank.
void SupplierPaymentAllocationView::syncTexts()
{
    for (auto line = m_texts.begin(); line != m_texts.end(); ++line) {
        const AmountsByOrder amounts = m_state.allocationsOf(line.key());
        for (auto text = line->begin(); text != line->end(); ++text)
            *text = amounts.contains(text.key()) ? payment_parts::amount3(amounts.value(text.key()))
                                                 : QString();
    }
    for (const Row& row : std::as_const(m_rows)) {
        const QString text = m_texts.value(row.lineKey).value(row.order.id);
        // Writing just the texts that differ spares the cursor in the others. setText() does not
        // emit textEdited, so this does not come back through onEdited().
        if (row.input->text() != text)
            row.input->setText(text);
    }
}

// Null when the pair is not on screen, as in read-only mode. A pointer from here is good until the
// next rebuild.
QLineEdit* SupplierPaymentAllocationView::input(const QString& lineKey, qint64 receiptOrderId) const
{
    for (const Row& row : m_rows) {
        if (row.lineKey == lineKey && row.order.id == receiptOrderId)
            return row.input;
    }
    return nullptr;
}

QString SupplierPaymentAllocationView::text() const
{
    return m_area ? payment_parts::textsUnder(m_area) : QString();
}

// Joins what decides which widgets exist into one string, to be compared with the last one.
// Amounts allocated in the inputs are left out, so a keystroke doesn't replace the field being
// typed in.
QString SupplierPaymentAllocationView::shapeOf(const Shown& shown) const
{
    QStringList parts { shown.readOnly ? QStringLiteral("ro") : QStringLiteral("rw"),
        shown.loading ? QStringLiteral("loading") : QString(),
        shown.payment ? QStringLiteral("payment") : QString(),
        shown.ordersLoading
            ? QStringLiteral("wait")
            : (shown.ordersError ? SnackbarUtil::extractMessage(shown.ordersError) : QString()),
        QString::number(m_state.supplierId().value_or(-1)) };
    for (const SupplierPaymentLineRequestModel& line : m_state.lines())
        parts << line.lineKey.value_or(QString());
    for (const OpenReceiptOrder& order : shown.orders)
        parts << QString::number(order.id) + QLatin1Char('/') + order.numberBE.value_or(QString());
    // Historical amounts are part of the shape because they are fixed labels that updateRows()
    // doesn't refresh.
    for (const auto& item : m_state.historical().items())
        parts << QStringLiteral("h%1=%2").arg(item.first).arg(payment_parts::amount3(item.second));
    return parts.join(QLatin1Char('|'));
}

void SupplierPaymentAllocationView::show(const Shown& shown)
{
    // Stored ahead of updateRows(), which reads it to enable the inputs.
    m_readOnly = shown.readOnly;
    const QString shape = shapeOf(shown);
    // The test on m_area makes the first call build, whatever the shape.
    if (shape != m_shape || !m_area) {
        m_shape = shape;
        rebuild(shown);
    }
    updateRows();
}

void SupplierPaymentAllocationView::rebuild(const Shown& shown)
{
    // These lists point into the area about to be deleted. They are emptied first, so that
    // updateRows(), which runs right after, finds just the new widgets, or none when an early
    // return leaves the area without inputs.
    m_rows.clear();
    m_lineChips.clear();
    m_autoBox = nullptr;
    if (m_area) {
        // A rebuild can start from a signal of a widget inside this area, so its deletion waits
        // for the event loop; hiding it keeps two areas from showing meanwhile.
        m_area->hide();
        m_area->deleteLater();
    }
    if (shown.readOnly) {
        m_area = readonlyAllocations(shown, this);
        layout()->addWidget(m_area);
        return;
    }
    QFrame* area = payment_parts::card(this, QStringLiteral("supplier_payment_allocation"));
    m_area = area;
    layout()->addWidget(area);
    auto* column = new QVBoxLayout(area);
    // Waiting comes before the error and the error before the missing supplier, so an empty order
    // list is read as "nothing due" only once it is a real answer.
    if (shown.ordersLoading) {
        column->addWidget(new CircularProgressIndicator(area), 0, Qt::AlignCenter);
        return;
    }
    if (shown.ordersError) {
        column->addWidget(payment_parts::wrapped(
            QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(shown.ordersError), area));
        return;
    }
    if (!m_state.supplierId()) {
        column->addWidget(payment_parts::wrapped(QStringLiteral("Sélectionnez un fournisseur."), area));
        return;
    }
    const QList<OpenReceiptOrder>& orders = shown.orders;
    if (orders.isEmpty()) {
        column->addWidget(
            payment_parts::wrapped(QStringLiteral("Aucun BE avec reste dû pour ce fournisseur."), area));
    } else {
        auto* heading = new QHBoxLayout;
        auto* title = payment_parts::wrapped(isTargeted()
                ? QStringLiteral("Affectation au BE")
                : QStringLiteral("Répartition sur les BE, par ligne de paiement"),
            area);
        setRole(title, Role::sectionTitle);
        heading->addWidget(title, 1);
        m_autoBox
            = new QCheckBox(isTargeted() ? QStringLiteral("Répartir le surplus sur les autres BE ouverts")
                                         : QStringLiteral("Répartition automatique"),
                area);
        m_autoBox->setObjectName(QStringLiteral("supplier_payment_auto_allocate"));
        // Set before connecting, so that showing the stored choice is not reported as a user's
        // toggle.
        m_autoBox->setChecked(m_state.autoAllocateEnabled());
        connect(m_autoBox, &QCheckBox::toggled, this, &SupplierPaymentAllocationView::autoAllocateToggled);
        heading->addWidget(m_autoBox);
        column->addLayout(heading);
        if (m_state.lines().isEmpty())
            column->addWidget(payment_parts::wrapped(
                QStringLiteral("Ajoutez d’abord un mode de paiement pour activer la répartition sur les BE."),
                area));
        for (const SupplierPaymentLineRequestModel& line : m_state.lines())
            column->addWidget(lineBlock(line, orders, area));
    }
    // Stands outside the branch above, so these amounts are listed even when the supplier has no
    // open order left.
    if (!m_state.historical().isEmpty()) {
        auto* title = payment_parts::wrapped(
            QStringLiteral("Affectations historiques non rattachées à une ligne précise"), area);
        setRole(title, Role::sectionTitle);
        column->addWidget(title);
        for (const auto& [orderId, amount] : m_state.historical().items())
            column->addWidget(payment_parts::wrapped(
                receiptOrderLabel(orders, orderId) + QStringLiteral(" : ") + payment_parts::dinars(amount),
                area));
    }
}

// Builds the part for one payment line: its heading, two figure chips and the orders it can be
// spread over. The line's key ties the widgets to the cached texts and to the state.
QWidget* SupplierPaymentAllocationView::lineBlock(
    const SupplierPaymentLineRequestModel& line, const QList<OpenReceiptOrder>& orders, QWidget* parent)
{
    const QString key = line.lineKey.value_or(QString());
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("supplier_payment_line_block_") + key);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 8, 0, 0);
    auto* heading = new QLabel(
        payment_parts::lineHeading(payment_parts::typeLabel(line.paymentType), line.amount), block);
    setRole(heading, Role::strong);
    column->addWidget(heading);
    auto* chips = new QHBoxLayout;
    // Made empty and registered; updateRows() writes the figures at the end of the same show().
    LineChips lineChips { key, payment_parts::miniChip(QString(), block),
        payment_parts::miniChip(QString(), block) };
    chips->addWidget(lineChips.allocated);
    chips->addWidget(lineChips.remaining);
    chips->addStretch(1);
    column->addLayout(chips);
    m_lineChips.append(lineChips);

    if (!isTargeted()) {
        column->addWidget(table(key, orders, block));
        return block;
    }
    // With a targeted order, that one gets its own table and the rest go behind a toggle. For
    // orders 7, 8 and 9 with 8 targeted, 8 stands alone and the toggle reads "Autres BE ouverts
    // (2)". If the target is not in the list, all of them go behind the toggle.
    QList<OpenReceiptOrder> others;
    for (const OpenReceiptOrder& order : orders) {
        if (order.id == *m_state.targetedReceiptOrderId())
            column->addWidget(table(key, { order }, block));
        else
            others.append(order);
    }
    if (others.isEmpty())
        return block;
    auto* toggle = new QToolButton(block);
    toggle->setObjectName(QStringLiteral("supplier_payment_others_") + key);
    toggle->setText(QStringLiteral("Autres BE ouverts (%1)").arg(others.size()));
    toggle->setCheckable(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setAutoRaise(true);
    // A line's own choice wins; a line without one follows the last toggle made on any line.
    const bool open = m_sectionOpen.value(key, m_othersExpanded);
    toggle->setChecked(open);
    toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    // Built even when closed, so its rows are registered and kept up to date before it is opened.
    QWidget* othersTable = table(key, others, block);
    othersTable->setVisible(open);
    connect(toggle, &QToolButton::toggled, this, [this, key, toggle, othersTable](bool shown) {
        // Recorded under the key as well as for the whole view: the first restores this line after
        // a rebuild, the second serves lines not toggled yet.
        m_sectionOpen.insert(key, shown);
        m_othersExpanded = shown;
        toggle->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
        othersTable->setVisible(shown);
    });
    column->addWidget(toggle, 0, Qt::AlignLeft);
    column->addWidget(othersTable);
    return block;
}

// Lays out one row per order and registers each in m_rows. The amount due and the status stay
// blank here until updateRows() fills them.
QWidget* SupplierPaymentAllocationView::table(
    const QString& lineKey, const QList<OpenReceiptOrder>& orders, QWidget* parent)
{
    auto* table = new QWidget(parent);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setHorizontalSpacing(16);
    const QStringList headings { QStringLiteral("BE"), QStringLiteral("Reste dû BE"),
        QStringLiteral("Affecté (cette ligne)"), QStringLiteral("Statut") };
    for (int c = 0; c < headings.size(); ++c) {
        auto* label = new QLabel(headings.at(c), table);
        setRole(label, Role::fieldLabel);
        grid->addWidget(label, 0, c);
    }
    int r = 1;
    for (const OpenReceiptOrder& order : orders) {
        auto* number = new QLabel(order.numberBE.value_or(QStringLiteral("BE #%1").arg(order.id)), table);
        setRole(number, Role::strong);
        grid->addWidget(number, r, 0);
        Row row { lineKey, order, new QLabel(table), new QLineEdit(table), new QLabel(table) };
        row.input->setObjectName(QStringLiteral("supplier_payment_alloc_%1_%2").arg(lineKey).arg(order.id));
        row.input->setFixedWidth(130);
        row.input->setAccessibleName(QStringLiteral("Affecté (cette ligne)"));
        AmountInput::attach(row.input);
        // A cached text wins over the state's amount, so a rebuild in mid-typing gives back "12,"
        // as it was typed. On first sight the text comes from the state, and an amount of 0 leaves
        // the field blank.
        QHash<qint64, QString>& texts = m_texts[lineKey];
        if (!texts.contains(order.id)) {
            const double current = m_state.allocationsOf(lineKey).value(order.id);
            texts.insert(order.id, current > 0 ? payment_parts::amount3(current) : QString());
        }
        row.input->setText(texts.value(order.id));
        QLineEdit* input = row.input;
        // textEdited covers typing but not setText(), so corrections made by code do not loop
        // back. The key and the order are captured by value, as the loop variables are gone by
        // then.
        connect(input, &QLineEdit::textEdited, this,
            [this, lineKey, order, input] { onEdited(lineKey, order, input); });
        grid->addWidget(row.rest, r, 1);
        grid->addWidget(row.input, r, 2);
        grid->addWidget(row.status, r, 3);
        m_rows.append(row);
        ++r;
    }
    // An empty fifth column takes the spare width and keeps the others packed to the left.
    grid->setColumnStretch(4, 1);
    return table;
}

// Passes a typed amount to the state, then shows and remembers what came of it.
void SupplierPaymentAllocationView::onEdited(
    const QString& lineKey, const OpenReceiptOrder& order, QLineEdit* input)
{
    QString dotted = input->text();
    // The comma is replaced in a copy, so "12,5" is parsed as "12.5" while the field keeps the
    // user's own writing.
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    const double typed = ReceiptMath::r3(SupplierPaymentLineDialog::parse(dotted));
    const double stored = m_state.setManual(lineKey, order, typed);
    // The field is rewritten only when the state kept less: typing 50 when 30 is stored shows 30,
    // with the cursor at the end. Cleared fields and accepted amounts stay as typed.
    if (typed > 0 && stored < typed) {
        input->setText(payment_parts::amount3(stored));
        input->setCursorPosition(input->text().size());
    }
    // Cached after the correction, so a rebuild restores the amount kept and not the one refused.
    m_texts[lineKey][order.id] = input->text();
    // Last, because a listener may call show() and rebuild the area that holds this input.
    emit edited();
}

// Refreshes all rows, not just the edited one, since an amount given to one order changes what is
// left for the line and for that order elsewhere. The input texts are left to syncTexts() and
// onEdited().
void SupplierPaymentAllocationView::updateRows()
{
    for (const Row& row : std::as_const(m_rows)) {
        const SupplierPaymentEditorState::Row figures = m_state.row(row.lineKey, row.order);
        row.rest->setText(payment_parts::dinars(figures.available));
        // An input is open when its cap leaves something to allocate; a cap of 0 closes it.
        row.input->setEnabled(!m_readOnly && figures.cap > 0);
        setRowStatus(row.status, figures.status);
    }
    for (const LineChips& chips : std::as_const(m_lineChips)) {
        // The remaining figure needs the line itself and the chips hold its key alone, so the
        // current line is looked up again.
        for (const SupplierPaymentLineRequestModel& line : m_state.lines()) {
            if (line.lineKey != chips.lineKey)
                continue;
            chips.allocated->setText(
                QStringLiteral("Affecté ") + payment_parts::dinars(m_state.lineAllocated(chips.lineKey)));
            chips.remaining->setText(
                QStringLiteral("Restant ") + payment_parts::dinars(m_state.lineRemaining(line)));
        }
    }
    // Null in read-only mode and when there are no orders to spread over.
    if (m_autoBox)
        m_autoBox->setEnabled(!m_readOnly && !m_state.lines().isEmpty());
}

// Lists a saved payment's allocations under the line each belongs to. It registers no rows, so
// updateRows() has nothing to do afterwards.
QWidget* SupplierPaymentAllocationView::readonlyAllocations(const Shown& shown, QWidget* parent)
{
    QFrame* area = payment_parts::card(parent, QStringLiteral("supplier_payment_readonly_allocations"));
    auto* column = new QVBoxLayout(area);
    if (shown.loading) {
        column->addWidget(new CircularProgressIndicator(area), 0, Qt::AlignCenter);
        return area;
    }
    const SupplierPayment* payment = shown.payment;
    if (!payment) {
        column->addWidget(payment_parts::wrapped(QStringLiteral("Aucun détail disponible."), area));
        return area;
    }
    if (payment->allocations.isEmpty()) {
        column->addWidget(payment_parts::wrapped(
            QStringLiteral("Aucune affectation. Ce règlement est une avance fournisseur."), area));
        return area;
    }
    // Groups follow the first appearance of each line id, and a missing id counts as a group of
    // its own: ids 4, none, 4 give the groups 4 and none.
    QList<std::optional<qint64>> groups;
    for (const SupplierPaymentAllocation& allocation : payment->allocations) {
        if (!groups.contains(allocation.supplierPaymentLineId))
            groups.append(allocation.supplierPaymentLineId);
    }
    for (const std::optional<qint64>& group : std::as_const(groups)) {
        // Stays as the heading when the group has no id or when no payment line carries it.
        QString heading = QStringLiteral("Affectation historique non rattachée à une ligne");
        for (const SupplierPaymentLine& line : payment->paymentLines) {
            if (group && line.id == group) {
                heading = payment_parts::lineHeading(payment_parts::typeLabel(line.paymentType), line.amount);
                break;
            }
        }
        auto* title = payment_parts::wrapped(heading, area);
        setRole(title, Role::strong);
        column->addWidget(title);
        for (const SupplierPaymentAllocation& allocation : payment->allocations) {
            // Two missing ids compare equal, so the unattached allocations gather under their
            // shared heading.
            if (allocation.supplierPaymentLineId != group)
                continue;
            column->addWidget(payment_parts::iconRow(AppIcon::receipt, AppTheme::colors().primary,
                allocation.receiptOrderNumber.value_or(
                    QStringLiteral("BE #%1").arg(allocation.receiptOrderId))
                    + QStringLiteral("  ") + payment_parts::dinars(allocation.allocatedAmount),
                area));
        }
    }
    return area;
}

} // namespace zantiro
