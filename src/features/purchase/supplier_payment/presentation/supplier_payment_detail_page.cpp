/*
 * Builds the supplier payment editor and keeps its parts in step with one shared editor state.
 * User actions change that state and then call refresh, which redraws the target card, balance,
 * summary, lines, allocation and footer from it; a change in the supplier's open orders leads to
 * the same refresh. The first reading is put off until the constructor has returned, and may end
 * by taking up a request that was sent but not confirmed. Leaving goes through a guard that asks
 * before typed input is lost, and the outcome is reported to the opener once, either by finish or
 * by the destructor.
 */
#include "features/purchase/supplier_payment/presentation/supplier_payment_detail_page.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/picker/searchable_picker.h"
#include "core/navigation/navigator.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/purchase/supplier_payment/controllers/open_receipt_orders_controller.h"
#include "features/purchase/supplier_payment/controllers/supplier_payment_saves.h"
#include "features/purchase/supplier_payment/presentation/supplier_balance_card.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_allocation_view.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_line_dialog.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_lines_view.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_parts.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_summary_card.h"
#include "features/purchase/supplier_payment/presentation/supplier_selector.h"
#include "features/purchase/supplier_payment/supplier_payment_providers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <utility>

namespace zantiro {

// m_state is built from m_params, not from the argument that was moved away, so m_params has to
// stay declared before m_state in the class. A target id is passed only when the page is asked to
// target an order and an id is present; either one alone gives an untargeted editor.
SupplierPaymentDetailPage::SupplierPaymentDetailPage(
    ProviderContainer& container, SupplierPaymentDetailPageParams params, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_params(std::move(params))
    , m_state(m_params.readOnly,
          m_params.targetsReceiptOrder && m_params.receiptOrderId ? m_params.receiptOrderId : std::nullopt)
{
    setObjectName(QStringLiteral("supplierPaymentDetailPage"));
    m_saves = m_container.read(supplierPaymentSavesProvider);
    m_subject = SupplierPaymentSaves::subjectOf(m_params.paymentId, m_state.targetedReceiptOrderId());
    // A read-only page, or one without a save registry, gets a record of its own that is shared
    // with no other editor. Otherwise the record comes from the registry under the subject, which
    // is how a reopened editor finds a save begun earlier.
    m_save = m_params.readOnly || !m_saves ? std::make_shared<SupplierPaymentSave>() : m_saves->of(m_subject);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new PageAppBar(titleFor(m_params), {}, true, this);
    column->addWidget(m_appBar);

    m_targetCard = payment_parts::card(this, QStringLiteral("supplier_payment_target_card"));
    auto* targetColumn = new QVBoxLayout(m_targetCard);
    m_targetText = payment_parts::wrapped(QString(), m_targetCard);
    m_targetText->setObjectName(QStringLiteral("supplier_payment_target_text"));
    targetColumn->addWidget(m_targetText);
    auto* targetHolder = new QWidget(this);
    auto* targetRow = new QVBoxLayout(targetHolder);
    targetRow->setContentsMargins(16, 8, 16, 0);
    targetRow->addWidget(m_targetCard);
    column->addWidget(targetHolder);
    // Hidden until refreshTargetCard knows what to say about the order.
    m_targetCard->setVisible(false);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("supplier_payment_scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(m_scroll);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(16, 12, 16, 16);
    contentColumn->setSpacing(12);
    contentColumn->addWidget(buildHeader());
    m_balanceSlot = new QVBoxLayout;
    contentColumn->addLayout(m_balanceSlot);

    m_summary = new SupplierPaymentSummaryCard(content);
    contentColumn->addWidget(m_summary);

    QFrame* lines = payment_parts::card(content, QStringLiteral("supplier_payment_lines"));
    auto* linesColumn = new QVBoxLayout(lines);
    auto* linesHeading = new QHBoxLayout;
    auto* linesTitle = new QLabel(QStringLiteral("Modes de paiement"), lines);
    setRole(linesTitle, Role::sectionTitle);
    linesHeading->addWidget(linesTitle, 1);
    m_addLine = new QPushButton(AppIcons::icon(AppIcon::add), QStringLiteral("Ajouter"), lines);
    m_addLine->setObjectName(QStringLiteral("supplier_payment_add_line"));
    m_addLine->setVisible(!m_params.readOnly);
    connect(m_addLine, &QPushButton::clicked, this, &SupplierPaymentDetailPage::openPaymentLineDialog);
    linesHeading->addWidget(m_addLine);
    linesColumn->addLayout(linesHeading);
    m_lineTiles = new SupplierPaymentLinesView(lines);
    connect(m_lineTiles, &SupplierPaymentLinesView::removeRequested, this,
        &SupplierPaymentDetailPage::deletePaymentLine);
    connect(m_lineTiles, &SupplierPaymentLinesView::chooseRequested, this,
        &SupplierPaymentDetailPage::openPaymentLineDialog);
    linesColumn->addWidget(m_lineTiles);
    contentColumn->addWidget(lines);

    m_allocation = new SupplierPaymentAllocationView(m_state, content);
    m_allocation->setObjectName(QStringLiteral("supplier_payment_allocation_view"));
    connect(m_allocation, &SupplierPaymentAllocationView::autoAllocateToggled, this,
        &SupplierPaymentDetailPage::setAutoAllocate);
    // Typing an amount has already changed the state by the time this signal comes, so a redraw is
    // enough and no spread is run over what the user typed.
    connect(m_allocation, &SupplierPaymentAllocationView::edited, this, [this] { refresh(); });
    contentColumn->addWidget(m_allocation);
    contentColumn->addStretch(1);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);
    column->addWidget(buildFooter());

    // Child of the page and in no layout, so it can lie over the whole form; loadDetail and
    // resizeEvent give it its size.
    m_overlay = new QWidget(this);
    m_overlay->setObjectName(QStringLiteral("supplier_payment_loading"));
    // A veil of the surface over the form while it loads.
    QColor veil = AppTheme::colors().surface;
    // 140 out of 255 is about 55 % opaque, so the form stays visible underneath.
    veil.setAlpha(140);
    QPalette veiled = m_overlay->palette();
    veiled.setColor(QPalette::Window, veil);
    m_overlay->setPalette(veiled);
    // A plain child widget does not paint its palette's Window colour by itself; without this the
    // veil would be invisible.
    m_overlay->setAutoFillBackground(true);
    auto* overlayColumn = new QVBoxLayout(m_overlay);
    overlayColumn->addWidget(new CircularProgressIndicator(m_overlay), 0, Qt::AlignCenter);
    m_overlay->hide();

    m_ordersSubscription = m_container.listen(openReceiptOrdersControllerProvider,
        [this](const OpenReceiptOrdersController::State&) { refresh(); });

    // Three openings: a stored payment, a new payment for a given order, and any other new
    // payment, which includes a targeted one whose supplier id is 0. The zero timers run once
    // control is back in the event loop, and having the page as context cancels them if it is
    // destroyed first.
    if (m_params.paymentId) {
        QTimer::singleShot(0, this, [this] { loadDetail(); });
    } else if (m_params.targetsReceiptOrder && m_params.supplierId > 0) {
        // The automatic spread starts switched off here, before the amount is prefilled.
        m_state.setAutoAllocateEnabled(false);
        // The prefill goes first, so an unconfirmed request, if there is one, has the last word
        // over it.
        QTimer::singleShot(0, this, [this] {
            prefillFromReceiptOrder();
            resumeUnconfirmed();
        });
    } else {
        QTimer::singleShot(0, this, [this] { resumeUnconfirmed(); });
    }
    // Runs before any of the timers above, so the page is first drawn from the initial state and
    // the views are filled in later.
    refresh();
}

SupplierPaymentDetailPage::~SupplierPaymentDetailPage()
{
    // Nothing left unconfirmed: the next editor of this payment starts afresh.
    if (m_saves && !m_params.readOnly && !m_save->unconfirmed())
        m_saves->forget(m_subject);
    // Covers a page destroyed without passing through finish, such as one left with nothing to
    // save: the opener still hears that nothing was saved, and never hears it twice.
    if (!m_reported && m_params.onClosed)
        m_params.onClosed(false);
}

// Read-only wins over a target. The number is trimmed first, so " 12 " gives "Ajouter un règlement
// au 12", while a number made of blanks falls back to the wording without one.
QString SupplierPaymentDetailPage::titleFor(const SupplierPaymentDetailPageParams& params)
{
    if (params.readOnly)
        return QStringLiteral("Détail règlement fournisseur");
    if (params.targetsReceiptOrder && params.receiptOrderId) {
        const QString number = params.receiptOrderNumber.value_or(QString()).trimmed();
        return number.isEmpty() ? QStringLiteral("Ajouter un règlement pour ce BE")
                                : QStringLiteral("Ajouter un règlement au ") + number;
    }
    return QStringLiteral("Nouveau règlement fournisseur");
}

QString SupplierPaymentDetailPage::title() const { return m_appBar->title(); }

bool SupplierPaymentDetailPage::isTargeted() const { return m_state.targetedReceiptOrderId().has_value(); }

QWidget* SupplierPaymentDetailPage::buildHeader()
{
    QFrame* header = payment_parts::card(this, QStringLiteral("supplier_payment_header"));
    auto* fields = new FlowLayout(header, 16);
    fields->setContentsMargins(16, 12, 16, 12); // as the cards under it
    m_supplier = SupplierSelector::make(m_container, m_container.read(schedulerProvider), header);
    m_supplier->setFixedWidth(420);
    // Matches the refusal in chooseSupplier, so the field does not offer a choice that would be
    // ignored.
    m_supplier->setEnabled(!m_params.readOnly && !m_params.targetsReceiptOrder);
    // The signal is also checked for an actual selection, since selected() may be empty and is
    // dereferenced to call chooseSupplier.
    connect(m_supplier, &SearchablePickerBase::picked, this, [this] {
        if (m_supplier->selected())
            chooseSupplier(*m_supplier->selected());
    });
    QWidget* supplierField = labelledField(QStringLiteral("Fournisseur"), m_supplier, header);
    supplierField->setFixedWidth(420);
    fields->addWidget(supplierField);
    m_note = new QLineEdit(header);
    m_note->setObjectName(QStringLiteral("supplier_payment_note"));
    m_note->setPlaceholderText(QStringLiteral("Ex : règlement fournisseur..."));
    m_note->setAccessibleName(QStringLiteral("Note"));
    m_note->setEnabled(!m_params.readOnly);
    QWidget* noteField = labelledField(QStringLiteral("Note"), m_note, header);
    noteField->setFixedWidth(420);
    fields->addWidget(noteField);
    setTabOrder(m_supplier->display(), m_note);
    return header;
}

// The chip row is left empty here; refreshFooter fills it, and does so again at each refresh. The
// two buttons exist on a read-only page too but are hidden, so refreshFooter can set them without
// a null test.
QWidget* SupplierPaymentDetailPage::buildFooter()
{
    auto* footer = new QFrame(this);
    footer->setObjectName(QStringLiteral("supplier_payment_footer"));
    setRole(footer, Role::card);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 8, 16, 8);
    auto* chips = new QWidget(footer);
    m_footerChips = new FlowLayout(chips, 8);
    m_footerChips->setContentsMargins(0, 0, 0, 0);
    row->addWidget(chips, 1);
    m_draft = new QPushButton(AppIcons::icon(AppIcon::save), QStringLiteral("Brouillon"), footer);
    m_draft->setObjectName(QStringLiteral("supplier_payment_draft"));
    m_draft->setProperty("variant", QStringLiteral("outlined"));
    m_validate = new QPushButton(
        AppIcons::icon(AppIcon::check, AppTheme::colors().onPrimary), QStringLiteral("Valider"), footer);
    m_validate->setObjectName(QStringLiteral("supplier_payment_validate"));
    connect(m_draft, &QPushButton::clicked, this, &SupplierPaymentDetailPage::saveDraft);
    connect(m_validate, &QPushButton::clicked, this, &SupplierPaymentDetailPage::saveAndValidate);
    m_draft->setVisible(!m_params.readOnly);
    m_validate->setVisible(!m_params.readOnly);
    row->addWidget(m_draft, 0, Qt::AlignVCenter);
    row->addWidget(m_validate, 0, Qt::AlignVCenter);
    return footer;
}

// A widget can be shown several times. Once the guard is in place later shows return early, which
// also keeps them from pulling the focus away from the field the user was in.
void SupplierPaymentDetailPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_guarded)
        return;
    // The navigator is looked up here and not in the constructor because it is found from the
    // page's place in the widget tree.
    if (Navigator* navigator = Navigator::of(this)) {
        m_guarded = true;
        // The navigator holds this function and might call it after the page is gone; the pointer
        // is then null and leaving is allowed.
        QPointer<SupplierPaymentDetailPage> self = this;
        navigator->setLeaveGuard(this, [self] { return !self || self->requestLeave(); });
    }
    if (m_supplier->isEnabled())
        m_supplier->display()->setFocus();
    else if (m_note->isEnabled())
        m_note->setFocus();
}

void SupplierPaymentDetailPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
}

// The single way out once the outcome is known, whether after a save or after the user gives up. A
// save ends the need for the shared record, so it is forgotten; giving up leaves that decision to
// the destructor, which keeps a record that is still unconfirmed.
void SupplierPaymentDetailPage::finish(bool saved)
{
    if (saved && m_saves)
        m_saves->forget(m_subject);
    if (!m_reported) {
        // Set before the callback runs, so that neither a call back into finish nor the destructor
        // can report a second time.
        m_reported = true;
        if (m_params.onClosed)
            m_params.onClosed(saved);
    }
    Navigator* navigator = Navigator::of(this);
    // If another page is on top, popping would close that one instead, so nothing is popped.
    if (navigator && navigator->currentPage() == this)
        navigator->pop();
}

// Answers the leave guard at once. With nothing unsaved it lets the page go; otherwise it refuses
// this attempt and opens a question, and it is the confirmation that later closes the page through
// finish(false).
bool SupplierPaymentDetailPage::requestLeave()
{
    if (!m_state.hasUnsavedInput(m_note->text(), m_saving))
        return true;
    Confirmation question;
    question.title = QStringLiteral("Abandonner ce règlement ?");
    question.text = QStringLiteral("Les informations saisies (montant, mode de paiement, note) n'ont pas été "
                                   "enregistrées et seront perdues.");
    question.confirmLabel = QStringLiteral("Abandonner");
    question.cancelLabel = QStringLiteral("Continuer la saisie");
    question.objectName = QStringLiteral("supplier_payment_leave_dialog");
    question.destructive = true;
    askConfirmation(this, question, [this] { finish(false); });
    return false;
}

// ---- lines ----

void SupplierPaymentDetailPage::openPaymentLineDialog()
{
    if (m_params.readOnly)
        return;
    SupplierPaymentLineDialog::ask(
        this, m_state.proposedAmount(), [this](std::optional<SupplierPaymentLineRequestModel> line) {
            // No line means the dialog was closed without a choice, and the payment stays as it
            // was.
            if (!line)
                return;
            m_state.addLine(*line);
            // The refresh comes first so that the new line's inputs exist when syncTexts writes
            // their amounts. The spread waits for the next turn of the event loop, after the
            // dialog's callback has returned.
            refresh();
            m_allocation->syncTexts();
            if (m_state.autoAllocateEnabled())
                QTimer::singleShot(0, this, [this] { runAutoAllocate(); });
        });
}

// An index outside the list is ignored, so a late click on a tile that no longer matches a line
// does no harm. The state decides whether removing the line counts as a replacement, which asks
// first and then opens the dialog for another payment mode.
void SupplierPaymentDetailPage::deletePaymentLine(int index)
{
    if (m_params.readOnly || index < 0 || index >= m_state.lines().size())
        return;
    // Worked out while the line is still there; after the removal the index would point to another
    // line or to none.
    const bool replacement = m_state.isReplacement(index);
    // Captured by value because the confirmation may run this after the method has returned.
    auto remove = [this, index, replacement] {
        // The key is read before removeLine for the same reason as the flag above, then used to
        // drop the texts typed for that line.
        const QString key = m_state.lines().at(index).lineKey.value_or(QString());
        m_state.removeLine(index);
        m_allocation->forgetLine(key);
        refresh();
        // The remaining lines are spread again, since the orders the removed line was paying have
        // room once more.
        if (m_state.autoAllocateEnabled())
            runAutoAllocate();
        if (replacement)
            openPaymentLineDialog();
    };
    if (!replacement) {
        remove();
        return;
    }
    Confirmation question;
    question.title = QStringLiteral("Remplacer le mode de paiement ?");
    // The amount is taken from the line about to go, for the text of the question only.
    question.text = QStringLiteral("C'est le seul mode de paiement de ce règlement. Le BE et le montant (")
        + payment_parts::dinars(m_state.lines().at(index).amount)
        + QStringLiteral(
            ") restent conservés : vous pourrez choisir immédiatement un autre mode de paiement.");
    question.confirmLabel = QStringLiteral("Choisir un autre mode");
    question.objectName = QStringLiteral("supplier_payment_replace_dialog");
    askConfirmation(this, question, remove);
}

// ---- allocation ----

void SupplierPaymentDetailPage::setAutoAllocate(bool enabled)
{
    // Switching the option on spreads the amounts straight away; switching it off only records the
    // choice and starts no new spread.
    m_state.setAutoAllocateEnabled(enabled);
    if (enabled)
        runAutoAllocate();
}

// When the state reports that it spread nothing, the page is left alone. While the orders are
// loading or have failed, the list given to the state is empty.
void SupplierPaymentDetailPage::runAutoAllocate()
{
    if (!m_state.autoAllocate(openOrders()))
        return;
    // The spread writes amounts to the state, so the inputs take them first and the totals around
    // them follow.
    m_allocation->syncTexts();
    refresh();
}

// The orders come through openOrders, which is empty during loading and after an error, so both
// conditions are passed beside the list to let the view tell them from a supplier with no open
// order.
void SupplierPaymentDetailPage::refreshAllocation()
{
    const OpenReceiptOrdersController::State state = m_container.read(openReceiptOrdersControllerProvider);
    SupplierPaymentAllocationView::Shown shown;
    shown.readOnly = m_params.readOnly;
    shown.loading = m_loading;
    // Points into the page's own copy and stays valid only until m_payment is replaced or cleared;
    // null until a payment has been read.
    shown.payment = m_payment ? &*m_payment : nullptr;
    shown.ordersLoading = state.isLoading();
    shown.ordersError = state.hasError() ? state.error() : nullptr;
    shown.orders = openOrders();
    m_allocation->show(shown);
}

// ---- views ----

void SupplierPaymentDetailPage::refresh()
{
    // Redraws from what the state and the order provider hold now, so callers change the state
    // before calling this. It runs at each typed amount, which is why showBalanceFor skips
    // unchanged suppliers.
    refreshTargetCard();
    showBalanceFor(m_state.supplierId());
    refreshSummary();
    refreshLines();
    refreshAllocation();
    refreshFooter();
    // The lines and the allocation are made again after the footer: Tab still reads the page in
    // order, the footer last.
    tabInReadingOrder(this);
}

void SupplierPaymentDetailPage::refreshTargetCard()
{
    const OpenReceiptOrdersController::State state = m_container.read(openReceiptOrdersControllerProvider);
    const bool shown = isTargeted() && !m_params.readOnly && !state.isLoading() && !state.hasError();
    // The holder is hidden along with the card, or its margins would leave an empty strip under
    // the app bar.
    m_targetCard->parentWidget()->setVisible(shown);
    m_targetCard->setVisible(shown);
    if (!shown)
        return;
    const std::optional<OpenReceiptOrder> order = targetedOrder();
    // The label is the number given by the opener, else the one read with the order, else the id:
    // with neither number, order 42 shows as "BE #42".
    QString label = m_params.receiptOrderNumber.value_or(QString()).trimmed();
    if (label.isEmpty())
        label = order && order->numberBE ? *order->numberBE
                                         : QStringLiteral("BE #%1").arg(*m_state.targetedReceiptOrderId());
    QString detail;
    // Stays a warning unless the order is found with more than 0.001 left to pay. A rest of 0.001
    // is thus taken as settled, which absorbs rounding in the doubles, while 0.5 gives the plain
    // information tone and the amount due.
    bool warning = true;
    if (!order) {
        detail = QStringLiteral("Ce BE n'est plus disponible (déjà réglé ou modifié).");
    } else if (SupplierPaymentEditorState::remainingSafe(*order) <= 0.001) {
        detail = QStringLiteral("Ce BE est déjà soldé.");
    } else {
        warning = false;
        detail = QStringLiteral("Reste dû sur ce BE: ")
            + payment_parts::dinars(SupplierPaymentEditorState::remainingSafe(*order));
    }
    m_targetText->setText(QStringLiteral("BE concerné\n") + label + QLatin1Char('\n') + detail);
    setTone(m_targetCard, warning ? Tone::warning : Tone::info);
}

// Makes a new card only when the supplier changes; comparing optionals also covers going from a
// supplier to none, which removes the card and adds nothing.
void SupplierPaymentDetailPage::showBalanceFor(std::optional<qint64> supplierId)
{
    if (supplierId == m_balanceFor)
        return;
    m_balanceFor = supplierId;
    if (m_balance) {
        // deleteLater acts only once control is back in the event loop, so the old card is hidden
        // now to keep it from showing beside the new one.
        m_balance->hide();
        m_balance->deleteLater();
        m_balance = nullptr;
    }
    if (supplierId) {
        m_balance = new SupplierBalanceCard(m_container, *supplierId, this);
        m_balanceSlot->addWidget(m_balance);
    }
}

void SupplierPaymentDetailPage::refreshSummary() { m_summary->show(m_state); }

void SupplierPaymentDetailPage::refreshLines()
{
    SupplierPaymentLinesView::Shown shown;
    shown.lines = m_state.lines();
    shown.readOnly = m_params.readOnly;
    shown.targetsOrder = isTargeted();
    // The amount the state retains comes first; the prefilled one serves only when it has none.
    shown.due = m_state.retainedAmount().value_or(m_params.prefillAmount);
    m_lineTiles->show(shown);
}

void SupplierPaymentDetailPage::refreshFooter()
{
    // takeAt hands over the layout item but not its widget, which still belongs to the parent, so
    // both are deleted. The chips are then made again from the current figures.
    while (QLayoutItem* item = m_footerChips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* host = m_footerChips->parentWidget();
    const double rest = m_state.remainingToAllocate();
    m_footerChips->addWidget(
        payment_parts::infoChip(QStringLiteral("Montant"), m_state.paymentAmount(), Tone::neutral, host));
    m_footerChips->addWidget(payment_parts::infoChip(QStringLiteral("Affecté"), m_state.allocatedAmount(),
        payment_parts::toneFor(m_state.hasAllocationOverflow(), false, false), host));
    // The tone depends on the sign of the rest: 40 left to allocate marks the chip as an advance,
    // while 0 or -5 does not.
    m_footerChips->addWidget(payment_parts::infoChip(
        QStringLiteral("Avance"), rest, payment_parts::toneFor(false, rest > 0, false), host));
    // Both buttons go off during a save, so a second click cannot start another one.
    const bool enabled = m_state.canSave() && !m_saving;
    m_draft->setEnabled(enabled);
    m_validate->setEnabled(enabled);
}

// ---- reading back ----

QLineEdit* SupplierPaymentDetailPage::allocationInput(const QString& lineKey, qint64 receiptOrderId) const
{
    return m_allocation->input(lineKey, receiptOrderId);
}

QCheckBox* SupplierPaymentDetailPage::autoAllocateBox() const { return m_allocation->autoAllocateBox(); }

QStringList SupplierPaymentDetailPage::summaryTexts() const { return m_summary->texts(); }

QStringList SupplierPaymentDetailPage::footerTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_footerChips->count(); ++i) {
        // Entries that are not labels are skipped, so the result holds chip texts only, in the
        // order they were added.
        if (const auto* chip = qobject_cast<QLabel*>(m_footerChips->itemAt(i)->widget()))
            texts << chip->text();
    }
    return texts;
}

QStringList SupplierPaymentDetailPage::lineTexts() const { return m_lineTiles->texts(); }

QString SupplierPaymentDetailPage::allocationAreaText() const { return m_allocation->text(); }

QString SupplierPaymentDetailPage::targetCardText() const
{
    // isHidden looks at the card's own flag, not at whether it is on screen, so the text can be
    // read even while the page itself is not shown.
    return m_targetCard->isHidden() ? QString() : m_targetText->text();
}

} // namespace zantiro
