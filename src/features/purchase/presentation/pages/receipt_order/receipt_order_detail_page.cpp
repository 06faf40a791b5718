#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"

#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/unsaved_edits.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/current_user.h"
#include "features/app_context/public/providers.h"
#include "features/company/public/providers.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/providers.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/controllers/fournisseur_controller.h"
#include "features/purchase/controllers/receipt_order_save_chain.h"
#include "features/purchase/domain/receipt_order/get_achats_use_case.h"
#include "features/purchase/domain/receipt_order/receipt_order_editing.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/check_traite_indicator.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/header_card.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/historical_regularization_card.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_panel.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_detail_scaffold.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_line_rows.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/scan_session/scan_qr_modal.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/supplier_invoice_document_card.h"
#include "features/purchase/presentation/pages/return_orders/return_from_receipt/return_from_receipt_page.h"
#include "features/purchase/providers/purchases_provider.h"
#include "features/purchase/public/receipt_order_providers.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_detail_page.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QJsonDocument>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

const char* kRowIndex = "receiptLineIndex";

QLabel* outlinedChip(const QString& name, const QColor& outline, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(
        QStringLiteral("QLabel { border: 1px solid %1; border-radius: 11px; padding: 2px 10px;"
                       " color: white; background: transparent; }")
            .arg(outline.name()));
    return label;
}

QColor over(const QColor& top, double opacity, const QColor& below)
{
    return QColor::fromRgbF(float(below.redF() * (1 - opacity) + top.redF() * opacity),
        float(below.greenF() * (1 - opacity) + top.greenF() * opacity),
        float(below.blueF() * (1 - opacity) + top.blueF() * opacity));
}

} // namespace

ReceiptOrderDetailPage::ReceiptOrderDetailPage(
    ProviderContainer& container, ReceiptOrderDetailPageParams params, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_params(std::move(params))
    , m_controller(container.notifier(achatControllerProvider))
    , m_scheduler(*container.read(schedulerProvider))
    , m_clock(*container.read(clockProvider))
    , m_values(std::make_shared<HeaderCardValues>())
{
    setObjectName(QStringLiteral("receiptOrderDetailPage"));
    m_isEdit = m_params.id.has_value();
    m_chain = std::make_unique<ReceiptOrderSaveChain>(*m_controller, m_params.id);
    // Left with an autosave on its timer or on its way, the draft is saved first: a line added
    // just before the back arrow is on the server.
    new UnsavedEdits(
        this,
        [this] {
            const bool waiting = (m_autosaveTimer && m_autosaveTimer->isActive()) || m_chain->isSaving();
            return waiting && !m_closing && maySaveDraft();
        },
        [this]() -> QCoro::Task<bool> {
            cancelAutosave();
            QCoro::Task<bool> saving = saveDraftSilent();
            co_return co_await saving;
        });
    m_values->date = m_clock.now().date().toString(QStringLiteral("yyyy-MM-dd"));

    m_header = new HeaderCard(container, m_values, HeaderCardInputs {});
    connect(m_header, &HeaderCard::stampChanged, this, [this](bool applied) {
        m_applyStamp = applied;
        refresh();
        scheduleAutosave();
    });
    connect(m_header, &HeaderCard::withholdingEnabledChanged, this, [this](bool enabled) {
        m_withholdingEnabled = enabled;
        if (!enabled)
            m_values->withholdingTaxType.reset();
        refresh();
        m_header->refresh();
        scheduleAutosave();
    });
    connect(m_header, &HeaderCard::fournisseurChanged, this, [this] { scheduleAutosave(); });
    connect(m_header, &HeaderCard::depotChanged, this, [this] { scheduleAutosave(); });
    connect(m_header, &HeaderCard::withholdingTaxTypeChanged, this, [this] {
        refresh();
        scheduleAutosave();
    });
    connect(m_header, &HeaderCard::headerCompleted, this, [this] {
        // On compact windows the line entry lives in its sheet only.
        if (m_scaffold->isWide())
            m_panel->focusArticleDropdown();
    });

    m_headerBlock = new QWidget;
    m_headerBlock->setObjectName(QStringLiteral("receiptOrderHeaderBlock"));
    auto* block = new QVBoxLayout(m_headerBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(6);
    block->addWidget(m_header);
    m_documents = new QWidget(m_headerBlock);
    m_documents->setObjectName(QStringLiteral("receiptOrderDocuments"));
    auto* documents = new QVBoxLayout(m_documents);
    documents->setContentsMargins(8, 0, 8, 0);
    documents->setSpacing(6);
    block->addWidget(m_documents);

    QuickAddPanel::Params panel;
    panel.onAdd = [this](const QuickAddRequest& request) {
        addOrReplaceLine(request);
        scheduleAutosave();
    };
    panel.onAfterQuickAdd = [this] { scheduleAutosave(); };
    panel.onReset = [this] { clearLineSelection(); };
    m_panel = new QuickAddPanel(container, panel);

    const QColor blueGrey(0x90, 0xA4, 0xAE);
    QList<QWidget*> actions;
    if (m_params.fromOrder) {
        m_orderChip
            = outlinedChip(QStringLiteral("receiptOrderFromOrderChip"), QColor(0xFF, 0x98, 0x00), nullptr);
        const Order& order = *m_params.fromOrder;
        m_orderChip->setText(QStringLiteral("Depuis BC: ")
            + (order.code && !order.code->isEmpty()
                    ? *order.code
                    : (order.id ? QString::number(*order.id) : QStringLiteral("-"))));
        actions.append(m_orderChip);
    }
    m_linesChip = outlinedChip(QStringLiteral("receiptOrderLinesChip"), blueGrey, nullptr);
    actions.append(m_linesChip);
    m_returnButton = new QToolButton;
    m_returnButton->setObjectName(QStringLiteral("receiptOrderReturnButton"));
    m_returnButton->setIcon(AppIcons::icon(AppIcon::back, Qt::white));
    m_returnButton->setToolTip(QStringLiteral("Créer un retour depuis ce BE"));
    m_returnButton->setAccessibleName(m_returnButton->toolTip());
    m_returnButton->setAutoRaise(true);
    m_returnButton->hide();
    connect(m_returnButton, &QToolButton::clicked, this, &ReceiptOrderDetailPage::openReturnFromReceipt);
    actions.append(m_returnButton);
    m_statusChip = outlinedChip(QStringLiteral("receiptOrderStatusChip"), blueGrey, nullptr);
    m_statusChip->hide();
    actions.append(m_statusChip);

    ReceiptOrderDetailScaffold::Parts parts;
    parts.title = title();
    parts.titleBarActions = actions;
    parts.header = m_headerBlock;
    parts.quickAddPanel = m_panel;
    parts.quickAddPanelBuilder = [this](QWidget* sheet, const std::function<void()>& close) -> QWidget* {
        QuickAddPanel::Params inSheet;
        inSheet.readOnly = isReadonly();
        inSheet.onAdd = [this, close](const QuickAddRequest& request) {
            addOrReplaceLine(request);
            scheduleAutosave();
            if (close)
                close();
        };
        inSheet.onAfterQuickAdd = [this] { scheduleAutosave(); };
        inSheet.onReset = [this] { clearLineSelection(); };
        return new QuickAddPanel(m_container, inSheet, sheet);
    };
    m_scaffold = new ReceiptOrderDetailScaffold(std::move(parts), this);
    connect(m_scaffold, &ReceiptOrderDetailScaffold::saveDraftRequested, this,
        &ReceiptOrderDetailPage::saveDraft);
    connect(
        m_scaffold, &ReceiptOrderDetailScaffold::validateRequested, this, &ReceiptOrderDetailPage::validate);
    connect(m_scaffold, &ReceiptOrderDetailScaffold::addPaymentRequested, this,
        &ReceiptOrderDetailPage::openSupplierPayment);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    // Anywhere on the page, also from inside the line entry's fields.
    const auto shortcut = [this](QKeySequence keys, std::function<void()> action) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, std::move(action));
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { saveDraft(); });
    const auto validateKeys = [this] {
        if (!isReadonly() && !m_saving && !m_lines.isEmpty())
            validate();
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), validateKeys);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), validateKeys);
    shortcut(
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)), validateKeys);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
        if (!isReadonly())
            addLine();
    });

    const auto followUser = [this](const AsyncValue<CurrentUser>& user) {
        const CurrentUser known = user.valueOr(CurrentUser::empty());
        m_isRoot = known.isRoot();
        const bool canPay = known.hasPermission(QStringLiteral("SUPPLIER_PAYMENT_CREATE"));
        if (std::exchange(m_canPay, canPay) != canPay && m_scaffold)
            refreshTotals();
    };
    followUser(m_container.read(currentUserProvider));
    m_userSubscription = m_container.listen(currentUserProvider, followUser);

    if (m_params.id) {
        load();
    } else if (m_params.fromOrder) {
        const Order& order = *m_params.fromOrder;
        m_values->fournisseur = order.supplier;
        m_fournisseurLocked = order.supplier.has_value();
        m_lines = receiptLinesFromOrder(order);
        prefetchSingleWarehouse();
        m_loading = false;
    } else {
        prefetchSingleWarehouse();
        prefetchSingleSupplier();
        m_loading = false;
    }
    m_fiscalSubscription = m_container.listen(
        companyFiscalSettingsControllerProvider, [this](const AsyncValue<CompanyFiscalSettings>&) {
            followFiscalSettings();
            refresh();
        });
    followFiscalSettings();
    m_header->refresh();
    refresh();
}

ReceiptOrderDetailPage::~ReceiptOrderDetailPage()
{
    cancelAutosave();
    m_lineScrollKeys.clear();
}

QString ReceiptOrderDetailPage::title() const
{
    return m_params.fromOrder ? QStringLiteral("BE depuis bon de commande")
                              : QStringLiteral("Bon de réception");
}

std::optional<qint64> ReceiptOrderDetailPage::currentId() const { return m_chain->id(); }

bool ReceiptOrderDetailPage::isReadonly() const
{
    if (m_params.correctionFromValidated || !m_receiptOrder)
        return false;
    return m_receiptOrder->isValidated() || m_receiptOrder->isCanceled();
}

bool ReceiptOrderDetailPage::isServerMode() const
{
    return m_isEdit && m_receiptOrder && !m_params.correctionFromValidated;
}

QList<QLabel*> ReceiptOrderDetailPage::chips() const
{
    QList<QLabel*> shown;
    for (QLabel* label : { m_orderChip, m_linesChip, m_statusChip })
        if (label && !label->isHidden())
            shown.append(label);
    return shown;
}

QWidget* ReceiptOrderDetailPage::scanButton() const { return m_scanButton; }

AttachmentsSection* ReceiptOrderDetailPage::attachments() const { return m_attachments; }

// Opening

void ReceiptOrderDetailPage::prefetchSingleSupplier()
{
    FournisseurController* controller = m_container.notifier(fournisseurControllerProvider);
    if (!controller)
        return;
    startTask(
        this, controller->fetchPage(0, kPrefetchPageSize),
        [this](const PaginatedResponse<Fournisseur>& page) {
            if (page.content.size() != 1)
                return;
            m_values->fournisseur = page.content.first();
            m_fournisseurLocked = true;
            m_header->refresh();
            refresh();
        },
        [](const std::exception_ptr&) {});
}

void ReceiptOrderDetailPage::prefetchSingleWarehouse()
{
    DepotController* controller = m_container.notifier(depotControllerProvider);
    if (!controller)
        return;
    startTask(
        this, controller->fetchPage(0, kPrefetchPageSize),
        [this](const PaginatedResponse<Depot>& page) {
            if (page.content.size() != 1)
                return;
            m_values->depot = page.content.first();
            m_depotLocked = true;
            m_header->refresh();
            refresh();
        },
        [](const std::exception_ptr&) {});
}

void ReceiptOrderDetailPage::load()
{
    m_loading = true;
    m_loadFailed = false;
    m_scaffold->setLoading(true);
    // A failed read says so with a way to try again, never an endless spinner.
    startTask(
        this, loadReceiptOrder(), [] {},
        [this](const std::exception_ptr& error) {
            m_loadFailed = true;
            m_scaffold->showLoadFailure(failureWords(error), [this] { load(); });
        });
}

QCoro::Task<> ReceiptOrderDetailPage::loadReceiptOrder()
{
    QPointer<ReceiptOrderDetailPage> self = this;
    QPointer<AchatController> controller = m_controller;
    const std::optional<qint64> id = currentId();
    if (!controller || !id)
        co_return;
    QCoro::Task<Achat> reading = controller->findById(*id);
    const Achat order = co_await reading;
    if (self)
        self->showLoaded(order);
}

QCoro::Task<> ReceiptOrderDetailPage::reloadAndNotify()
{
    QPointer<ReceiptOrderDetailPage> self = this;
    QCoro::Task<> reloading = loadReceiptOrder();
    co_await reloading;
    if (self && self->m_params.onSaved)
        self->m_params.onSaved();
}

void ReceiptOrderDetailPage::showLoaded(const Achat& order)
{
    m_receiptOrder = order;
    m_applyStamp = order.applyStamp.value_or(false);
    // The document's own stamp goes back with its saves, as the invoice review does.
    m_stampAmount = order.stampAmount.value_or(0);
    m_withholdingEnabled = order.withholdingTaxTypeId.has_value();
    if (order.withholdingTaxTypeId) {
        WithholdingTaxType type;
        type.id = *order.withholdingTaxTypeId;
        type.code = QString::number(*order.withholdingTaxTypeId);
        type.label = order.withholdingTaxLabel.value_or(QString());
        type.rate = order.withholdingTaxRate.value_or(0);
        type.active = true;
        m_values->withholdingTaxType = type;
    } else {
        m_values->withholdingTaxType.reset();
    }
    m_values->date = order.orderDate.left(10);
    m_values->number = order.numberBE.value_or(QString());
    m_lines = order.orderDetails;
    m_selectedLineKey.reset();
    m_lastTouchedLineKey.reset();
    m_lineScrollKeys.clear();
    m_legacyPayments = order.payments.value_or(QList<PurchasePaymentModel>());
    if (order.supplier) {
        Fournisseur named;
        named.id = order.supplier->id;
        named.raisonSociale = order.supplier->raisonSociale;
        m_values->fournisseur = named;
        m_fournisseurLocked = true;
    }
    if (order.warehouse) {
        Depot named;
        named.id = order.warehouse->id;
        named.name = order.warehouse->name;
        m_values->depot = named;
        m_depotLocked = true;
    }
    m_loading = false;
    m_header->refresh();
    refresh();
}

void ReceiptOrderDetailPage::followFiscalSettings()
{
    if (m_isEdit || m_stampDefaultsApplied || m_stampDefaultsPending)
        return;
    if (!m_container.read(companyFiscalSettingsControllerProvider).hasValue())
        return;
    m_stampDefaultsPending = true;
    // Right after the frame in which the settings were seen, once.
    QTimer::singleShot(0, this, [this] {
        m_stampDefaultsPending = false;
        const AsyncValue<CompanyFiscalSettings> settings
            = m_container.read(companyFiscalSettingsControllerProvider);
        if (m_stampDefaultsApplied || !settings.hasValue())
            return;
        m_stampDefaultsApplied = true;
        const CompanyFiscalSettings& s = *settings.value();
        m_applyStamp = s.purchaseStampEnabled ? true : s.stampEnabled;
        m_stampAmount = s.purchaseStamp().amount;
        refresh();
    });
}

// What the screen shows

ReceiptFigures ReceiptOrderDetailPage::figures() const
{
    ReceiptFigureInputs in;
    if (isServerMode())
        in.serverDocument = &*m_receiptOrder;
    else
        in.payloadLines = mergedReceiptLines(m_lines);
    const AsyncValue<CompanyFiscalSettings> settings
        = m_container.read(companyFiscalSettingsControllerProvider);
    if (const CompanyFiscalSettings* s = settings.value()) {
        in.stampAvailable = s->purchaseStampEnabled || s->stampEnabled;
        in.settingsStampAmount = s->purchaseStamp().amount;
    }
    in.applyStamp = m_applyStamp;
    if (m_withholdingEnabled && m_values->withholdingTaxType)
        in.withholdingRate = m_values->withholdingTaxType->rate;
    in.legacyPayments = m_legacyPayments;
    return receiptFigures(in);
}

bool ReceiptOrderDetailPage::historicalRegularizationEligible() const
{
    const std::optional<qint64> id = currentId();
    if (!m_isRoot || !id)
        return false;
    const AsyncValue<HistoricalRegularizationEligibilityModel> eligibility
        = m_container.read(historicalRegularizationEligibilityProvider(*id));
    return eligibility.hasValue() && !eligibility.isLoading() && eligibility.value()->eligible;
}

bool ReceiptOrderDetailPage::paymentOffered() const
{
    const bool canceled = m_receiptOrder && m_receiptOrder->isCanceled();
    const bool blocked = m_params.correctionFromValidated || canceled;
    const bool paid = m_receiptOrder && receiptOrderFullyPaid(*m_receiptOrder);
    // A payment is the supplier payments' write: offered only with their right.
    return !blocked && !paid && !m_openingPayment && currentId().has_value() && m_canPay;
}

void ReceiptOrderDetailPage::refresh()
{
    if (m_closing)
        return;
    if (!m_loadFailed)
        m_scaffold->setLoading(m_loading);
    const bool readOnly = isReadonly();
    const AsyncValue<CompanyFiscalSettings> settings
        = m_container.read(companyFiscalSettingsControllerProvider);
    const CompanyFiscalSettings* s = settings.value();
    const HeaderCardInputs inputs { .isEdit = m_isEdit,
        .readOnly = readOnly,
        .withholdingEnabled = m_withholdingEnabled,
        .fournisseurLocked = m_fournisseurLocked,
        .depotLocked = m_depotLocked,
        .stampAvailable = s && (s->purchaseStampEnabled || s->stampEnabled),
        .stampApplied = m_applyStamp };
    const HeaderCardInputs& now = m_header->inputs();
    if (now.isEdit != inputs.isEdit || now.readOnly != inputs.readOnly
        || now.withholdingEnabled != inputs.withholdingEnabled
        || now.fournisseurLocked != inputs.fournisseurLocked || now.depotLocked != inputs.depotLocked
        || now.stampAvailable != inputs.stampAvailable || now.stampApplied != inputs.stampApplied)
        m_header->setInputs(inputs);
    if (m_panel->isReadOnly() != readOnly)
        m_panel->setReadOnly(readOnly);
    refreshChips();
    refreshHeaderBlock();
    refreshRows();
    refreshTotals();
}

void ReceiptOrderDetailPage::refreshChips()
{
    m_linesChip->setText(QStringLiteral("Lignes: %1").arg(m_lines.size()));
    const bool canReturn
        = !m_params.correctionFromValidated && m_receiptOrder && m_receiptOrder->isValidated();
    m_returnButton->setVisible(m_isEdit && canReturn);
    const bool hasStatus = m_isEdit && m_receiptOrder && m_receiptOrder->status;
    m_statusChip->setVisible(hasStatus);
    if (hasStatus)
        m_statusChip->setText(
            m_receiptOrder->status->isEmpty() ? QStringLiteral("-") : *m_receiptOrder->status);
}

void ReceiptOrderDetailPage::refreshHeaderBlock()
{
    const std::optional<qint64> id = currentId();
    const bool readOnly = isReadonly();
    const std::pair<std::optional<qint64>, bool> key { id, readOnly };
    if (m_documentsFor == key)
        return;
    m_documentsFor = key;
    auto* column = static_cast<QVBoxLayout*>(m_documents->layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    m_attachments.clear();
    QPushButton* scan = nullptr;
    if (!readOnly) {
        scan = new QPushButton(QStringLiteral("Scanner avec téléphone"));
        scan->setObjectName(QStringLiteral("receiptOrderScanButton"));
        scan->setProperty("variant", QStringLiteral("outlined"));
        scan->setIcon(AppIcons::icon(AppIcon::image));
        connect(scan, &QPushButton::clicked, this, &ReceiptOrderDetailPage::scanWithPhone);
    }
    m_scanButton = scan;
    if (!id) {
        if (scan)
            column->addWidget(scan, 0, Qt::AlignLeft);
        return;
    }
    column->addWidget(new CheckTraiteIndicator(m_container, *id));
    column->addWidget(new SupplierInvoiceDocumentCard(
        m_container, *id, m_receiptOrder ? m_receiptOrder->invoiceNumber : std::nullopt));
    AttachmentsSection::Params documents;
    documents.entityType = QStringLiteral("RECEIPT_ORDER");
    documents.entityId = *id;
    documents.title = QStringLiteral("Documents");
    documents.addLabel = QStringLiteral("Importer un fichier");
    documents.headerAction = scan;
    // The supplier's invoice has its own card.
    documents.filter = [](const Attachment& attachment) {
        return attachment.category.value_or(QString()) != u"SUPPLIER_INVOICE";
    };
    auto* section = new AttachmentsSection(m_container, documents);
    m_attachments = section;
    column->addWidget(section);
}

void ReceiptOrderDetailPage::refreshRows()
{
    const std::optional<qint64> id = currentId();
    if (id && (!m_regularization || m_regularization->property("receiptOrderId").toLongLong() != *id)) {
        if (m_regularization)
            m_regularization->deleteLater();
        m_regularization
            = new HistoricalRegularizationCard(m_container, *id, [this] { return reloadAndNotify(); });
        m_regularization->setProperty("receiptOrderId", *id);
    }

    const AppColors& colors = AppTheme::colors();
    QColor selected = colors.primary;
    selected.setAlphaF(0.14f);
    const QColor touched = over(QColor(0x4C, 0xAF, 0x50), 0.16, colors.surface);
    const bool readOnly = isReadonly();

    if (!m_rowsBox) {
        m_rowsBox = new QWidget;
        m_rowsBox->setObjectName(QStringLiteral("receiptOrderLines"));
        auto* column = new QVBoxLayout(m_rowsBox);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
    }
    auto* column = static_cast<QVBoxLayout*>(m_rowsBox->layout());
    // A row is built again only when what it shows changed: adding to a long BE stays quick.
    m_lineScrollKeys.clear();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const ReceiptOrderLine& line = m_lines.at(i);
        const QString key = receiptLineKey(line);
        ReceiptOrderLineReadonlyRow::Look look;
        look.deletable = !readOnly;
        char tone = 'n';
        if (m_selectedLineKey == key) {
            look.background = selected;
            look.border = colors.primary;
            tone = 's';
        } else if (m_lastTouchedLineKey == key) {
            look.background = touched;
            tone = 't';
        }
        QByteArray shown = QJsonDocument(line.toJson()).toJson(QJsonDocument::Compact);
        shown += receiptLineArticleText(line).toUtf8();
        shown += readOnly ? 'r' : 'w';
        shown += tone;
        if (i < m_rows.size() && m_rowLooks.at(i) == shown) {
            m_rows.at(i)->setProperty(kRowIndex, int(i));
        } else {
            auto* row = new ReceiptOrderLineReadonlyRow(line, look, m_rowsBox);
            row->setProperty(kRowIndex, int(i));
            row->installEventFilter(this);
            connect(row, &ReceiptOrderLineReadonlyRow::deleteRequested, this,
                [this, row] { removeLine(row->property(kRowIndex).toInt()); });
            if (i < m_rows.size()) {
                ReceiptOrderLineReadonlyRow* old = m_rows.at(i);
                // The layout hands back the old row's item: it is ours to delete.
                delete column->replaceWidget(old, row);
                old->hide();
                old->deleteLater();
                m_rows[i] = row;
                m_rowLooks[i] = shown;
            } else {
                column->addWidget(row);
                m_rows.append(row);
                m_rowLooks.append(shown);
            }
        }
        // Rows sharing a key share the first one's anchor.
        if (!m_lineScrollKeys.contains(key))
            m_lineScrollKeys.insert(key, m_rows.at(i));
    }
    while (m_rows.size() > m_lines.size()) {
        ReceiptOrderLineReadonlyRow* old = m_rows.takeLast();
        m_rowLooks.removeLast();
        column->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    QList<QWidget*> sections;
    if (m_regularization)
        sections.append(m_regularization);
    sections.append(m_rowsBox);
    m_scaffold->setBodySections(sections);
}

void ReceiptOrderDetailPage::refreshTotals()
{
    const ReceiptFigures f = figures();
    ReceiptOrderTotals totals;
    totals.readOnly = isReadonly();
    totals.isCanceled = m_receiptOrder && m_receiptOrder->isCanceled();
    totals.correctionFromValidated = m_params.correctionFromValidated;
    totals.lineCount = int(m_lines.size());
    totals.totalHt = f.totalHt;
    totals.totalTpf = f.totalTpf;
    totals.totalTva = f.totalTva;
    totals.totalTtc = f.totalTtc;
    totals.stampApplied = f.stampApplied;
    totals.stampAmount = f.stampAmount;
    const bool withholding = m_withholdingEnabled && m_values->withholdingTaxType;
    if (withholding)
        totals.withholdingLabel = m_values->withholdingTaxType->label;
    totals.withholdingRate = f.withholdingRate;
    totals.withholdingAmount = f.withholdingAmount;
    totals.netToPay = f.netToPay;
    totals.paidAmount = f.paidAmount;
    totals.remainingAmount = f.remainingAmount;
    totals.legacyPayments = m_legacyPayments;
    totals.paymentAvailable = paymentOffered();
    totals.draftSavedAt = m_draftSavedAt;
    const QWidget* shell = window();
    m_scaffold->setState(totals, (shell ? shell->width() : width()) >= 600);
}

bool ReceiptOrderDetailPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QVariant index = watched->property(kRowIndex);
        if (index.isValid()) {
            selectLine(index.toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReceiptOrderDetailPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_closing)
        refreshTotals();
}

// Lines

void ReceiptOrderDetailPage::addOrReplaceLine(const QuickAddRequest& request)
{
    if (isReadonly())
        return;
    TypedReceiptLine typed;
    typed.article = request.article;
    typed.quantity = request.quantity;
    typed.pieces = request.pieces;
    typed.price = request.unitPriceHt;
    typed.tvaPercent = request.tvaPercent;
    typed.fodecPercent = request.fodecPercent;
    typed.discountPercent = request.discountPercent;
    const int at = addOrReplaceReceiptLine(m_lines, typed);
    const QString key = receiptLineKey(m_lines.at(at));
    m_selectedLineKey.reset();
    m_lastTouchedLineKey = key;
    refreshChips();
    refreshRows();
    refreshTotals();
    scrollToLine(key);
}

void ReceiptOrderDetailPage::removeLine(int index)
{
    if (isReadonly() || index < 0 || index >= m_lines.size())
        return;
    const QString key = receiptLineKey(m_lines.at(index));
    m_lines.removeAt(index);
    m_lineScrollKeys.remove(key);
    if (m_selectedLineKey == key)
        m_selectedLineKey.reset();
    if (m_lastTouchedLineKey == key)
        m_lastTouchedLineKey.reset();
    refresh();
    scheduleAutosave();
}

void ReceiptOrderDetailPage::selectLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    const ReceiptOrderLine line = m_lines.at(index);
    m_selectedLineKey = receiptLineKey(line);
    refreshRows();
    if (m_scaffold->isWide())
        m_panel->prefillFromLine(line);
}

void ReceiptOrderDetailPage::clearLineSelection()
{
    if (!m_selectedLineKey)
        return;
    m_selectedLineKey.reset();
    refreshRows();
}

void ReceiptOrderDetailPage::addLine()
{
    if (isReadonly())
        return;
    ReceiptOrderLine line;
    line.quantity = 1;
    line.numberPiece = 1;
    m_lines.append(line);
    refresh();
    scheduleAutosave();
}

void ReceiptOrderDetailPage::scrollToLine(const QString& key)
{
    const int asked = ++m_scrollRequestSeq;
    // After the frame that lays the new row out; a later request silences this one.
    QTimer::singleShot(0, this, [this, asked, key] {
        if (m_closing || asked != m_scrollRequestSeq || m_lastTouchedLineKey != key)
            return;
        ++m_scrollsDone;
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QPointer<ReceiptOrderLineReadonlyRow> row = m_lineScrollKeys.value(key);
        QScrollArea* area = m_scaffold->scrollArea();
        if (!row || !area || !area->widget() || !area->verticalScrollBar())
            return;
        QScrollBar* bar = area->verticalScrollBar();
        const int top = row->mapTo(area->widget(), QPoint(0, 0)).y();
        const int viewport = area->viewport()->height();
        const int toTop = top;
        const int toBottom = top + row->height() - viewport;
        const int current = bar->value();
        emit scrolledToLine(key);
        if (toBottom <= current && current <= toTop)
            return;
        const int target = std::clamp(toTop < current ? toTop : toBottom, bar->minimum(), bar->maximum());
        auto* animation = new QPropertyAnimation(bar, "value", this);
        animation->setDuration(kScrollMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setEndValue(target);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// Saving

std::optional<QString> ReceiptOrderDetailPage::formFailure() const
{
    const bool supplier = m_values->fournisseur && m_values->fournisseur->id;
    const bool warehouse = m_values->depot && m_values->depot->id > 0;
    return receiptFormFailure(supplier, warehouse, m_lines, m_params.fromOrder.has_value());
}

bool ReceiptOrderDetailPage::validateFormForSave()
{
    if (const std::optional<QString> failure = formFailure()) {
        SnackbarUtil::showError(this, *failure);
        return false;
    }
    return true;
}

Achat ReceiptOrderDetailPage::documentToSend(std::optional<qint64> id) const
{
    Achat achat;
    achat.id = id;
    achat.numberBE = m_values->number.trimmed();
    achat.orderDate = receiptDocumentDate(m_values->date);
    achat.supplierId = m_values->fournisseur ? m_values->fournisseur->id.value_or(0) : 0;
    achat.warehouseId = m_values->depot ? m_values->depot->id : 0;
    achat.orderDetails = mergedReceiptLines(m_lines);
    if (m_params.fromOrder && m_params.fromOrder->id)
        achat.orderId = m_params.fromOrder->id;
    else if (m_receiptOrder)
        achat.orderId = m_receiptOrder->orderId;
    achat.applyStamp = m_applyStamp;
    if (m_applyStamp)
        achat.stampAmount = m_stampAmount;
    if (m_withholdingEnabled && m_values->withholdingTaxType)
        achat.withholdingTaxTypeId = m_values->withholdingTaxType->id;
    achat.status = QStringLiteral("DRAFT");
    achat.totalAmount = 0;
    achat.needsReview = false;
    return achat;
}

bool ReceiptOrderDetailPage::maySaveDraft() const
{
    return !isReadonly() && !m_params.correctionFromValidated && m_values->fournisseur && m_values->depot
        && !m_lines.isEmpty();
}

QCoro::Task<bool> ReceiptOrderDetailPage::saveDraftSilent()
{
    if (!maySaveDraft())
        co_return false;
    QPointer<ReceiptOrderDetailPage> self = this;
    // Built when its turn comes, so a save that waited sends the page as it is then.
    QCoro::Task<std::optional<Achat>> saving
        = m_chain->save([self](std::optional<qint64> id) -> std::optional<Achat> {
              if (!self || !self->maySaveDraft())
                  return std::nullopt;
              return self->documentToSend(id);
          });
    const std::optional<Achat> saved = co_await saving;
    if (!self || !saved)
        co_return false;
    self->m_receiptOrder = *saved;
    co_return true;
}

void ReceiptOrderDetailPage::scheduleAutosave()
{
    if (isReadonly() || m_saving || m_params.correctionFromValidated || m_closing)
        return;
    cancelAutosave();
    m_autosaveTimer
        = m_scheduler.schedule(std::chrono::milliseconds(kAutosaveMs), this, [this] { autosaveNow(); });
}

void ReceiptOrderDetailPage::cancelAutosave()
{
    if (m_autosaveTimer)
        m_autosaveTimer->cancel();
    m_autosaveTimer.reset();
}

void ReceiptOrderDetailPage::autosaveNow()
{
    m_autosaveTimer.reset();
    if (isReadonly() || m_saving || m_params.correctionFromValidated || m_closing)
        return;
    startTask(
        this, saveDraftSilent(),
        [this](bool saved) {
            if (!saved || m_closing)
                return;
            m_draftSavedAt = m_clock.now();
            refresh();
        },
        [](const std::exception_ptr&) {}); // the next change tries again
}

void ReceiptOrderDetailPage::saveDraft()
{
    if (isReadonly() || m_params.correctionFromValidated || m_saving || m_loading || m_closing)
        return;
    if (!validateFormForSave())
        return;
    cancelAutosave();
    startTask(
        this, saveDraftSilent(),
        [this](bool) {
            if (m_closing)
                return;
            SnackbarUtil::showSuccess(this, QStringLiteral("Brouillon enregistré."));
            if (m_params.onSaved)
                m_params.onSaved();
            closePage(false);
        },
        [this](const std::exception_ptr& error) {
            // The page keeps everything, the id of a document created earlier too.
            refresh();
            SnackbarUtil::showError(
                this, QStringLiteral("Erreur enregistrement : ") + SnackbarUtil::extractMessage(error));
        });
}

void ReceiptOrderDetailPage::validate()
{
    if (m_saving || m_loading || m_closing)
        return;
    if (isReadonly())
        return;
    if (!validateFormForSave())
        return;
    m_saving = true;
    cancelAutosave();
    refreshTotals();
    startTask(
        this, validateNow(), [] {},
        [this](const std::exception_ptr& error) {
            m_saving = false;
            refresh();
            SnackbarUtil::showException(this, error);
        });
}

QCoro::Task<> ReceiptOrderDetailPage::validateNow()
{
    QPointer<ReceiptOrderDetailPage> self = this;
    QPointer<AchatController> controller = m_controller;
    if (!controller)
        throw std::runtime_error("Le service des bons d'entrée n'est plus disponible.");
    const bool correction = m_params.correctionFromValidated && m_params.id;
    if (correction) {
        // One request: the server makes a new BE of it.
        QCoro::Task<Achat> correcting = controller->correct(*m_params.id, documentToSend(m_params.id));
        co_await correcting;
    } else {
        QCoro::Task<std::optional<Achat>> saving
            = m_chain->save([self](std::optional<qint64> id) -> std::optional<Achat> {
                  if (!self)
                      return std::nullopt;
                  return self->documentToSend(id);
              });
        const std::optional<Achat> saved = co_await saving;
        if (!self || !controller)
            co_return;
        if (saved)
            m_receiptOrder = *saved;
        const std::optional<qint64> id = m_chain->id();
        if (!id)
            throw std::runtime_error("Le BE n'a pas pu être enregistré avant sa validation.");
        QCoro::Task<> posting = controller->validate(*id);
        co_await posting;
    }
    if (!self)
        co_return;
    m_saving = false;
    if (m_closing)
        co_return;
    QString message = QStringLiteral("Bon validé. Stock mis à jour.");
    if (correction)
        message = QStringLiteral("Bon corrigé. Un nouveau BE a été créé.");
    else if (m_params.fromOrder)
        message = QStringLiteral("BE créé depuis BC. Stock mis à jour.");
    SnackbarUtil::showSuccess(this, message);
    if (m_params.onSaved)
        m_params.onSaved();
    closePage(m_params.popToFirstAfterValidation);
}

QCoro::Task<bool> ReceiptOrderDetailPage::validateInPlace()
{
    if (!validateFormForSave())
        co_return false;
    QPointer<ReceiptOrderDetailPage> self = this;
    QPointer<AchatController> controller = m_controller;
    m_saving = true;
    cancelAutosave();
    refreshTotals();
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<Achat>> saving
            = m_chain->save([self](std::optional<qint64> id) -> std::optional<Achat> {
                  if (!self)
                      return std::nullopt;
                  return self->documentToSend(id);
              });
        co_await saving;
        if (!self || !controller)
            co_return false;
        const std::optional<qint64> id = m_chain->id();
        if (!id)
            throw std::runtime_error("Le BE n'a pas pu être enregistré avant sa validation.");
        QCoro::Task<Achat> posting = controller->useCase()->validate(*id);
        co_await posting;
        if (!self)
            co_return false;
        QCoro::Task<> reloading = loadReceiptOrder();
        co_await reloading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_closing)
        co_return false;
    m_saving = false;
    if (failure) {
        refresh();
        SnackbarUtil::showError(
            this, QStringLiteral("Erreur validation du BE : ") + SnackbarUtil::extractMessage(failure));
        co_return false;
    }
    SnackbarUtil::showSuccess(this, QStringLiteral("BE validé."));
    refresh();
    co_return true;
}

// Linked actions

void ReceiptOrderDetailPage::openSupplierPayment()
{
    if (m_openingPayment || !m_canPay)
        return;
    if (historicalRegularizationEligible()) {
        SnackbarUtil::showError(this,
            QStringLiteral(
                "Ce bon d'entrée possède déjà un paiement historique enregistré en trésorerie.\n"
                "Utilisez « Régulariser » pour rattacher ce paiement au bon sans créer une nouvelle "
                "sortie de caisse."));
        return;
    }
    std::optional<Fournisseur> supplier = m_values->fournisseur;
    if (!supplier && m_receiptOrder)
        supplier = m_receiptOrder->supplier;
    if (!supplier || !supplier->id || !currentId()) {
        SnackbarUtil::showError(
            this, QStringLiteral("Enregistrez le BE avec un fournisseur avant d'ajouter un règlement."));
        return;
    }
    m_openingPayment = true;
    refreshTotals();
    if (m_receiptOrder && m_receiptOrder->isValidated()) {
        pushPayment();
        return;
    }
    Confirmation ask;
    ask.title = QStringLiteral("BE non validé");
    ask.text = QStringLiteral("Seuls les BE validés peuvent recevoir un règlement fournisseur. Voulez-vous "
                              "valider ce BE maintenant ?");
    ask.confirmLabel = QStringLiteral("Confirmer la validation");
    ask.cancelLabel = QStringLiteral("Annuler");
    ask.objectName = QStringLiteral("receiptOrderValidateBeforePayment");
    ask.titleIcon = AppIcons::icon(AppIcon::info);
    ask.confirmIcon = AppIcons::icon(AppIcon::check, Qt::white);
    askConfirmationAnswer(this, ask, [this](bool confirmed) {
        if (!confirmed || m_closing) {
            endPayment();
            return;
        }
        startTask(this, validateInPlace(), [this](bool validated) {
            if (!validated) {
                endPayment();
                return;
            }
            if (m_params.onSaved)
                m_params.onSaved();
            pushPayment();
        });
    });
}

void ReceiptOrderDetailPage::pushPayment()
{
    Navigator* navigator = Navigator::of(this);
    std::optional<Fournisseur> supplier = m_values->fournisseur;
    if (!supplier && m_receiptOrder)
        supplier = m_receiptOrder->supplier;
    if (!navigator || !supplier || !supplier->id || !currentId()) {
        endPayment();
        return;
    }
    QPointer<ReceiptOrderDetailPage> self = this;
    SupplierPaymentDetailPageParams params;
    params.readOnly = false;
    params.supplierId = *supplier->id;
    params.supplierName = supplier->raisonSociale;
    params.receiptOrderId = currentId();
    params.prefillAmount = m_receiptOrder ? m_receiptOrder->remainingAmount.value_or(0) : 0;
    params.targetsReceiptOrder = true;
    const QString number = m_values->number.trimmed();
    if (!number.isEmpty())
        params.receiptOrderNumber = number;
    params.onClosed = [self](bool saved) {
        if (!self)
            return;
        if (!saved || self->m_closing) {
            self->endPayment();
            return;
        }
        ReceiptOrderDetailPage* page = self;
        startTask(
            page, page->reloadAndNotify(),
            [self] {
                if (self)
                    self->endPayment();
            },
            [self](const std::exception_ptr& error) {
                if (self)
                    self->endPayment();
                reportUncaughtAsyncError(error);
            });
    };
    navigator->push(std::make_unique<SupplierPaymentDetailPage>(m_container, std::move(params)));
}

void ReceiptOrderDetailPage::endPayment()
{
    m_openingPayment = false;
    if (!m_closing)
        refreshTotals();
}

void ReceiptOrderDetailPage::openReturnFromReceipt()
{
    const std::optional<qint64> id = currentId();
    Navigator* navigator = Navigator::of(this);
    if (!id || !navigator)
        return;
    QPointer<ReceiptOrderDetailPage> self = this;
    ReturnFromReceiptPageParams params;
    params.receiptOrderId = id;
    params.onClosed = [self](bool saved) {
        if (!saved || !self || self->m_closing)
            return;
        ReceiptOrderDetailPage* page = self;
        startTask(
            page, page->loadReceiptOrder(),
            [self] {
                if (self)
                    SnackbarUtil::showSuccess(self, QStringLiteral("Bon de retour créé depuis ce BE."));
            },
            [](const std::exception_ptr&) {});
    };
    navigator->push(std::make_unique<ReturnFromReceiptPage>(m_container, std::move(params)));
}

void ReceiptOrderDetailPage::scanWithPhone()
{
    if (isReadonly())
        return;
    startTask(this, scanNow(), [] {});
}

QCoro::Task<> ReceiptOrderDetailPage::scanNow()
{
    QPointer<ReceiptOrderDetailPage> self = this;
    if (!currentId()) {
        // A new BE is saved first: the phone's document needs its id.
        if (!validateFormForSave())
            co_return;
        cancelAutosave();
        std::exception_ptr failure;
        try {
            QCoro::Task<bool> saving = saveDraftSilent();
            co_await saving;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || m_closing)
            co_return;
        if (failure) {
            SnackbarUtil::showException(this, failure);
            co_return;
        }
        if (!currentId()) {
            SnackbarUtil::showError(this, QStringLiteral("Impossible d'enregistrer le brouillon du BE."));
            co_return;
        }
        m_draftSavedAt = m_clock.now();
        refresh();
    }
    const qint64 id = *currentId();
    QCoro::Task<bool> scanning = showScanWithPhoneModal(
        this, m_container,
        [self] {
            if (!self)
                return;
            if (self->m_attachments)
                self->m_attachments->refresh();
            SnackbarUtil::showSuccess(self, QStringLiteral("Document reçu depuis le téléphone."));
        },
        id);
    co_await scanning;
}

void ReceiptOrderDetailPage::closePage(bool toFirst)
{
    // Only this page goes: an answer arriving after another page was opened must not close that one.
    Navigator* navigator = Navigator::of(this);
    if (!navigator || navigator->currentPage() != this)
        return;
    m_closing = true;
    cancelAutosave();
    if (toFirst) {
        while (navigator->canPop())
            navigator->pop();
    } else {
        navigator->pop();
    }
}

} // namespace zantiro
