#include "features/purchase/supplier_payment/presentation/supplier_payment_detail_page.h"

#include "common/money/fixed_decimals.h"
#include "common/money/receipt_math.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/purchase/providers/purchases_provider.h"
#include "features/purchase/supplier_payment/controllers/open_receipt_orders_controller.h"
#include "features/purchase/supplier_payment/controllers/supplier_payment_list_controller.h"
#include "features/purchase/supplier_payment/presentation/supplier_balance_card.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_line_dialog.h"
#include "features/purchase/supplier_payment/presentation/supplier_selector.h"
#include "features/purchase/supplier_payment/supplier_payment_providers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

using Editor = SupplierPaymentEditorState;

QString amount3(double value) { return fixedDecimals(ReceiptMath::r3(value), 3); }
QString roundedDinars(double value) { return amount3(value) + QStringLiteral(" DT"); }

QColor chipToneColor(Tone tone)
{
    const AppColors& c = AppTheme::colors();
    switch (tone) {
    case Tone::danger:
        return c.error;
    case Tone::warning:
        return c.warning;
    case Tone::success:
        return c.success;
    case Tone::info:
    case Tone::neutral:
        break;
    }
    return c.menuMuted;
}

Tone toneOf(bool danger, bool warning, bool success)
{
    return danger ? Tone::danger : (warning ? Tone::warning : (success ? Tone::success : Tone::neutral));
}

// A rounded pill in its tone: the label, ": ", the value to 3 decimals and the unit.
QLabel* infoChip(const QString& label, double value, Tone tone, QWidget* parent,
    const QString& unit = QStringLiteral("DT"))
{
    auto* chip = new QLabel(label + QStringLiteral(": ") + amount3(value) + QLatin1Char(' ') + unit, parent);
    chip->setObjectName(QStringLiteral("supplier_payment_info_chip"));
    const QColor color = chipToneColor(tone);
    QColor tint = color;
    tint.setAlpha(26);
    chip->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, %5); border: 1px solid %1;"
                       " border-radius: 12px; padding: 3px 10px; font-weight: 600; }")
            .arg(color.name())
            .arg(tint.red())
            .arg(tint.green())
            .arg(tint.blue())
            .arg(tint.alpha()));
    chip->setProperty("tone", int(tone));
    return chip;
}

QLabel* miniChip(const QString& text, QWidget* parent)
{
    auto* chip = new QLabel(text, parent);
    chip->setObjectName(QStringLiteral("supplier_payment_mini_chip"));
    chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; padding: 2px 8px; }")
                            .arg(AppTheme::colors().shellBorder.name()));
    return chip;
}

QFrame* card(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setProperty("themeRole", QStringLiteral("card"));
    return frame;
}

QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QString typeLabel(const std::optional<QString>& code)
{
    return SupplierPaymentCodes::paymentTypeLabel(code.value_or(QString()).toUpper());
}

QString lineHeading(const QString& type, double amount)
{
    return QStringLiteral("Ligne ") + type + QStringLiteral(" — ") + roundedDinars(amount);
}

void setStatus(QLabel* label, Editor::RowStatus status)
{
    const AppColors& c = AppTheme::colors();
    QString text;
    QColor color;
    switch (status) {
    case Editor::RowStatus::solde:
        text = QStringLiteral("✓ Soldé");
        color = c.success;
        break;
    case Editor::RowStatus::partiel:
        text = QStringLiteral("⏱ Partiel");
        color = c.warning;
        break;
    case Editor::RowStatus::nonAffecte:
        text = QStringLiteral("○ Non affecté");
        color = c.mutedText;
        break;
    }
    label->setText(text);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: 600; }").arg(color.name()));
}

QLabel* rowIcon(AppIcon glyph, const QColor& color, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(AppIcons::icon(glyph, color).pixmap(QSize(18, 18)));
    icon->setFixedSize(20, 20);
    return icon;
}

// A row of an icon and a text.
QWidget* iconRow(AppIcon glyph, const QColor& color, const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rowIcon(glyph, color, row), 0, Qt::AlignTop);
    layout->addWidget(wrapped(text, row), 1);
    return row;
}

// Every text shown under `widget`, in creation order, one per line.
QString textsUnder(const QWidget* widget)
{
    QStringList texts;
    for (const QObject* child : widget->findChildren<QObject*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(child); label && !label->isHidden())
            texts << label->text();
        else if (const auto* box = qobject_cast<const QCheckBox*>(child); box && !box->isHidden())
            texts << box->text();
        else if (const auto* button = qobject_cast<const QToolButton*>(child);
                 button && !button->text().isEmpty())
            texts << button->text();
    }
    return texts.join(QLatin1Char('\n'));
}

} // namespace

SupplierPaymentDetailPage::SupplierPaymentDetailPage(
    ProviderContainer& container, SupplierPaymentDetailPageParams params, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_params(std::move(params))
    , m_state(m_params.readOnly,
          m_params.targetsReceiptOrder && m_params.receiptOrderId ? m_params.receiptOrderId : std::nullopt)
{
    setObjectName(QStringLiteral("supplierPaymentDetailPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new PageAppBar(titleFor(m_params), {}, true, this);
    column->addWidget(m_appBar);

    m_targetCard = card(this, QStringLiteral("supplier_payment_target_card"));
    auto* targetColumn = new QVBoxLayout(m_targetCard);
    m_targetText = wrapped(QString(), m_targetCard);
    m_targetText->setObjectName(QStringLiteral("supplier_payment_target_text"));
    targetColumn->addWidget(m_targetText);
    auto* targetHolder = new QWidget(this);
    auto* targetRow = new QVBoxLayout(targetHolder);
    targetRow->setContentsMargins(16, 8, 16, 0);
    targetRow->addWidget(m_targetCard);
    column->addWidget(targetHolder);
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

    QFrame* summary = card(content, QStringLiteral("supplier_payment_summary"));
    auto* summaryColumn = new QVBoxLayout(summary);
    auto* summaryHeading = new QHBoxLayout;
    m_summaryIcon = new QLabel(summary);
    m_summaryIcon->setFixedSize(22, 22);
    summaryHeading->addWidget(m_summaryIcon);
    m_summaryTitle = new QLabel(summary);
    m_summaryTitle->setObjectName(QStringLiteral("supplier_payment_summary_title"));
    summaryHeading->addWidget(m_summaryTitle, 1);
    summaryColumn->addLayout(summaryHeading);
    auto* summaryChips = new QWidget(summary);
    m_summaryChips = new FlowLayout(summaryChips, 8);
    m_summaryChips->setContentsMargins(0, 0, 0, 0);
    summaryColumn->addWidget(summaryChips);
    contentColumn->addWidget(summary);

    QFrame* lines = card(content, QStringLiteral("supplier_payment_lines"));
    auto* linesColumn = new QVBoxLayout(lines);
    auto* linesHeading = new QHBoxLayout;
    auto* linesTitle = new QLabel(QStringLiteral("Modes de paiement"), lines);
    linesTitle->setProperty("themeRole", QStringLiteral("sectionTitle"));
    linesHeading->addWidget(linesTitle, 1);
    m_addLine = new QPushButton(AppIcons::icon(AppIcon::add), QStringLiteral("Ajouter"), lines);
    m_addLine->setObjectName(QStringLiteral("supplier_payment_add_line"));
    m_addLine->setVisible(!m_params.readOnly);
    connect(m_addLine, &QPushButton::clicked, this, &SupplierPaymentDetailPage::openPaymentLineDialog);
    linesHeading->addWidget(m_addLine);
    linesColumn->addLayout(linesHeading);
    m_lineTiles = new QVBoxLayout;
    linesColumn->addLayout(m_lineTiles);
    contentColumn->addWidget(lines);

    m_allocationSlot = new QVBoxLayout;
    contentColumn->addLayout(m_allocationSlot);
    contentColumn->addStretch(1);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);
    column->addWidget(buildFooter());

    m_overlay = new QWidget(this);
    m_overlay->setObjectName(QStringLiteral("supplier_payment_loading"));
    m_overlay->setAttribute(Qt::WA_StyledBackground);
    m_overlay->setStyleSheet(
        QStringLiteral("QWidget#supplier_payment_loading { background: rgba(255, 255, 255, 140); }"));
    auto* overlayColumn = new QVBoxLayout(m_overlay);
    overlayColumn->addWidget(new CircularProgressIndicator(m_overlay), 0, Qt::AlignCenter);
    m_overlay->hide();

    m_ordersSubscription = m_container.listen(openReceiptOrdersControllerProvider,
        [this](const OpenReceiptOrdersController::State&) { refresh(); });

    if (m_params.paymentId) {
        QTimer::singleShot(0, this, [this] { loadDetail(); });
    } else if (m_params.targetsReceiptOrder && m_params.supplierId > 0) {
        m_state.setAutoAllocateEnabled(false);
        QTimer::singleShot(0, this, [this] { prefillFromReceiptOrder(); });
    }
    refresh();
}

SupplierPaymentDetailPage::~SupplierPaymentDetailPage()
{
    if (!m_reported && m_params.onClosed)
        m_params.onClosed(false);
}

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
    QFrame* header = card(this, QStringLiteral("supplier_payment_header"));
    auto* fields = new FlowLayout(header, 16);
    m_supplier = SupplierSelector::make(m_container, m_container.read(schedulerProvider), header);
    m_supplier->setFixedWidth(420);
    m_supplier->setEnabled(!m_params.readOnly && !m_params.targetsReceiptOrder);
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

QWidget* SupplierPaymentDetailPage::buildFooter()
{
    auto* footer = new QFrame(this);
    footer->setObjectName(QStringLiteral("supplier_payment_footer"));
    footer->setProperty("themeRole", QStringLiteral("card"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 8, 16, 8);
    auto* chips = new QWidget(footer);
    m_footerChips = new FlowLayout(chips, 8);
    m_footerChips->setContentsMargins(0, 0, 0, 0);
    row->addWidget(chips, 1);
    m_draft = new QPushButton(AppIcons::icon(AppIcon::save), QStringLiteral("Brouillon"), footer);
    m_draft->setObjectName(QStringLiteral("supplier_payment_draft"));
    m_draft->setProperty("variant", QStringLiteral("outlined"));
    m_validate
        = new QPushButton(AppIcons::icon(AppIcon::check, Qt::white), QStringLiteral("Valider"), footer);
    m_validate->setObjectName(QStringLiteral("supplier_payment_validate"));
    connect(m_draft, &QPushButton::clicked, this, &SupplierPaymentDetailPage::saveDraft);
    connect(m_validate, &QPushButton::clicked, this, &SupplierPaymentDetailPage::saveAndValidate);
    m_draft->setVisible(!m_params.readOnly);
    m_validate->setVisible(!m_params.readOnly);
    row->addWidget(m_draft, 0, Qt::AlignVCenter);
    row->addWidget(m_validate, 0, Qt::AlignVCenter);
    return footer;
}

void SupplierPaymentDetailPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_guarded)
        return;
    if (Navigator* navigator = Navigator::of(this)) {
        m_guarded = true;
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

void SupplierPaymentDetailPage::finish(bool saved)
{
    if (!m_reported) {
        m_reported = true;
        if (m_params.onClosed)
            m_params.onClosed(saved);
    }
    Navigator* navigator = Navigator::of(this);
    if (navigator && navigator->currentPage() == this)
        navigator->pop();
}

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

// ---- loading ----

void SupplierPaymentDetailPage::loadDetail()
{
    m_loading = true;
    m_overlay->setGeometry(rect());
    m_overlay->show();
    m_overlay->raise();
    auto* controller = m_container.notifier(supplierPaymentListControllerProvider);
    startTask(
        this, controller->findSupplierPaymentById(*m_params.paymentId),
        [this](const SupplierPayment& payment) {
            m_payment = payment;
            m_note->setText(payment.note.value_or(QString()));
            m_state.loadFrom(payment);
            m_allocTexts.clear();
            if (m_state.supplierId()) {
                Fournisseur shown;
                shown.id = m_state.supplierId();
                shown.raisonSociale = m_state.supplierName();
                m_supplier->setSelected(shown);
            }
            if (!m_params.readOnly)
                loadOpenReceiptOrders();
            m_loading = false;
            m_overlay->hide();
            refresh();
        },
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showError(
                this, QStringLiteral("Erreur chargement détail : ") + SnackbarUtil::extractMessage(error));
            m_loading = false;
            m_overlay->hide();
            refresh();
        });
}

void SupplierPaymentDetailPage::prefillFromReceiptOrder()
{
    m_state.prefill(
        m_params.supplierId, m_params.supplierName, m_params.receiptOrderId, m_params.prefillAmount);
    Fournisseur shown;
    shown.id = m_params.supplierId;
    shown.raisonSociale = m_state.supplierName();
    m_supplier->setSelected(shown);
    refresh();
    loadOpenReceiptOrders();
}

void SupplierPaymentDetailPage::loadOpenReceiptOrders()
{
    if (!m_state.supplierId())
        return;
    auto* controller = m_container.notifier(openReceiptOrdersControllerProvider);
    fireAndForget(controller->loadOpenReceiptOrdersBySupplier(*m_state.supplierId()));
}

void SupplierPaymentDetailPage::chooseSupplier(const Fournisseur& supplier)
{
    if (m_params.readOnly || m_params.targetsReceiptOrder)
        return;
    m_state.chooseSupplier(supplier.id, SupplierSelector::label(supplier));
    m_supplier->setSelected(supplier);
    m_allocTexts.clear();
    m_sectionOpen.clear();
    refresh();
    if (supplier.id) {
        loadOpenReceiptOrders();
        m_container.invalidate(supplierBalanceProvider(*supplier.id));
    }
}

QList<OpenReceiptOrder> SupplierPaymentDetailPage::openOrders() const
{
    const OpenReceiptOrdersController::State state = m_container.read(openReceiptOrdersControllerProvider);
    if (state.isLoading() || state.hasError() || !state.value())
        return {};
    return *state.value();
}

std::optional<OpenReceiptOrder> SupplierPaymentDetailPage::targetedOrder() const
{
    const std::optional<qint64> id = m_state.targetedReceiptOrderId();
    if (!id)
        return std::nullopt;
    for (const OpenReceiptOrder& order : openOrders()) {
        if (order.id == *id)
            return order;
    }
    return std::nullopt;
}

QString SupplierPaymentDetailPage::beLabel(qint64 receiptOrderId) const
{
    for (const OpenReceiptOrder& order : openOrders()) {
        if (order.id == receiptOrderId && order.numberBE)
            return *order.numberBE;
    }
    return QStringLiteral("BE #%1").arg(receiptOrderId);
}

// ---- lines ----

void SupplierPaymentDetailPage::openPaymentLineDialog()
{
    if (m_params.readOnly)
        return;
    SupplierPaymentLineDialog::ask(
        this, m_state.proposedAmount(), [this](std::optional<SupplierPaymentLineRequestModel> line) {
            if (!line)
                return;
            m_state.addLine(*line);
            refresh();
            syncAllocationTexts();
            if (m_state.autoAllocateEnabled())
                QTimer::singleShot(0, this, [this] { runAutoAllocate(); });
        });
}

void SupplierPaymentDetailPage::deletePaymentLine(int index)
{
    if (m_params.readOnly || index < 0 || index >= m_state.lines().size())
        return;
    const bool replacement = m_state.isReplacement(index);
    auto remove = [this, index, replacement] {
        const QString key = m_state.lines().at(index).lineKey.value_or(QString());
        m_state.removeLine(index);
        m_allocTexts.remove(key);
        m_sectionOpen.remove(key);
        refresh();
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
    question.text = QStringLiteral("C'est le seul mode de paiement de ce règlement. Le BE et le montant (")
        + roundedDinars(m_state.lines().at(index).amount)
        + QStringLiteral(
            ") restent conservés : vous pourrez choisir immédiatement un autre mode de paiement.");
    question.confirmLabel = QStringLiteral("Choisir un autre mode");
    question.objectName = QStringLiteral("supplier_payment_replace_dialog");
    askConfirmation(this, question, remove);
}

// ---- allocation ----

void SupplierPaymentDetailPage::setAutoAllocate(bool enabled)
{
    m_state.setAutoAllocateEnabled(enabled);
    if (enabled)
        runAutoAllocate();
}

void SupplierPaymentDetailPage::runAutoAllocate()
{
    if (!m_state.autoAllocate(openOrders()))
        return;
    syncAllocationTexts();
    refresh();
}

// Every input shows its pair's amount, "" for a pair without one.
void SupplierPaymentDetailPage::syncAllocationTexts()
{
    for (auto line = m_allocTexts.begin(); line != m_allocTexts.end(); ++line) {
        const AmountsByOrder amounts = m_state.allocationsOf(line.key());
        for (auto text = line->begin(); text != line->end(); ++text)
            *text = amounts.contains(text.key()) ? amount3(amounts.value(text.key())) : QString();
    }
    for (const AllocationRow& row : std::as_const(m_rows)) {
        const QString text = m_allocTexts.value(row.lineKey).value(row.order.id);
        if (row.input->text() != text)
            row.input->setText(text);
    }
}

void SupplierPaymentDetailPage::onAllocationEdited(
    const QString& lineKey, const OpenReceiptOrder& order, QLineEdit* input)
{
    QString dotted = input->text();
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    const double typed = ReceiptMath::r3(SupplierPaymentLineDialog::parse(dotted));
    const double stored = m_state.setManual(lineKey, order, typed);
    if (typed > 0 && stored < typed) {
        input->setText(amount3(stored));
        input->setCursorPosition(input->text().size());
    }
    m_allocTexts[lineKey][order.id] = input->text();
    refresh();
}

QString SupplierPaymentDetailPage::allocationShape() const
{
    const OpenReceiptOrdersController::State state = m_container.read(openReceiptOrdersControllerProvider);
    QStringList parts { m_params.readOnly ? QStringLiteral("ro") : QStringLiteral("rw"),
        m_loading ? QStringLiteral("loading") : QString(), m_payment ? QStringLiteral("payment") : QString(),
        state.isLoading() ? QStringLiteral("wait") : (state.hasError() ? state.errorMessage() : QString()),
        QString::number(m_state.supplierId().value_or(-1)) };
    for (const SupplierPaymentLineRequestModel& line : m_state.lines())
        parts << line.lineKey.value_or(QString());
    for (const OpenReceiptOrder& order : openOrders())
        parts << QString::number(order.id) + QLatin1Char('/') + order.numberBE.value_or(QString());
    for (const auto& item : m_state.historical().items())
        parts << QStringLiteral("h%1=%2").arg(item.first).arg(amount3(item.second));
    return parts.join(QLatin1Char('|'));
}

void SupplierPaymentDetailPage::refreshAllocation()
{
    const QString shape = allocationShape();
    if (shape != m_shape || !m_allocation) {
        m_shape = shape;
        rebuildAllocation();
    }
    updateAllocationRows();
}

void SupplierPaymentDetailPage::rebuildAllocation()
{
    m_rows.clear();
    m_lineChips.clear();
    m_autoBox = nullptr;
    if (m_allocation) {
        m_allocation->hide();
        m_allocation->deleteLater();
    }
    if (m_params.readOnly) {
        m_allocation = readonlyAllocations(this);
        m_allocationSlot->addWidget(m_allocation);
        return;
    }
    QFrame* area = card(this, QStringLiteral("supplier_payment_allocation"));
    m_allocation = area;
    m_allocationSlot->addWidget(area);
    auto* column = new QVBoxLayout(area);
    const OpenReceiptOrdersController::State state = m_container.read(openReceiptOrdersControllerProvider);
    if (state.isLoading()) {
        column->addWidget(new CircularProgressIndicator(area), 0, Qt::AlignCenter);
        return;
    }
    if (state.hasError()) {
        column->addWidget(
            wrapped(QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(state.error()), area));
        return;
    }
    if (!m_state.supplierId()) {
        column->addWidget(wrapped(QStringLiteral("Sélectionnez un fournisseur."), area));
        return;
    }
    const QList<OpenReceiptOrder> orders = openOrders();
    if (orders.isEmpty()) {
        column->addWidget(wrapped(QStringLiteral("Aucun BE avec reste dû pour ce fournisseur."), area));
    } else {
        auto* heading = new QHBoxLayout;
        auto* title = wrapped(isTargeted() ? QStringLiteral("Affectation au BE")
                                           : QStringLiteral("Répartition sur les BE, par ligne de paiement"),
            area);
        title->setProperty("themeRole", QStringLiteral("sectionTitle"));
        heading->addWidget(title, 1);
        m_autoBox
            = new QCheckBox(isTargeted() ? QStringLiteral("Répartir le surplus sur les autres BE ouverts")
                                         : QStringLiteral("Répartition automatique"),
                area);
        m_autoBox->setObjectName(QStringLiteral("supplier_payment_auto_allocate"));
        m_autoBox->setChecked(m_state.autoAllocateEnabled());
        connect(m_autoBox, &QCheckBox::toggled, this, &SupplierPaymentDetailPage::setAutoAllocate);
        heading->addWidget(m_autoBox);
        column->addLayout(heading);
        if (m_state.lines().isEmpty())
            column->addWidget(wrapped(
                QStringLiteral("Ajoutez d’abord un mode de paiement pour activer la répartition sur les BE."),
                area));
        for (const SupplierPaymentLineRequestModel& line : m_state.lines())
            column->addWidget(lineAllocationBlock(line, area));
    }
    if (!m_state.historical().isEmpty()) {
        auto* title
            = wrapped(QStringLiteral("Affectations historiques non rattachées à une ligne précise"), area);
        title->setProperty("themeRole", QStringLiteral("sectionTitle"));
        column->addWidget(title);
        for (const auto& [orderId, amount] : m_state.historical().items())
            column->addWidget(
                wrapped(beLabel(orderId) + QStringLiteral(" : ") + roundedDinars(amount), area));
    }
}

QWidget* SupplierPaymentDetailPage::lineAllocationBlock(
    const SupplierPaymentLineRequestModel& line, QWidget* parent)
{
    const QString key = line.lineKey.value_or(QString());
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("supplier_payment_line_block_") + key);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 8, 0, 0);
    auto* heading = new QLabel(lineHeading(typeLabel(line.paymentType), line.amount), block);
    heading->setStyleSheet(QStringLiteral("font-weight: 700;"));
    column->addWidget(heading);
    auto* chips = new QHBoxLayout;
    LineChips lineChips { key, miniChip(QString(), block), miniChip(QString(), block) };
    chips->addWidget(lineChips.allocated);
    chips->addWidget(lineChips.remaining);
    chips->addStretch(1);
    column->addLayout(chips);
    m_lineChips.append(lineChips);

    const QList<OpenReceiptOrder> orders = openOrders();
    if (!isTargeted()) {
        column->addWidget(allocationTable(key, orders, block));
        return block;
    }
    QList<OpenReceiptOrder> others;
    for (const OpenReceiptOrder& order : orders) {
        if (order.id == *m_state.targetedReceiptOrderId())
            column->addWidget(allocationTable(key, { order }, block));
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
    const bool open = m_sectionOpen.value(key, m_othersExpanded);
    toggle->setChecked(open);
    toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    QWidget* table = allocationTable(key, others, block);
    table->setVisible(open);
    connect(toggle, &QToolButton::toggled, this, [this, key, toggle, table](bool shown) {
        m_sectionOpen.insert(key, shown);
        m_othersExpanded = shown;
        toggle->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
        table->setVisible(shown);
    });
    column->addWidget(toggle, 0, Qt::AlignLeft);
    column->addWidget(table);
    return block;
}

QWidget* SupplierPaymentDetailPage::allocationTable(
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
        label->setProperty("themeRole", QStringLiteral("fieldLabel"));
        grid->addWidget(label, 0, c);
    }
    int r = 1;
    for (const OpenReceiptOrder& order : orders) {
        auto* number = new QLabel(order.numberBE.value_or(QStringLiteral("BE #%1").arg(order.id)), table);
        number->setStyleSheet(QStringLiteral("font-weight: 700;"));
        grid->addWidget(number, r, 0);
        AllocationRow row { lineKey, order, new QLabel(table), new QLineEdit(table), new QLabel(table) };
        row.input->setObjectName(QStringLiteral("supplier_payment_alloc_%1_%2").arg(lineKey).arg(order.id));
        row.input->setFixedWidth(130);
        row.input->setAccessibleName(QStringLiteral("Affecté (cette ligne)"));
        AmountInput::attach(row.input);
        QHash<qint64, QString>& texts = m_allocTexts[lineKey];
        if (!texts.contains(order.id)) {
            const double current = m_state.allocationsOf(lineKey).value(order.id);
            texts.insert(order.id, current > 0 ? amount3(current) : QString());
        }
        row.input->setText(texts.value(order.id));
        QLineEdit* input = row.input;
        connect(input, &QLineEdit::textEdited, this,
            [this, lineKey, order, input] { onAllocationEdited(lineKey, order, input); });
        grid->addWidget(row.rest, r, 1);
        grid->addWidget(row.input, r, 2);
        grid->addWidget(row.status, r, 3);
        m_rows.append(row);
        ++r;
    }
    grid->setColumnStretch(4, 1);
    return table;
}

void SupplierPaymentDetailPage::updateAllocationRows()
{
    for (const AllocationRow& row : std::as_const(m_rows)) {
        const Editor::Row figures = m_state.row(row.lineKey, row.order);
        row.rest->setText(roundedDinars(figures.available));
        row.input->setEnabled(!m_params.readOnly && figures.cap > 0);
        setStatus(row.status, figures.status);
    }
    for (const LineChips& chips : std::as_const(m_lineChips)) {
        for (const SupplierPaymentLineRequestModel& line : m_state.lines()) {
            if (line.lineKey != chips.lineKey)
                continue;
            chips.allocated->setText(
                QStringLiteral("Affecté ") + roundedDinars(m_state.lineAllocated(chips.lineKey)));
            chips.remaining->setText(QStringLiteral("Restant ") + roundedDinars(m_state.lineRemaining(line)));
        }
    }
    if (m_autoBox)
        m_autoBox->setEnabled(!m_params.readOnly && !m_state.lines().isEmpty());
}

QWidget* SupplierPaymentDetailPage::readonlyAllocations(QWidget* parent)
{
    QFrame* area = card(parent, QStringLiteral("supplier_payment_readonly_allocations"));
    auto* column = new QVBoxLayout(area);
    if (m_loading) {
        column->addWidget(new CircularProgressIndicator(area), 0, Qt::AlignCenter);
        return area;
    }
    if (!m_payment) {
        column->addWidget(wrapped(QStringLiteral("Aucun détail disponible."), area));
        return area;
    }
    if (m_payment->allocations.isEmpty()) {
        column->addWidget(
            wrapped(QStringLiteral("Aucune affectation. Ce règlement est une avance fournisseur."), area));
        return area;
    }
    QList<std::optional<qint64>> groups;
    for (const SupplierPaymentAllocation& allocation : m_payment->allocations) {
        if (!groups.contains(allocation.supplierPaymentLineId))
            groups.append(allocation.supplierPaymentLineId);
    }
    for (const std::optional<qint64>& group : std::as_const(groups)) {
        QString heading = QStringLiteral("Affectation historique non rattachée à une ligne");
        for (const SupplierPaymentLine& line : m_payment->paymentLines) {
            if (group && line.id == group) {
                heading = lineHeading(typeLabel(line.paymentType), line.amount);
                break;
            }
        }
        auto* title = wrapped(heading, area);
        title->setStyleSheet(QStringLiteral("font-weight: 700;"));
        column->addWidget(title);
        for (const SupplierPaymentAllocation& allocation : m_payment->allocations) {
            if (allocation.supplierPaymentLineId != group)
                continue;
            column->addWidget(iconRow(AppIcon::receipt, AppTheme::colors().primary,
                allocation.receiptOrderNumber.value_or(
                    QStringLiteral("BE #%1").arg(allocation.receiptOrderId))
                    + QStringLiteral("  ") + roundedDinars(allocation.allocatedAmount),
                area));
        }
    }
    return area;
}

// ---- views ----

void SupplierPaymentDetailPage::refresh()
{
    refreshTargetCard();
    showBalanceFor(m_state.supplierId());
    refreshSummary();
    refreshLines();
    refreshAllocation();
    refreshFooter();
}

void SupplierPaymentDetailPage::refreshTargetCard()
{
    const OpenReceiptOrdersController::State state = m_container.read(openReceiptOrdersControllerProvider);
    const bool shown = isTargeted() && !m_params.readOnly && !state.isLoading() && !state.hasError();
    m_targetCard->parentWidget()->setVisible(shown);
    m_targetCard->setVisible(shown);
    if (!shown)
        return;
    const std::optional<OpenReceiptOrder> order = targetedOrder();
    QString label = m_params.receiptOrderNumber.value_or(QString()).trimmed();
    if (label.isEmpty())
        label = order && order->numberBE ? *order->numberBE
                                         : QStringLiteral("BE #%1").arg(*m_state.targetedReceiptOrderId());
    QString detail;
    bool warning = true;
    if (!order) {
        detail = QStringLiteral("Ce BE n'est plus disponible (déjà réglé ou modifié).");
    } else if (Editor::remainingSafe(*order) <= 0.001) {
        detail = QStringLiteral("Ce BE est déjà soldé.");
    } else {
        warning = false;
        detail = QStringLiteral("Reste dû sur ce BE: ") + roundedDinars(Editor::remainingSafe(*order));
    }
    m_targetText->setText(QStringLiteral("BE concerné\n") + label + QLatin1Char('\n') + detail);
    const QColor tone = warning ? AppTheme::colors().warning : AppTheme::colors().primary;
    m_targetCard->setStyleSheet(QStringLiteral("QFrame#supplier_payment_target_card { border: 1px solid %1; "
                                               "border-radius: 12px; background: %2; }")
                                    .arg(tone.name(), tone.lighter(190).name()));
}

void SupplierPaymentDetailPage::showBalanceFor(std::optional<qint64> supplierId)
{
    if (supplierId == m_balanceFor)
        return;
    m_balanceFor = supplierId;
    if (m_balance) {
        m_balance->hide();
        m_balance->deleteLater();
        m_balance = nullptr;
    }
    if (supplierId) {
        m_balance = new SupplierBalanceCard(m_container, *supplierId, this);
        m_balanceSlot->addWidget(m_balance);
    }
}

void SupplierPaymentDetailPage::refreshSummary()
{
    while (QLayoutItem* item = m_summaryChips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const double payment = m_state.paymentAmount();
    const double allocated = m_state.allocatedAmount();
    const double rest = m_state.remainingToAllocate();
    const bool overflow = m_state.hasAllocationOverflow();
    const AppColors& c = AppTheme::colors();
    QString title;
    QColor color;
    AppIcon glyph = AppIcon::info;
    if (overflow) {
        title = QStringLiteral("Montant affecté supérieur au règlement");
        color = c.error;
        glyph = AppIcon::error;
    } else if (payment > 0 && rest <= 0.001) {
        title = QStringLiteral("Répartition complète");
        color = c.success;
        glyph = AppIcon::check;
    } else {
        title = QStringLiteral("Règlement à répartir");
        color = c.warning;
    }
    m_summaryIcon->setPixmap(AppIcons::icon(glyph, color).pixmap(QSize(20, 20)));
    m_summaryTitle->setText(title);
    m_summaryTitle->setStyleSheet(
        QStringLiteral("QLabel { color: %1; font-weight: 700; font-size: 15px; }").arg(color.name()));
    QWidget* host = m_summaryChips->parentWidget();
    m_summaryChips->addWidget(
        infoChip(QStringLiteral("Montant règlement"), payment, toneOf(false, false, payment > 0), host));
    m_summaryChips->addWidget(infoChip(QStringLiteral("Déjà réparti"), allocated,
        toneOf(overflow, false, allocated > 0 && !overflow), host));
    m_summaryChips->addWidget(infoChip(QStringLiteral("Reste à répartir"), rest,
        toneOf(false, rest > 0, m_state.allocationComplete()), host));
    if (rest > 0)
        m_summaryChips->addWidget(infoChip(QStringLiteral("Avance fournisseur"), rest, Tone::warning, host));
}

void SupplierPaymentDetailPage::refreshLines()
{
    while (QLayoutItem* item = m_lineTiles->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    QWidget* host = m_lineTiles->parentWidget();
    const QList<SupplierPaymentLineRequestModel>& lines = m_state.lines();
    if (lines.isEmpty()) {
        auto* empty = new QWidget(host);
        empty->setObjectName(QStringLiteral("supplier_payment_lines_empty"));
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(0, 0, 0, 0);
        if (isTargeted() && !m_params.readOnly) {
            column->addWidget(iconRow(AppIcon::info, AppTheme::colors().primary,
                QStringLiteral(
                    "Aucun mode de paiement pour l'instant. Le BE et le montant restent conservés."),
                empty));
            const double due = m_state.retainedAmount().value_or(m_params.prefillAmount);
            if (due > 0)
                column->addWidget(infoChip(QStringLiteral("Montant à régler"), due, Tone::warning, empty), 0,
                    Qt::AlignLeft);
            auto* choose = new QPushButton(
                AppIcons::icon(AppIcon::add), QStringLiteral("Choisir un mode de paiement"), empty);
            choose->setObjectName(QStringLiteral("supplier_payment_choose_line"));
            connect(choose, &QPushButton::clicked, this, &SupplierPaymentDetailPage::openPaymentLineDialog);
            column->addWidget(choose, 0, Qt::AlignLeft);
        } else {
            column->addWidget(wrapped(QStringLiteral("Aucun mode de paiement saisi."), empty));
        }
        m_lineTiles->addWidget(empty);
        return;
    }
    for (int i = 0; i < lines.size(); ++i) {
        const SupplierPaymentLineRequestModel& line = lines.at(i);
        auto* tile = new QFrame(host);
        tile->setObjectName(QStringLiteral("supplier_payment_line_tile"));
        tile->setStyleSheet(
            QStringLiteral("QFrame#supplier_payment_line_tile { border: 1px solid %1; border-radius: 10px; }")
                .arg(AppTheme::colors().shellBorder.name()));
        auto* row = new QHBoxLayout(tile);
        auto* chipsHost = new QWidget(tile);
        auto* chips = new FlowLayout(chipsHost, 6);
        chips->setContentsMargins(0, 0, 0, 0);
        chips->addWidget(miniChip(typeLabel(line.paymentType), chipsHost));
        chips->addWidget(miniChip(roundedDinars(line.amount), chipsHost));
        if (line.paymentType.value_or(QString()).toUpper() == u"CASH") {
            if (line.givenAmount)
                chips->addWidget(miniChip(QStringLiteral("Reçu ") + amount3(*line.givenAmount), chipsHost));
            if (line.renderedAmount)
                chips->addWidget(
                    miniChip(QStringLiteral("Rendu ") + amount3(*line.renderedAmount), chipsHost));
        }
        if (!line.bank.value_or(QString()).isEmpty())
            chips->addWidget(miniChip(*line.bank, chipsHost));
        if (!line.numberInstrument.value_or(QString()).isEmpty())
            chips->addWidget(miniChip(*line.numberInstrument, chipsHost));
        if (line.dueDate)
            chips->addWidget(miniChip(line.dueDate->left(10), chipsHost));
        row->addWidget(chipsHost, 1);
        if (!m_params.readOnly) {
            QToolButton* remove = iconToolButton(AppIcon::close, QStringLiteral("Supprimer"),
                QStringLiteral("supplier_payment_line_remove"), tile);
            connect(remove, &QToolButton::clicked, this, [this, i] { deletePaymentLine(i); });
            row->addWidget(remove, 0, Qt::AlignTop);
        }
        m_lineTiles->addWidget(tile);
    }
}

void SupplierPaymentDetailPage::refreshFooter()
{
    while (QLayoutItem* item = m_footerChips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* host = m_footerChips->parentWidget();
    const double rest = m_state.remainingToAllocate();
    m_footerChips->addWidget(
        infoChip(QStringLiteral("Montant"), m_state.paymentAmount(), Tone::neutral, host));
    m_footerChips->addWidget(infoChip(QStringLiteral("Affecté"), m_state.allocatedAmount(),
        toneOf(m_state.hasAllocationOverflow(), false, false), host));
    m_footerChips->addWidget(infoChip(QStringLiteral("Avance"), rest, toneOf(false, rest > 0, false), host));
    const bool enabled = m_state.canSave() && !m_saving;
    m_draft->setEnabled(enabled);
    m_validate->setEnabled(enabled);
}

// ---- saving ----

void SupplierPaymentDetailPage::askAdvance(std::function<void()> onYes)
{
    if (m_state.remainingToAllocate() <= 0.001) {
        onYes();
        return;
    }
    Confirmation question;
    question.title = QStringLiteral("Avance fournisseur détectée");
    question.titleIcon = AppIcons::icon(AppIcon::warning, AppTheme::colors().warning);
    question.text
        = QStringLiteral("Le règlement dépasse les montants affectés aux BE.\n\nMontant règlement : ")
        + roundedDinars(m_state.paymentAmount()) + QStringLiteral("\nMontant affecté : ")
        + roundedDinars(m_state.allocatedAmount()) + QStringLiteral("\nAvance fournisseur : ")
        + roundedDinars(m_state.remainingToAllocate())
        + QStringLiteral("\n\nVoulez-vous valider ce règlement avec une avance fournisseur ?");
    question.confirmLabel = QStringLiteral("Confirmer");
    question.objectName = QStringLiteral("supplier_payment_advance_dialog");
    askConfirmation(this, question, std::move(onYes));
}

void SupplierPaymentDetailPage::saveDraft()
{
    if (m_saving || !m_state.supplierId() || !m_state.canSave())
        return;
    fireAndForget(runSave(false));
}

void SupplierPaymentDetailPage::saveAndValidate()
{
    if (m_saving || !m_state.supplierId() || !m_state.canSave())
        return;
    QPointer<SupplierPaymentDetailPage> self = this;
    askAdvance([self] {
        if (self && !self->m_saving)
            fireAndForget(self->runSave(true));
    });
}

QCoro::Task<> SupplierPaymentDetailPage::runSave(bool validate)
{
    QPointer<SupplierPaymentDetailPage> self = this;
    m_saving = true;
    refreshFooter();
    QPointer<OpenReceiptOrdersController> orders = m_container.notifier(openReceiptOrdersControllerProvider);
    QPointer<SupplierPaymentListController> list
        = m_container.notifier(supplierPaymentListControllerProvider);
    if (!orders || !list) {
        m_saving = false;
        refreshFooter();
        co_return;
    }
    const qint64 supplierId = *m_state.supplierId();
    // An edited draft is replaced by the payment saved from it.
    const std::optional<qint64> origin = m_payment && m_payment->id
            && m_payment->statusCode() == SupplierPaymentCodes::kDraft && !m_params.readOnly
            && !m_originCancelled
        ? m_payment->id
        : std::nullopt;
    QString originFailure;
    try {
        if (!m_createdId) {
            const SupplierPaymentRequestModel request = m_state.buildRequest(m_note->text());
            QCoro::Task<SupplierPayment> creating = orders->createSupplierPayment(request);
            const SupplierPayment created = co_await creating;
            if (!self)
                co_return;
            m_createdId = created.id;
            if (origin) {
                try {
                    QCoro::Task<> cancelling = list->cancelSupplierPayment(*origin);
                    co_await cancelling;
                } catch (const std::exception& error) {
                    originFailure = QStringLiteral("Le brouillon d'origine n'a pas été annulé : ")
                        + SnackbarUtil::extractMessage(error);
                }
                if (!self)
                    co_return;
                m_originCancelled = true;
            }
        }
        if (validate && m_createdId) {
            QCoro::Task<> validating = list->validateSupplierPayment(*m_createdId);
            co_await validating;
            if (!self)
                co_return;
        }
        m_container.invalidate(supplierBalanceProvider(supplierId));
        if (originFailure.isEmpty())
            SnackbarUtil::showSuccess(this,
                validate ? QStringLiteral("Règlement fournisseur validé.")
                         : QStringLiteral("Brouillon de règlement créé."));
        else
            SnackbarUtil::showError(this, originFailure);
        finish(true);
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        if (m_createdId)
            m_container.invalidate(supplierBalanceProvider(supplierId));
        SnackbarUtil::showException(this, error);
        if (!originFailure.isEmpty())
            SnackbarUtil::showError(this, originFailure);
    }
    if (!self)
        co_return;
    m_saving = false;
    refreshFooter();
}

// ---- reading back ----

QLineEdit* SupplierPaymentDetailPage::allocationInput(const QString& lineKey, qint64 receiptOrderId) const
{
    for (const AllocationRow& row : m_rows) {
        if (row.lineKey == lineKey && row.order.id == receiptOrderId)
            return row.input;
    }
    return nullptr;
}

QStringList SupplierPaymentDetailPage::summaryTexts() const
{
    QStringList texts { m_summaryTitle->text() };
    for (int i = 0; i < m_summaryChips->count(); ++i) {
        if (const auto* chip = qobject_cast<QLabel*>(m_summaryChips->itemAt(i)->widget()))
            texts << chip->text();
    }
    return texts;
}

QStringList SupplierPaymentDetailPage::footerTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_footerChips->count(); ++i) {
        if (const auto* chip = qobject_cast<QLabel*>(m_footerChips->itemAt(i)->widget()))
            texts << chip->text();
    }
    return texts;
}

QStringList SupplierPaymentDetailPage::lineTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_lineTiles->count(); ++i) {
        const QWidget* tile = m_lineTiles->itemAt(i)->widget();
        if (!tile)
            continue;
        QStringList parts;
        for (const QLabel* label : tile->findChildren<QLabel*>())
            parts << label->text();
        texts << parts.join(QStringLiteral(" | "));
    }
    return texts;
}

QString SupplierPaymentDetailPage::allocationAreaText() const
{
    return m_allocation ? textsUnder(m_allocation) : QString();
}

QString SupplierPaymentDetailPage::targetCardText() const
{
    return m_targetCard->isHidden() ? QString() : m_targetText->text();
}

} // namespace zantiro
