/*
 * Shows the sales documents in a generic list page and leads from its rows to the editor, the PDF
 * actions, the cancellation and the invoice of a delivery note. What the list displays comes from
 * one parameter set, built again from the payment filter, the reload counter and the current user
 * when the counter or the user changes. An action therefore writes the shared state and leaves it
 * to the counter's listener to bring new parameters in. The two server writes, cancelling and
 * invoicing, are coroutines that take a write intent, go through writeOnce, and touch the page
 * after the answer only if it still exists.
 */
#include "features/selling/presentation/list/selling_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/util/joined_fields.h"
#include "features/app_context/public/providers.h"
#include "features/printing/documents/presentation/public/print_actions_widget.h"
#include "features/printing/documents/public/document_pdf_providers.h"
#include "features/printing/documents/public/generate_document_pdf_use_cases.h"
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "features/selling/presentation/list/validated_sale_dialog.h"
#include "features/selling/public/selling_providers.h"
#include "features/selling/public/vente_controller.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <array>
#include <utility>

namespace zantiro {

namespace {

// The choices of the drop-down and of the sheet, in their order; CANCELED is offered by neither.
const std::array<std::pair<std::optional<PaymentStatus>, const char*>, 4> kChoices { {
    { std::nullopt, "Tous" },
    { PaymentStatus::UNPAID, "Non payé" },
    { PaymentStatus::PARTIAL_PAID, "Partiel" },
    { PaymentStatus::PAID, "Payé" },
} };

// CANCELED leaves the switch and shares the last return, which also gives a tone to a value
// outside the enumeration.
Tone docStatusTone(DocStatus status)
{
    switch (status) {
    case DocStatus::DRAFT:
        return Tone::warning;
    case DocStatus::VALIDATED:
        return Tone::success;
    case DocStatus::CANCELED:
        break;
    }
    return Tone::danger;
}

// A cancelled payment is neutral here, whereas a cancelled document is shown in the danger tone:
// the two badges stand side by side in a row.
Tone paymentStatusTone(PaymentStatus status)
{
    switch (status) {
    case PaymentStatus::UNPAID:
        return Tone::danger;
    case PaymentStatus::PARTIAL_PAID:
        return Tone::warning;
    case PaymentStatus::PAID:
        return Tone::success;
    case PaymentStatus::CANCELED:
        break;
    }
    return Tone::neutral;
}

// Without a label the cell is the plain text "-". With one, the lambda builds the badge later for
// the parent it is handed, so it holds copies of the text and the tone: the caller's optional is a
// temporary and gone by then.
GenericListCell badge(const std::optional<QString>& label, Tone tone)
{
    if (!label)
        return QStringLiteral("-");
    const QString text = *label;
    return GenericListCell::control(
        [text, tone](QWidget* parent) { return new StatusBadge(text, tone, parent); });
}

// Feeds the search text only; the rows and the PDF names use typeLabel().
QString docTypeName(DocType type)
{
    switch (type) {
    case DocType::receipt:
        return QStringLiteral("receipt");
    case DocType::deliveryNote:
        return QStringLiteral("deliveryNote");
    case DocType::invoice:
        break;
    }
    return QStringLiteral("invoice");
}

} // namespace

// The order matters: the controller is set in the initialiser list because params() hands it to
// the list, and the user's listener comes before the list, so rebuild() must cope with a list that
// does not exist yet.
SellingPage::SellingPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(venteControllerProvider))
{
    setObjectName(QStringLiteral("sellingPage"));
    // While the user is not loaded, cancelling is not offered.
    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) {
            m_user = user.valueOr(CurrentUser::empty());
            // The row buttons ask canCancel() while they are built, so a change of user has to
            // reach the list as new parameters.
            rebuild();
        },
        true);
    m_list = new GenericListPage<SalePtr>(params(), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    // The list was just built with the counter's present value as its reload key; only later
    // changes need a rebuild.
    m_reloadSubscription = m_container.listen(venteReloadTriggerProvider, [this](int) { rebuild(); });
}

SellingPage::~SellingPage() = default;

// An empty string counts as missing at each step. With neither number nor code, id 57 gives "#57",
// and a document without id gives a bare "#".
QString SellingPage::numberOf(const Sale& sale)
{
    if (sale.documentNumber && !sale.documentNumber->isEmpty())
        return *sale.documentNumber;
    if (sale.code && !sale.code->isEmpty())
        return *sale.code;
    return QStringLiteral("#") + (sale.id ? QString::number(*sale.id) : QString());
}

QString SellingPage::typeLabel(const Sale& sale) { return docTypeLabel(sale.documentType); }

// The id stands in only when no client object is attached: clientId 8 alone gives "#8", but an
// attached client with both names empty gives "-", even if clientId is set.
QString SellingPage::clientLabel(const Sale& sale)
{
    if (sale.client) {
        const QString name = joinedFields(
            { sale.client->firstName.value_or(QString()), sale.client->lastName.value_or(QString()) });
        return name.isEmpty() ? QStringLiteral("-") : name;
    }
    return sale.clientId ? QStringLiteral("#") + QString::number(*sale.clientId) : QStringLiteral("-");
}

// Joins with blanks whatever the document has, leaving out missing and empty fields. Type and
// statuses go in both as internal names and as displayed labels, so either form can be matched.
QString SellingPage::searchTextOf(const Sale& sale)
{
    QStringList parts;
    const auto add = [&parts](const std::optional<QString>& text) {
        if (text && !text->isEmpty())
            parts << *text;
    };
    add(sale.code);
    add(sale.username);
    // Same format as the "Date / Heure" column, so a date can be searched as it is read in the
    // row.
    add(sale.saleDate.dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    add(docTypeName(sale.documentType));
    add(typeLabel(sale));
    add(DocTypeX::toBackend(sale.documentType));
    if (sale.client) {
        add(sale.client->firstName);
        add(sale.client->lastName);
    }
    if (sale.clientId)
        parts << QString::number(*sale.clientId);
    if (sale.paymentStatus)
        parts << PaymentStatusX::name(*sale.paymentStatus);
    if (sale.docStatus)
        parts << DocStatusX::name(*sale.docStatus) + QLatin1Char(' ') + DocStatusX::label(*sale.docStatus);
    return parts.join(QLatin1Char(' '));
}

// Only the label is lowered and hyphenated; the number is appended afterwards and keeps its case.
// "Facture" with number "FA-12" gives "facture-FA-12.pdf", and without number or code, id 57 gives
// "facture-#57.pdf".
QString SellingPage::pdfFileName(const Sale& sale)
{
    return typeLabel(sale).toLower().replace(QLatin1Char(' '), QLatin1Char('-')) + QLatin1Char('-')
        + numberOf(sale) + QStringLiteral(".pdf");
}

QString SellingPage::pdfTitle(const Sale& sale)
{
    return typeLabel(sale) + QLatin1Char(' ') + numberOf(sale);
}

// Takes a snapshot of the shared state: the filter is read once and serves the active mark, the
// chip and the fetches alike, so these agree until the next rebuild. Each call also creates a new
// drop-down, and a new chip when a filter is set.
GenericListPage<SalePtr>::Params SellingPage::params()
{
    const std::optional<PaymentStatus> filter = m_container.read(ventePaymentFilterProvider);
    VenteController* controller = m_controller;
    GenericListPage<SalePtr>::Params p;
    p.title = QStringLiteral("Ventes");
    p.hasActiveFilters = filter.has_value();
    p.onOpenFilters = [this] { openFilterSheet(); };
    p.inlineFilters = paymentDropDown();
    if (filter)
        p.filterChips = { filterChip(*filter) };
    // Captures the controller and the filter by value and not the page. Pages asked through this
    // function thus all use the filter of this snapshot, even if the shared one changes meanwhile.
    p.fetchPage = [controller, filter](
                      int page, int size) { return controller->fetchPageFiltered(page, size, filter); };
    p.columns = { QStringLiteral("Code"), QStringLiteral("Date / Heure"), QStringLiteral("Type document"),
        QStringLiteral("Total"), QStringLiteral("client"), QStringLiteral("Utilisateur"),
        QStringLiteral("Statut document"), QStringLiteral("Statut paiement") };
    // The cells must stay in the order of the eight columns above. A total flagged as unreadable
    // is shown as "illisible" rather than as a number that would pass for the real one, and the
    // user name is tested after shownField(), which decides what is left to display.
    p.rowCells = [](const SalePtr& sale) {
        return QList<GenericListCell> {
            sale->code && !sale->code->isEmpty() ? *sale->code : QStringLiteral("-"),
            sale->saleDate.dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
            typeLabel(*sale),
            sale->totalUnreadable ? QStringLiteral("illisible") : fixedDecimals(sale->totalAmount, 3),
            clientLabel(*sale),
            sale->username && !shownField(*sale->username).isEmpty() ? shownField(*sale->username)
                                                                     : QStringLiteral("-"),
            badge(sale->docStatus ? std::optional(DocStatusX::label(*sale->docStatus)) : std::nullopt,
                sale->docStatus ? docStatusTone(*sale->docStatus) : Tone::neutral),
            badge(sale->paymentStatus ? std::optional(PaymentStatusX::label(*sale->paymentStatus))
                                      : std::nullopt,
                sale->paymentStatus ? paymentStatusTone(*sale->paymentStatus) : Tone::neutral),
        };
    };
    p.searchTextOf = [](const SalePtr& sale) { return searchTextOf(*sale); };
    p.onAdd = [this] { openNew(); };
    // applyFilter() and refresh() change this key by raising the counter; a rebuild caused by the
    // user alone passes the same value again.
    p.reloadKey = m_container.read(venteReloadTriggerProvider);
    p.rowActionsBuilder = [this](QWidget* parent, const SalePtr& sale) { return rowActions(parent, sale); };
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

// Null while the constructor is still at work: the user's listener is registered before the list
// is created.
void SellingPage::rebuild()
{
    if (m_list)
        m_list->setParams(params());
}

// Built anew with each parameter set, so the selection is restored from the shared filter and not
// carried over from the previous combo box.
QWidget* SellingPage::paymentDropDown()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Statut paiement"), box));
    auto* combo = new QComboBox(box);
    combo->setObjectName(QStringLiteral("sellingPaymentFilter"));
    const std::optional<PaymentStatus> current = m_container.read(ventePaymentFilterProvider);
    // Items are added in the order of kChoices, so an item's index is also its index in that
    // array; the handler below relies on it.
    for (const auto& [status, label] : kChoices) {
        combo->addItem(QString::fromUtf8(label));
        // Both sides are optionals: with no filter set, the empty one of "Tous" compares equal and
        // that entry is selected.
        if (status == current)
            combo->setCurrentIndex(combo->count() - 1);
    }
    // activated comes from the user's choice only, not from setCurrentIndex(), so restoring the
    // selection cannot set off another reload and rebuild. Index 2, for instance, is "Partiel" and
    // applies PARTIAL_PAID.
    connect(combo, &QComboBox::activated, this, [this](int index) { applyFilter(kChoices.at(index).first); });
    row->addWidget(combo);
    return box;
}

// The chip does not remove itself: its button applies the empty filter, and the rebuild that
// follows sets no chip.
QWidget* SellingPage::filterChip(PaymentStatus status)
{
    auto* chip = new QFrame(this);
    chip->setObjectName(QStringLiteral("sellingFilterChip"));
    chip->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 4, 2);
    auto* text = new QLabel(QStringLiteral("Paiement : ") + PaymentStatusX::label(status), chip);
    text->setObjectName(QStringLiteral("sellingFilterChipText"));
    row->addWidget(text);
    QToolButton* remove
        = iconToolButton(AppIcon::close, QStringLiteral("Effacer"), "sellingFilterChipDelete", chip);
    remove->setIconSize(QSize(14, 14));
    connect(remove, &QToolButton::clicked, this, [this] { applyFilter(std::nullopt); });
    row->addWidget(remove);
    return chip;
}

// The filter must be written before the counter is raised. The page listens to the counter and not
// to the filter, and the rebuild it triggers reads the filter; in the reverse order the list could
// be rebuilt with the old one.
void SellingPage::applyFilter(std::optional<PaymentStatus> status)
{
    m_container.setState(ventePaymentFilterProvider, status);
    bumpReloadTrigger();
}

// Offers the same choices as the drop-down. The sheet is on the heap and deletes itself on
// closing, because open() returns while it is still shown.
void SellingPage::openFilterSheet()
{
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("sellingFilterSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowTitle(QStringLiteral("Statut de paiement"));
    auto* column = new QVBoxLayout(sheet);
    auto* title = new QLabel(QStringLiteral("Statut de paiement"), sheet);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    const std::optional<PaymentStatus> current = m_container.read(ventePaymentFilterProvider);
    QPointer<SellingPage> self = this;
    for (const auto& [status, label] : kChoices) {
        auto* rowButton = new QPushButton(QString::fromUtf8(label), sheet);
        rowButton->setObjectName(QStringLiteral("sellingFilterRow_")
            + (status ? PaymentStatusX::name(*status) : QStringLiteral("ALL")));
        rowButton->setFlat(true);
        if (status == current)
            rowButton->setIcon(AppIcons::icon(AppIcon::check));
        rowButton->setProperty("current", status == current);
        const std::optional<PaymentStatus> choice = status;
        // Closing only schedules the sheet's deletion, so the handler may go on after close(). The
        // filter is applied last, through the guarded pointer, since it rebuilds the list.
        connect(rowButton, &QPushButton::clicked, sheet, [self, sheet, choice] {
            sheet->close();
            if (self)
                self->applyFilter(choice);
        });
        column->addWidget(rowButton);
    }
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

// Builds the buttons of one row. Viewing and printing need an id and are left out without one; the
// others may appear, but their click does nothing on a document without id. Deleting is offered
// only with the right to cancel, as it stands when the row is built.
QWidget* SellingPage::rowActions(QWidget* parent, const SalePtr& sale)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QPointer<SellingPage> self = this;
    // The outer lambda works by reference and is used only during this call. The click handler
    // outlives it, so it copies the guarded page pointer, the sale and the member function to run.
    const auto button = [&](AppIcon glyph, const QString& tooltip, const char* name, auto action) {
        QToolButton* b = iconToolButton(glyph, tooltip, name, box);
        connect(b, &QToolButton::clicked, box, [self, sale, action] {
            if (self && sale->id)
                (self->*action)(sale);
        });
        row->addWidget(b);
        return b;
    };
    if (sale->id) {
        button(AppIcon::visibility, QStringLiteral("Voir"), "selling_row_view", &SellingPage::openSale);
        std::shared_ptr<GenerateSalePdfUseCase> generate = m_container.read(generateSalePdfUseCaseProvider);
        const qint64 id = *sale->id;
        PrintActionsWidget::Options options;
        // Holds the use case by shared pointer, so the bytes can still be asked for after this
        // method has returned, and without going through the page.
        options.loadBytes = [generate, id] { return generate->call(id); };
        options.fileName = pdfFileName(*sale);
        options.title = pdfTitle(*sale);
        options.showPreview = false;
        options.actions = QList<PrintAction> { PrintAction::print, PrintAction::download };
        options.compact = true;
        options.documentKey = id;
        auto* print = new PrintActionsWidget(m_container, std::move(options), box);
        print->setObjectName(QStringLiteral("selling_row_print"));
        row->addWidget(print);
    }
    // The status is optional: a missing one is not equal to VALIDATED, so such a delivery note
    // gets no invoice button.
    if (sale->documentType == DocType::deliveryNote && sale->docStatus == DocStatus::VALIDATED) {
        QToolButton* invoice = button(AppIcon::receipt, QStringLiteral("Créer facture"),
            "selling_row_invoice", &SellingPage::invoiceFlow);
        invoice->setIcon(AppIcons::icon(AppIcon::receipt, AppTheme::colors().primary));
    }
    button(AppIcon::edit, QStringLiteral("Modifier"), "selling_row_edit", &SellingPage::openFlow);
    if (canCancel())
        button(AppIcon::remove, QStringLiteral("Supprimer"), "selling_row_delete", &SellingPage::cancelFlow);
    return box;
}

// The value has no meaning beyond differing from the last one: the change is what wakes the
// listener and gives the list a new reload key.
void SellingPage::bumpReloadTrigger()
{
    m_container.setState(venteReloadTriggerProvider, m_container.read(venteReloadTriggerProvider) + 1);
}

// The controller's page is loaded without being waited for. The list does not depend on it, as it
// fetches its own pages through fetchPageFiltered().
void SellingPage::refresh()
{
    fireAndForget(m_controller->loadPage());
    bumpReloadTrigger();
}

// Common way into the editor. No id means a new document; with correction set, the id goes into
// correctionSaleId and saleId stays empty. Nothing is opened when the page has no navigator above
// it.
void SellingPage::openEditor(std::optional<qint64> id, bool correction)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    // Serves for both saving and closing. It holds a guarded pointer because the editor receives
    // the callback for later use, when the page may be gone.
    const auto refreshWhileShown = [self = QPointer<SellingPage>(this)] {
        if (self)
            self->refresh();
    };
    SellingDetailPageParams params;
    params.onSaved = refreshWhileShown;
    params.onClosed = refreshWhileShown;
    if (correction) {
        params.isCorrectionMode = true;
        params.correctionSaleId = id;
    } else {
        params.saleId = id;
    }
    navigator->push(
        std::make_unique<SellingDetailPage>(m_container, std::move(params)), QStringLiteral("sellingDetail"));
}

void SellingPage::openNew() { openEditor(std::nullopt); }

void SellingPage::openSale(const SalePtr& sale)
{
    if (sale->id)
        openEditor(sale->id);
}

// A document that is neither cancelled nor validated, including one without a status, goes
// straight to the editor. For a cancelled one the message is added here, but openEditor() gets the
// id alone.
void SellingPage::openFlow(const SalePtr& sale)
{
    if (!sale->id)
        return;
    if (sale->docStatus == DocStatus::CANCELED) {
        SnackbarUtil::showInfo(this, QStringLiteral("Document ANNULÉ : lecture seule."));
        openEditor(sale->id);
        return;
    }
    if (sale->docStatus == DocStatus::VALIDATED) {
        askValidatedAction(sale);
        return;
    }
    openEditor(sale->id);
}

// Requires a sale with an id, which openFlow() has checked. The id is copied out because the
// answer arrives after this method has returned.
void SellingPage::askValidatedAction(const SalePtr& sale)
{
    const qint64 id = *sale->id;
    QPointer<SellingPage> self = this;
    askValidatedSaleAction(this, canCancel(), [self, id](ValidatedSaleAction action) {
        if (self)
            self->actOnValidated(action, id);
    });
}

// Two values are easily confused: cancelSale cancels the document, while cancel means the dialog
// was closed without a choice and does nothing.
void SellingPage::actOnValidated(ValidatedSaleAction action, qint64 id)
{
    switch (action) {
    case ValidatedSaleAction::readonly:
        openEditor(id);
        return;
    case ValidatedSaleAction::correctSale:
        openEditor(id, true);
        return;
    case ValidatedSaleAction::cancelSale:
        confirmCancelValidated(id);
        return;
    case ValidatedSaleAction::cancel:
        return;
    }
}

// A second question after the dialog's choice. The labels differ on purpose of meaning: "Annuler
// le document" goes ahead, "Annuler" gives up.
void SellingPage::confirmCancelValidated(qint64 id)
{
    askConfirmation(this,
        Confirmation { QStringLiteral("Confirmation"),
            QStringLiteral("Confirmer l'annulation de ce document VALIDÉ ?"),
            QStringLiteral("Annuler le document"), QStringLiteral("Annuler"),
            QStringLiteral("sellingCancelValidated"), true },
        [this, id] { fireAndForget(cancelSale(id, QStringLiteral("Document annulé."))); });
}

// Despite the wording shown to the user, nothing is deleted: this ends in the same cancelSale() as
// the validated dialog. The status is not looked at, so from this button a validated document gets
// this single question.
void SellingPage::cancelFlow(const SalePtr& sale)
{
    if (!sale->id)
        return;
    const qint64 id = *sale->id;
    askConfirmation(this,
        Confirmation { QStringLiteral("Confirmation"),
            QStringLiteral("Êtes-vous sûr de vouloir supprimer cet élément ?"), QStringLiteral("Supprimer"),
            QStringLiteral("Annuler"), QStringLiteral("sellingCancel"), true },
        [this, id] { fireAndForget(cancelSale(id, QStringLiteral("Vente annulée."))); });
}

// One cancellation per document, under its key while its outcome is unknown: a lost answer is
// settled by reading the document back (cancelled or not), a retry goes under the same key, and a
// "déjà annulé" after a retry is the first attempt's doing.
QCoro::Task<> SellingPage::cancelSale(qint64 id, QString message)
{
    // The page may be destroyed while the request runs. What is needed after the wait is therefore
    // held in locals of the coroutine, and the page itself is reached only after the check on this
    // pointer.
    QPointer<SellingPage> self = this;
    VenteController* controller = m_controller;
    // In the user's unconfirmed writes: the list left and opened again retries under its key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    // The target names the action as well as the document: id 57 gives "sales/57/cancel", apart
    // from "sales/57/invoice", so the two intents never share an entry.
    const QString target = QStringLiteral("sales/%1/cancel").arg(id);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<void>> cancelling = writeOnce(
        intent, [controller, id](IdempotencyKey key) { return controller->cancelSale(id, std::move(key)); },
        [controller, id]() -> QCoro::Task<bool> {
            // A sale found in the CANCELED status proves that the write took effect; null answers
            // false, not found.
            QCoro::Task<SalePtr> reading = controller->findInStatus(id, DocStatus::CANCELED);
            co_return (co_await reading) != nullptr;
        });
    const WriteResult<void> result = co_await cancelling;
    // Done before looking at the page: a settled intent must leave the unconfirmed writes even if
    // the page has closed meanwhile. While it is pending it stays, so that the next attempt finds
    // its key.
    if (!intent.isPending())
        writes.forget(target);
    if (!self)
        co_return;
    // Refused as cancelled already after a retry, and found so: the first attempt cancelled it.
    if (result.isSaved() || result.found)
        SnackbarUtil::showSuccess(this, message);
    else if (result.status == WriteStatus::unknown)
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("L'annulation n'est pas confirmée")));
    else
        SnackbarUtil::showException(this, result.failure);
    // Whatever happened, the list shows the documents as the server holds them.
    if (result.status != WriteStatus::refused)
        refresh();
}

// Asks first, naming the document by the number the user sees; only the id is passed on to the
// work.
void SellingPage::invoiceFlow(const SalePtr& sale)
{
    if (!sale->id)
        return;
    const qint64 id = *sale->id;
    askConfirmation(this,
        Confirmation { QStringLiteral("Créer la facture"),
            QStringLiteral("Créer une facture à partir du bon de livraison ") + numberOf(*sale)
                + QStringLiteral(" ?"),
            QStringLiteral("Créer facture"), QStringLiteral("Annuler"),
            QStringLiteral("sellingIssueInvoice") },
        [this, id] {
            // The success callback is empty because issueAndOpen() opens the editor itself. The
            // error callback is for exceptions that leave the coroutine; a failure returned as a
            // write result is reported inside it.
            startTask(
                this, issueAndOpen(id), [] {},
                [this](const std::exception_ptr& error) { SnackbarUtil::showException(this, error); });
        });
}

// Same course as cancelSale(), but the lookup brings back the invoice itself, since its id is
// needed to open the editor.
QCoro::Task<> SellingPage::issueAndOpen(qint64 id)
{
    QPointer<SellingPage> self = this;
    VenteController* controller = m_controller;
    // In the user's unconfirmed writes: the list left and opened again after a lost answer asks
    // the same invoice under its key, never a second one.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = QStringLiteral("sales/%1/invoice").arg(id);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<SalePtr>> issuing = writeOnce(
        intent, [controller, id](IdempotencyKey key) { return controller->issueInvoice(id, std::move(key)); },
        [controller, id]() -> QCoro::Task<std::optional<SalePtr>> {
            QCoro::Task<SalePtr> reading = controller->findIssuedInvoice(id);
            const SalePtr found = co_await reading;
            // A missing invoice must become an empty optional: an optional holding a null pointer
            // would still count as a value, that is, as found.
            co_return found ? std::optional<SalePtr>(found) : std::nullopt;
        });
    const WriteResult<SalePtr> result = co_await issuing;
    if (!intent.isPending())
        writes.forget(target);
    if (!self)
        co_return;
    // Comes before the failure branch because an unknown outcome may have created the invoice,
    // which the list should then show. A refusal skips the refresh.
    if (result.status != WriteStatus::refused)
        refresh();
    if (!result.isSaved()) {
        SnackbarUtil::showError(this,
            result.status == WriteStatus::unknown
                ? writeFailureWords(result, QStringLiteral("La facture n'est pas confirmée"))
                : failureWords(result.failure));
        co_return;
    }
    // Without a record or an id there is no editor to open; the method ends quietly, the list
    // having been refreshed above.
    const SalePtr invoice = result.record.value_or(nullptr);
    if (!invoice || !invoice->id)
        co_return;
    openEditor(invoice->id);
    // Rereads the list when the page comes back into view, in addition to the callbacks
    // openEditor() gave the editor for saving and closing.
    onceShownAgain(this, [this] { refresh(); });
}

} // namespace zantiro
