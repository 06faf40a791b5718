/*
 * Turns a validated receipt order into a return. The receipt order's id, given at opening or
 * picked after a supplier, is held as text in m_idText, and load() fetches its returnable lines.
 * showLines() rebuilds one row per line, and each quantity typed is written back into m_lines,
 * from which the footer, the Create button and the request are all derived. create() sends the
 * request through a write intent kept by the controller, so an unknown outcome can be resumed, and
 * created() then closes the page, asks about a second return, or reports the failure.
 */
#include "features/purchase/presentation/pages/return_orders/return_from_receipt/return_from_receipt_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/picker/picker_keys.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/controllers/return_order_writes.h"
#include "features/purchase/controllers/return_orders_controller.h"
#include "features/purchase/domain/return_order/return_order_editing.h"
#include "features/purchase/presentation/pages/return_orders/return_supplier_picker.h"
#include "features/purchase/public/receipt_order_providers.h"
#include "features/purchase/public/return_order_providers.h"

#include <QBoxLayout>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

#include <stdexcept>

namespace zantiro {

namespace {

// Both texts belong to the empty view. showLines() shows the first once a receipt order is set and
// the second while none is chosen.
const QString kNoneReturnable = QStringLiteral("Aucune ligne retournable pour ce BE ou non trouvé.");
const QString kChooseFirst = QStringLiteral("Sélectionnez un fournisseur puis un bon de réception validé.");

// The parameters are taken by value because a coroutine may resume after its caller has gone; the
// copies live in its frame. It asks for page 0 with kReceiptPageSize entries.
QCoro::Task<QList<Achat>> validatedReceipts(
    QPointer<AchatController> controller, std::optional<qint64> supplierId)
{
    // The QPointer reads null once the controller is destroyed, and a supplier may have no id.
    // Either way the picker gets an empty list instead of a request without a supplier.
    if (!controller || !supplierId)
        co_return QList<Achat> {};
    AchatFilterRequest filter;
    filter.status = QStringLiteral("VALIDATED");
    filter.supplierId = *supplierId;
    QCoro::Task<PaginatedResponse<Achat>> pending
        = controller->searchAchats(filter, 0, ReturnFromReceiptPage::kReceiptPageSize);
    co_return (co_await pending).content;
}

// The nested product wins over the line's own copy, field by field: a product with a name but an
// empty reference gives its name next to the line's productReference. A text missing from both is
// left empty.
QString productLine(const ReturnableLine& line)
{
    const QString reference = line.product && !line.product->reference.isEmpty()
        ? line.product->reference
        : line.productReference.value_or(QString());
    const QString name = line.product && !line.product->name.isEmpty() ? line.product->name
                                                                       : line.productName.value_or(QString());
    return reference + QStringLiteral(" - ") + name;
}

QString quantitiesLine(const ReturnableLine& line)
{
    // As held: a returnable 2.5 reads 2.5, not a rounded 3 that could not be typed.
    return QStringLiteral("Reçu: ") + ReturnLineInput::heldNumber(line.receivedQty)
        + QStringLiteral(" • Déjà retourné: ") + ReturnLineInput::heldNumber(line.alreadyReturnedQty)
        + QStringLiteral(" • Restant: ") + ReturnLineInput::heldNumber(line.returnableQty);
}

} // namespace

// Only onClosed is moved out of params, so receiptOrderId can still be read afterwards. m_openedId
// must be set before the body runs, because buildHeader() uses it to choose between the fixed id
// and the two pickers.
ReturnFromReceiptPage::ReturnFromReceiptPage(
    ProviderContainer& container, ReturnFromReceiptPageParams params, QWidget* parent)
    : ReturnPage(std::move(params.onClosed), parent)
    , m_controller(container.notifier(returnOrdersControllerProvider))
    , m_openedId(params.receiptOrderId)
{
    setObjectName(QStringLiteral("returnFromReceiptPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_create = new QPushButton(
        MaterialIcons::icon(QStringLiteral("assignment_return"), AppTheme::colors().onPrimary),
        QStringLiteral("Créer le bon de retour"));
    m_create->setObjectName(QStringLiteral("returnFromReceiptCreate"));
    m_create->setProperty("variant", QStringLiteral("filled"));
    connect(m_create, &QPushButton::clicked, this, &ReturnFromReceiptPage::create);
    auto* bar = new PageAppBar(QStringLiteral("Créer retour depuis un BE"), { m_create }, true, this);
    // A narrow window folds the title rather than cutting the page.
    if (auto* title = bar->findChild<QLabel*>(QStringLiteral("pageTitle")))
        title->setWordWrap(true);
    column->addWidget(bar);

    // After this call either m_idField or the two pickers exist, never both; the unused pointers
    // stay null and are tested as such further down.
    column->addWidget(buildHeader(container));
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    setRole(rule, Role::divider);
    column->addWidget(rule);

    m_area = new QStackedWidget(this);
    m_progress = new QWidget(m_area);
    auto* centred = new QVBoxLayout(m_progress);
    centred->addWidget(new CircularProgressIndicator(m_progress), 0, Qt::AlignCenter);
    m_empty = new QLabel(m_area);
    m_empty->setObjectName(QStringLiteral("returnFromReceiptEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    // The retry runs load() again on the same m_idText, which a failed load leaves untouched.
    m_error = new AppErrorState(
        QStringLiteral("Impossible de charger les lignes du BE."), QString(), [this] { load(); }, m_area);
    auto* scroll = new QScrollArea(m_area);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget(scroll);
    m_list->setObjectName(QStringLiteral("returnFromReceiptList"));
    auto* listColumn = new QVBoxLayout(m_list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    // The rows have a layout of their own inside listColumn, so showLines() can empty it without
    // removing the stretch that keeps a short list at the top.
    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setSpacing(0);
    listColumn->addLayout(m_rowsColumn);
    listColumn->addStretch(1);
    scroll->setWidget(m_list);
    // The order matters: progress is index 0, the empty text 1, the failure 2 and the scrolled
    // list 3. showLines() selects the list by that index, since the scroll area has no member.
    for (QWidget* view : { m_progress, static_cast<QWidget*>(m_empty), static_cast<QWidget*>(m_error),
             static_cast<QWidget*>(scroll) })
        m_area->addWidget(view);
    column->addWidget(m_area, 1);

    column->addWidget(kit::divider(this));
    auto* footer = new QFrame(this);
    footer->setObjectName(QStringLiteral("returnFromReceiptFooter"));
    setRole(footer, Role::surface);
    auto* foot = new QVBoxLayout(footer);
    foot->setContentsMargins(16, 10, 16, 10);
    foot->setSpacing(6);
    m_reason = new QLineEdit(footer);
    m_reason->setObjectName(QStringLiteral("returnFromReceiptReason"));
    m_reason->setAccessibleName(QStringLiteral("Motif du retour (optionnel)"));
    m_reason->setPlaceholderText(QStringLiteral("Ex: produit défectueux, erreur de commande…"));
    foot->addWidget(labelledField(QStringLiteral("Motif du retour (optionnel)"), m_reason, footer));
    auto* counts = new QHBoxLayout;
    m_lineCount = new QLabel(footer);
    m_lineCount->setObjectName(QStringLiteral("returnFromReceiptLineCount"));
    m_total = new QLabel(footer);
    m_total->setObjectName(QStringLiteral("returnFromReceiptTotal"));
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    counts->addWidget(m_lineCount);
    counts->addStretch(1);
    counts->addWidget(m_total);
    foot->addLayout(counts);
    column->addWidget(footer);

    // m_idField is non-null here because buildHeader() creates it under the same condition. The
    // load waits for the event loop, so it starts after the constructor has returned, and it is
    // dropped if the page is destroyed first.
    if (m_openedId) {
        m_idText = QString::number(*m_openedId);
        m_idField->setText(m_idText);
        QTimer::singleShot(0, this, [this] { load(); });
    }
    // Sets the first empty text and footer state. It reaches m_area, m_reason, m_create and both
    // footer labels, so it must come after all of them are built.
    showLines({});
    if (m_supplier)
        QTimer::singleShot(
            0, m_supplier->display(), [this] { m_supplier->display()->setFocus(Qt::OtherFocusReason); });
}

// Builds one of two headers according to m_openedId and returns before creating any picker when
// the receipt order is already fixed.
QWidget* ReturnFromReceiptPage::buildHeader(ProviderContainer& container)
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("returnFromReceiptHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    if (m_openedId) {
        m_idField = new QLineEdit(header);
        m_idField->setObjectName(QStringLiteral("returnFromReceiptId"));
        m_idField->setAccessibleName(QStringLiteral("N° Bon de réception (ID)"));
        m_idField->setReadOnly(true);
        // Read-only alone would still leave the field in the tab chain; without focus, the
        // keyboard goes to the quantities.
        m_idField->setFocusPolicy(Qt::NoFocus);
        QWidget* box = labelledField(QStringLiteral("N° Bon de réception (ID)"), m_idField, header);
        box->setFixedWidth(240);
        column->addWidget(box);
        return header;
    }
    m_supplier = ReturnSupplierPicker::make(container, *container.read(schedulerProvider), QString(), header);
    m_supplier->setObjectName(QStringLiteral("returnFromReceiptSupplier"));
    m_supplier->display()->setAccessibleName(QStringLiteral("Fournisseur"));
    connect(m_supplier, &SearchablePickerBase::picked, this, &ReturnFromReceiptPage::chooseSupplier);

    SearchablePicker<Achat>::Params receipts;
    QPointer<AchatController> achats = container.notifier(achatControllerProvider);
    // The typed text is ignored because filterLocally narrows the loaded list in the picker. The
    // supplier is read when the load runs, not when the picker is built, so it is the one selected
    // at that moment.
    receipts.load = [this, achats](QString) {
        const std::optional<Fournisseur>& supplier = m_supplier->selected();
        return validatedReceipts(achats, supplier ? supplier->id : std::nullopt);
    };
    receipts.label = &ReturnFromReceiptPage::receiptLabel;
    // An order without an id is given 0, a value that workingId() also uses for none.
    receipts.idOf = [](const Achat& achat) { return QVariant::fromValue(achat.id.value_or(0)); };
    receipts.options = { .searchHint = QStringLiteral("Rechercher un BE…"),
        .debounce = std::chrono::milliseconds(0),
        .maxPopupHeight = ReturnSupplierPicker::kListHeight,
        .scheduler = container.read(schedulerProvider),
        .filterLocally = true };
    m_receipt = new SearchablePicker<Achat>(std::move(receipts), header);
    m_receipt->setObjectName(QStringLiteral("returnFromReceiptReceipt"));
    m_receipt->display()->setAccessibleName(QStringLiteral("Bon de réception (validé)"));
    // Stays disabled until chooseSupplier() finds a supplier with an id, since the list depends on
    // it.
    m_receipt->setEnabled(false);
    new PickerKeys(m_receipt, PickerKeys::Typing::opensPopup);
    connect(m_receipt, &SearchablePickerBase::picked, this, &ReturnFromReceiptPage::chooseReceipt);
    // Two pickers one above the other, at most kPickerWidth wide, each with its icon at the start.
    const QColor glyph = AppTheme::colors().textSecondary;
    m_supplier->display()->addAction(
        MaterialIcons::icon(QStringLiteral("storefront"), glyph), QLineEdit::LeadingPosition);
    m_receipt->display()->addAction(
        MaterialIcons::icon(QStringLiteral("description"), glyph), QLineEdit::LeadingPosition);
    for (QWidget* box : { labelledField(QStringLiteral("Fournisseur"), m_supplier, header),
             labelledField(QStringLiteral("Bon de réception (validé)"), m_receipt, header) }) {
        box->setMaximumWidth(kPickerWidth);
        column->addWidget(box);
    }
    setTabOrder(m_supplier->display(), m_receipt->display());
    return header;
}

// The parts are joined by bullets. With no number and id 17 the label starts with "BE-17"; with
// neither, it starts with "BE-0". The date is the first ten characters of orderDate, left out when
// the text is shorter.
QString ReturnFromReceiptPage::receiptLabel(const Achat& achat)
{
    const QString number = achat.numberBE.value_or(QString());
    QString label = number.isEmpty() ? QStringLiteral("BE-%1").arg(achat.id.value_or(0)) : number;
    label += QStringLiteral(" • ") + fixedDecimals(achat.totalAmount, 3) + QStringLiteral(" TND");
    if (achat.orderDate.size() >= 10)
        label += QStringLiteral(" • ") + achat.orderDate.left(10);
    return label;
}

// "42" gives 42, while an empty or non-numeric text fails to parse and gives 0. Callers treat
// anything not above 0 as no receipt order.
qint64 ReturnFromReceiptPage::workingId() const
{
    bool ok = false;
    const qint64 id = m_idText.toLongLong(&ok);
    return ok ? id : 0;
}

QWidget* ReturnFromReceiptPage::shownView() const { return m_area->currentWidget(); }

// The old receipt order belongs to the previous supplier, so it is dropped with its id and lines.
// The selection is cleared before clearLines(), because showLines() looks at it to decide which
// empty text to show.
void ReturnFromReceiptPage::chooseSupplier()
{
    m_receipt->setSelected(std::nullopt);
    const std::optional<Fournisseur>& supplier = m_supplier->selected();
    m_receipt->setEnabled(supplier && supplier->id);
    m_idText.clear();
    clearLines();
}

// The old lines go before the new ones are asked for, so quantities typed for one receipt order
// are never on screen under the id of another. A selection without an id leaves m_idText empty and
// loads nothing.
void ReturnFromReceiptPage::chooseReceipt()
{
    const std::optional<Achat>& receipt = m_receipt->selected();
    m_idText = receipt && receipt->id ? QString::number(*receipt->id) : QString();
    clearLines();
    if (receipt && receipt->id)
        load();
}

// Cancelling comes first, so that an answer for the previous receipt order does not fill the list
// later. m_loading is reset by hand, as it is otherwise cleared only in the callbacks of a load.
void ReturnFromReceiptPage::clearLines()
{
    m_load.cancel();
    m_loading = false;
    showLines({});
}

// Used for the opening id, a picked receipt order, a retry and a refusal as already done. Without
// a positive id or a live controller it returns and leaves the current view as it is.
void ReturnFromReceiptPage::load()
{
    const qint64 id = workingId();
    if (id <= 0 || !m_controller)
        return;
    // Set before refreshFooter(), which reads it to disable Create: the lines still held may be
    // about to be replaced.
    m_loading = true;
    m_area->setCurrentWidget(m_progress);
    refreshFooter();
    m_load.start(
        this, m_controller->fetchReturnablesForReceipt(id),
        [this](QList<ReturnableLine> lines) {
            m_loading = false;
            showLines(std::move(lines));
        },
        [this](const std::exception_ptr& error) { showLoadFailure(error); });
}

// Replaces the lines and all their row widgets together. Row i, m_quantities[i] and m_lines[i]
// describe the same line, and both the edit handler and showUnconfirmed() rely on that. An empty
// list is valid and leads to the empty view.
void ReturnFromReceiptPage::showLines(QList<ReturnableLine> lines)
{
    m_lines = std::move(lines);
    // deleteLater() leaves the widgets alive until the event loop runs, so they are hidden now to
    // keep them from showing among the new rows.
    for (QWidget* row : std::as_const(m_rowWidgets)) {
        row->hide();
        row->deleteLater();
    }
    m_rowWidgets.clear();
    m_quantities.clear();
    // takeAt() hands over the layout item, which must be deleted here. That does not delete the
    // widget it holds, which the loop above has already scheduled.
    while (QLayoutItem* item = m_rowsColumn->takeAt(0))
        delete item;
    // Tab goes from the receipt picker through the quantities in row order to the reason. With no
    // picker the chain starts at the first quantity, and with no rows either there is nothing to
    // link.
    QWidget* previous = m_receipt ? m_receipt->display() : nullptr;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const ReturnableLine& line = m_lines.at(i);
        auto* row = new QWidget(m_list);
        row->setObjectName(QStringLiteral("returnableRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(16, 6, 16, 6);
        layout->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* title = new ElidedLabel(productLine(line), row);
        title->setObjectName(QStringLiteral("returnableTitle"));
        title->setTextStyle(14, QFont::DemiBold);
        title->setColor(AppTheme::colors().textPrimary);
        auto* subtitle = new QLabel(quantitiesLine(line), row);
        subtitle->setObjectName(QStringLiteral("returnableQuantities"));
        subtitle->setWordWrap(true);
        setRole(subtitle, Role::muted);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        auto* quantity = new QLineEdit(row);
        quantity->setObjectName(QStringLiteral("returnableQuantity"));
        quantity->setPlaceholderText(QStringLiteral("Qté à retourner"));
        quantity->setAccessibleName(QStringLiteral("Qté à retourner"));
        quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        quantity->setFixedWidth(140);
        // style: room for the whole "Qté à retourner" in its 140 pixels, narrower than a form's field.
        quantity->setStyleSheet(QStringLiteral("QLineEdit { padding-left: 8px; padding-right: 8px; }"
                                               "QLineEdit:focus { padding-left: 7px; padding-right: 7px; }"));
        AmountInput::attach(quantity, ReturnFromReceipt::quantityRule());
        // textChanged also fires on setText(), which is how the quantities restored by
        // showUnconfirmed() reach m_lines. The index is captured rather than a reference, because
        // m_lines can be replaced or cleared while a row still exists; the bounds check covers a
        // shorter list.
        connect(quantity, &QLineEdit::textChanged, this, [this, i](const QString& text) {
            if (i >= m_lines.size())
                return;
            // The field keeps what was typed; what is counted and sent stays within the returnable.
            ReturnableLine& edited = m_lines[i];
            edited.quantityToReturn = ReturnFromReceipt::quantityToReturn(text, edited.returnableQty);
            refreshFooter();
        });
        layout->addLayout(texts, 1);
        layout->addWidget(quantity);
        // Dividers go between rows, so three lines make two of them. They join m_rowWidgets to be
        // removed with the rows, which means its indexes do not match those of m_lines.
        if (i > 0) {
            auto* line = new QFrame(m_list);
            line->setFrameShape(QFrame::HLine);
            line->setFixedHeight(1);
            setRole(line, Role::divider);
            m_rowsColumn->addWidget(line);
            m_rowWidgets.append(line);
        }
        m_rowsColumn->addWidget(row);
        m_rowWidgets.append(row);
        m_quantities.append(quantity);
        if (previous)
            setTabOrder(previous, quantity);
        previous = quantity;
    }
    if (previous)
        setTabOrder(previous, m_reason);
    // Runs once every row exists and its handler is connected; earlier, the restored quantities
    // would have no field to go into.
    showUnconfirmed();
    if (m_lines.isEmpty()) {
        // A receipt order set with no lines means nothing is returnable; otherwise the user still
        // has to choose one.
        m_empty->setText(m_openedId || (m_receipt && m_receipt->selected()) ? kNoneReturnable : kChooseFirst);
        m_area->setCurrentWidget(m_empty);
    } else {
        m_area->setCurrentIndex(3);
        // The list is made current first, as a field on a hidden page could not take the focus.
        // With pickers the focus is left where the user has it.
        if (m_openedId && !m_quantities.isEmpty())
            m_quantities.first()->setFocus(Qt::OtherFocusReason);
    }
    refreshFooter();
}

// Brings back a request whose outcome is still unknown, after a reload or when the page is opened
// again. An empty list is skipped at once, since there would be no row to fill.
void ReturnFromReceiptPage::showUnconfirmed()
{
    const ReturnOrdersController::FromReceipt* pending
        = m_controller && !m_lines.isEmpty() ? m_controller->unconfirmedFromReceipt(workingId()) : nullptr;
    if (!pending)
        return;
    for (const QJsonValue& value : pending->lines) {
        const QJsonObject asked = value.toObject();
        const qint64 lineId = asked.value(QStringLiteral("receiptOrderLineId")).toInteger();
        for (qsizetype i = 0; i < m_lines.size() && i < m_quantities.size(); ++i)
            if (m_lines.at(i).receiptOrderLineId == lineId)
                m_quantities.at(i)->setText(
                    fixedDecimals(asked.value(QStringLiteral("quantity")).toDouble(), 0));
    }
    m_reason->setText(pending->reason.value_or(QString()));
    SnackbarUtil::showInfo(this,
        QStringLiteral(
            "Le bon de retour demandé n'est pas confirmé : ses quantités sont reprises. « Créer le "
            "bon de retour » le renvoie tel quel, il ne sera pas fait deux fois."));
}

// Dropping the lines leaves nothing to request, so Create stays disabled until a retry succeeds.
// The lines must be cleared before refreshFooter() counts them.
void ReturnFromReceiptPage::showLoadFailure(const std::exception_ptr& error)
{
    m_loading = false;
    m_lines.clear();
    m_error->setMessage(failureWords(error));
    m_area->setCurrentWidget(m_error);
    refreshFooter();
}

// Must be called after each change to the lines, m_loading or m_creating, as nothing here updates
// itself. The line count covers every loaded line: three lines with one quantity typed still read
// "Total lignes: 3".
void ReturnFromReceiptPage::refreshFooter()
{
    m_lineCount->setText(QStringLiteral("Total lignes: %1").arg(m_lines.size()));
    m_total->setText(
        QStringLiteral("Total à retourner: ") + fixedDecimals(ReturnFromReceipt::totalToReturn(m_lines), 0));
    // create() builds its request with the same function, so the button is enabled only when there
    // is a line to send.
    const bool some = !ReturnFromReceipt::requestLines(m_lines).isEmpty();
    m_create->setEnabled(some && workingId() > 0 && !m_loading && !m_creating);
}

// The button's conditions are checked again because create() is public and askAgain() calls it
// directly. Lines and reason are copied before the write starts, so later typing does not alter
// the request under way.
void ReturnFromReceiptPage::create()
{
    const qint64 id = workingId();
    const QJsonArray lines = ReturnFromReceipt::requestLines(m_lines);
    if (lines.isEmpty() || id <= 0 || m_loading || m_creating || !m_controller)
        return;
    const QString typed = m_reason->text().trimmed();
    // A reason of spaces only is sent as none, not as an empty text.
    const std::optional<QString> reason = typed.isEmpty() ? std::nullopt : std::optional<QString>(typed);
    // What a return made of this press holds: each line's article, quantity, batch and expiry.
    QList<ReturnOrderLine> asked;
    for (const ReturnableLine& line : std::as_const(m_lines)) {
        // Lines with no quantity, or with 0, are not part of the return and would spoil the
        // comparison made by findFromReceipt().
        if (line.quantityToReturn.value_or(0) <= 0)
            continue;
        ReturnOrderLine made = ReturnOrderLine::empty();
        made.productId = line.productId;
        made.quantity = *line.quantityToReturn;
        made.lotNumber = line.lotNumber;
        made.expiryDate = line.expiryDate;
        asked.append(made);
    }
    // Blocks a second press until created() resets it; the footer is refreshed to show it on the
    // button.
    m_creating = true;
    refreshFooter();
    // The write may outlive the page, so its lambdas hold a guarded pointer to the controller and
    // shared ownership of the use case instead of reaching them through this.
    QPointer<ReturnOrdersController> controller = m_controller;
    const std::shared_ptr<ReturnOrdersUseCase> useCase = m_controller->useCase();
    // Kept by the controller while the outcome is unknown: creating again, from this page or from
    // it opened again, gives back the return if it was made.
    ReturnOrdersController::FromReceipt& pending = m_controller->fromReceipt(id);
    // While an earlier request is pending its lines and reason are kept. If 3 was asked with no
    // answer and 5 is typed now, the entry still says 3, which is what showUnconfirmed() must
    // restore.
    if (!pending.intent.isPending()) {
        pending.lines = lines;
        pending.reason = reason;
    }
    // pending is a reference into the controller, whose entry may be forgotten meanwhile, so the
    // lambdas capture a copy of the intent.
    const WriteIntent intent = pending.intent;
    startTask(this,
        writeOnce(
            intent,
            [controller, lines, id, reason](IdempotencyKey key) -> QCoro::Task<ReturnOrder> {
                if (!controller)
                    throw std::runtime_error("page closed");
                return controller->createFromReceipt(lines, id, reason, std::move(key));
            },
            [useCase, id, asked, reason] {
                return return_order_writes::findFromReceipt(useCase, id, asked, reason);
            },
            ReadAfterDone::whenRetried),
        [this, controller, id, intent](const WriteResult<ReturnOrder>& result) {
            // A settled intent is forgotten before created() runs, so a second return asked from
            // there starts with a new entry. While it is still pending the entry stays for the
            // next attempt.
            if (controller && !intent.isPending())
                controller->forgetFromReceipt(id);
            created(result);
        });
}

// A saved record closes the page, or leads to askAgain() when it comes from an earlier request.
// Any other outcome keeps the page open with its quantities.
void ReturnFromReceiptPage::created(const WriteResult<ReturnOrder>& result)
{
    // Must come first: create() returns at once while this is set, and askAgain() may call it.
    m_creating = false;
    if ((result.isSaved() || result.earlierIsSaved()) && result.record) {
        if (result.earlier) {
            // The answer is ignored because askAgain() itself finishes the page or starts the
            // second return.
            startTask(this, askAgain(*result.record), [](bool) {});
            return;
        }
        done(*result.record);
        return;
    }
    refreshFooter();
    SnackbarUtil::showError(
        this, writeFailureWords(result, QStringLiteral("La création n'est pas confirmée")));
    // Refused as done, what is still returnable is read again.
    if (result.status == WriteStatus::alreadyDone)
        load();
}

// Reached from a direct success and from a declined second return. When the return has no number
// its id is shown instead, so id 42 reads "Bon de retour créé: 42".
void ReturnFromReceiptPage::done(const ReturnOrder& made)
{
    markSaved();
    const QString number = made.number.value_or(QString());
    SnackbarUtil::showSuccess(this,
        QStringLiteral("Bon de retour créé: ")
            + (number.isEmpty() ? QString::number(made.id.value_or(0)) : number));
    finish(true);
}

// The return first asked, settled in place of what was typed since, is made: the server built it
// from the receipt order's lines, so what was typed since is another return, made only when the
// user says so.
QCoro::Task<bool> ReturnFromReceiptPage::askAgain(ReturnOrder made)
{
    // The page can be destroyed while the question is open, so no member may be touched after the
    // await until this pointer is checked. made is a parameter by value and therefore survives the
    // wait.
    QPointer<ReturnFromReceiptPage> self = this;
    // Adds up what the server recorded: lines of 2 and 3 make 5, shown beside the total now typed.
    double first = 0;
    for (const ReturnOrderLine& line : made.lines)
        first += line.quantity;
    QCoro::Task<bool> asking = askSecondWrite(this,
        QStringLiteral(
            "Le bon de retour de %1 article(s) est enregistré. Créer aussi un retour de %2 article(s) ?")
            .arg(fixedDecimals(first, 0), fixedDecimals(ReturnFromReceipt::totalToReturn(m_lines), 0)));
    const bool again = co_await asking;
    if (!self)
        co_return false;
    // Declining is still a success, since the earlier return exists; the page closes with that one
    // and what was typed since is dropped.
    if (!again) {
        done(made);
        co_return false;
    }
    // Asked of the server as it was typed, under a key of its own.
    create();
    co_return true;
}

} // namespace zantiro
