/*
 * Shows the quotations in a searchable list with a status filter, and runs the commands of each
 * row. A row command goes from onAction to a confirmation where one is defined, then to a
 * coroutine that writes under an intent from intentFor, reloads the list and reports in a
 * snackbar. A reload raises m_reload and gives the list new params, whose fetch callbacks hold the
 * filter of that moment. m_busy keeps status changes and delivery note creation from overlapping.
 * Dialogs and writes can outlast the page, so their continuations test a QPointer before they
 * touch it.
 */
#include "features/quotation/presentation/quotation_page.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/printing/documents/presentation/public/print_actions_widget.h"
#include "features/printing/documents/public/document_pdf_providers.h"
#include "features/printing/documents/public/generate_document_pdf_use_cases.h"
#include "features/quotation/editor/presentation/quotation_detail_page.h"
#include "features/quotation/presentation/public/quotation_feature.h"
#include "features/quotation/presentation/quotation_list_format.h"
#include "features/quotation/presentation/quotation_number.h"
#include "features/quotation/public/quotation_controller.h"
#include "features/quotation/public/quotation_providers.h"
#include "features/quotation/public/quotation_writes.h"
#include "features/selling/public/sale.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace zantiro {

namespace {

using Page = PaginatedResponse<Quotation>;

using quotation_ui::numberOf;

// The question to ask before an operation, or none when it may run at once. Of the menu's status
// steps "send" has no entry, so it starts without a dialog; an operation added to the menu runs
// unasked as well until it gets one here.
std::optional<Confirmation> confirmationOf(const QString& operation, const QString& n)
{
    if (operation == QLatin1StringView("accept"))
        return Confirmation { QStringLiteral("Accepter le devis"),
            QStringLiteral("Accepter ") + n + QStringLiteral(" ?\nCette action engage le client."),
            QStringLiteral("Accepter"), QStringLiteral("Annuler"),
            QStringLiteral("quotationListAcceptDialog") };
    // The values are positional, so the three empty ones only fill the places up to the tone.
    if (operation == QLatin1StringView("reject"))
        return Confirmation { QStringLiteral("Refuser le devis"),
            QStringLiteral("Refuser ") + n + QStringLiteral(" ?"), QStringLiteral("Refuser"),
            QStringLiteral("Annuler"), QStringLiteral("quotationListRejectDialog"), false, {}, {}, {},
            Tone::warning };
    if (operation == QLatin1StringView("cancel"))
        return Confirmation { QStringLiteral("Annuler le devis"),
            QStringLiteral("Annuler ") + n + QStringLiteral(" ?\nCette action est irréversible."),
            QStringLiteral("Confirmer annulation"), QStringLiteral("Retour"),
            QStringLiteral("quotationListCancelDialog"), true };
    if (operation == QLatin1StringView("prepare"))
        return Confirmation { QStringLiteral("Préparer la fabrication"),
            QStringLiteral("Cette action créera les ordres de fabrication pour ce devis.\n"
                           "Elle est irréversible. Confirmer ?"),
            QStringLiteral("Confirmer"), QStringLiteral("Annuler"),
            QStringLiteral("quotationListPrepareDialog"), false,
            AppIcons::icon(AppIcon::factory, AppTheme::colors().onPrimary) };
    return std::nullopt;
}

} // namespace

QuotationPage::QuotationPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(*container.notifier(quotationControllerProvider))
{
    setObjectName(QStringLiteral("quotationPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // params() reads the controller, the filter and the reload key, so it can be called only after
    // the members are initialised. Later reloads use the same function, which keeps the first list
    // and the refreshed ones alike.
    m_list = new GenericListPage<Quotation>(params(), this);
    m_list->setObjectName(QStringLiteral("quotationList"));
    column->addWidget(m_list);
}

QPushButton* QuotationPage::newButton() const
{
    // The button belongs to the list and is found by its object name; if the name differs there,
    // this gives nullptr.
    return m_list->findChild<QPushButton*>(QStringLiteral("generic_list_add"));
}

GenericListPage<Quotation>::Params QuotationPage::params()
{
    // The callbacks below capture the controller and the status by value. A load started under one
    // filter therefore keeps that filter for its next calls even if m_status changes meanwhile.
    QuotationController* controller = &m_controller;
    const QuotationStatusFilter status = m_status;
    GenericListPage<Quotation>::Params p;
    p.title = QStringLiteral("Devis");
    p.subtitle = QStringLiteral("Gérez vos devis clients");
    p.hasActiveFilters = status.has_value();
    p.onOpenFilters = [this] { openFiltersSheet(); };
    // Made anew on each call, so the bar shows the status these params were built with.
    p.inlineFilters = new DesktopQuotationFilters(
        status, [this](QuotationStatusFilter chosen) { setStatus(std::move(chosen)); }, this);
    if (status)
        p.filterChips = { statusChip() };
    // The controller lives with the signed-in user's state; the page's loads end before it goes.
    p.searchPage = [controller, status](int page, int size, QString query) {
        // An empty search text goes out as no query at all, not as a query for the empty text.
        return controller->searchPage(
            page, size, status, query.isEmpty() ? std::nullopt : std::optional<QString>(query));
    };
    // The plain listing goes through the same searchPage call without a query, so the status
    // filter applies to it as well.
    p.fetchPage
        = [controller, status](int page, int size) { return controller->searchPage(page, size, status); };
    // Same order as the cells from QuotationListFormat::rowCells, with one priority below for each
    // title.
    p.columns = { QStringLiteral("Date"), QStringLiteral("N° Devis"), QStringLiteral("Client"),
        QStringLiteral("Projet / Dépôt"), QStringLiteral("Total TTC"), QStringLiteral("Acompte"),
        QStringLiteral("Statut"), QStringLiteral("Fab.") };
    // Narrower, the total, the status and the manufacturing chip stay; the project and the deposit
    // go to the table.
    p.columnPriorities = { GenericListColumnPriority::secondary, GenericListColumnPriority::essential,
        GenericListColumnPriority::essential, GenericListColumnPriority::expandedOnly,
        GenericListColumnPriority::essential, GenericListColumnPriority::expandedOnly,
        GenericListColumnPriority::essential, GenericListColumnPriority::secondary };
    p.rowCells = &QuotationListFormat::rowCells;
    // Uses the stored names, not the shown ones: a client displayed as "Client #12" for want of a
    // name adds nothing to the search text.
    p.searchTextOf = [](const Quotation& q) {
        QStringList parts;
        for (const std::optional<QString>& part : { q.number, q.clientName, q.projectName, q.warehouseName })
            if (part)
                parts.append(*part);
        return parts.join(QLatin1Char(' '));
    };
    p.onAdd = [this] { openNew(); };
    p.reloadKey = m_reload;
    p.rowActionsBuilder = [this](QWidget* parent, const Quotation& q) { return rowActions(parent, q); };
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

void QuotationPage::reload()
{
    // The count goes up before params() copies it into reloadKey, so the list receives a key that
    // differs from the last one.
    ++m_reload;
    m_list->setParams(params());
}

QWidget* QuotationPage::statusChip()
{
    // Clearing goes through setStatus, and the params built after it no longer include a chip.
    return dropDownFilterChip(
        QStringLiteral("quotationStatusChip"),
        QStringLiteral("Statut : ") + QuotationListFormat::statusLabel(m_status.value_or(QString())),
        [this] { setStatus(std::nullopt); }, this);
}

void QuotationPage::setStatus(QuotationStatusFilter status)
{
    // The new status has to be in place before the reload, because params() captures m_status.
    m_status = std::move(status);
    reload();
}

void QuotationPage::openFiltersSheet()
{
    // The sheet opens on the current filter. A chosen value of none is an answer too, and clears
    // it.
    openFilterSheet(new QuotationFiltersSheet(m_status, this), this,
        [this](const QuotationStatusFilter& chosen) { setStatus(chosen); });
}

// Builds the buttons and the menu for one row from the quotation as it was read. What is enabled
// follows that reading, so the menu reflects a write only after the list has been reloaded.
QWidget* QuotationPage::rowActions(QWidget* parent, const Quotation& quotation)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("quotationRowActions"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Copied into the click handlers, which test it before they call into the page.
    QPointer<QuotationPage> self = this;
    auto* view = new QPushButton(QStringLiteral("Voir"), box);
    view->setObjectName(QStringLiteral("quotationRowView"));
    view->setProperty("variant", QStringLiteral("outlined"));
    setRole(view, Role::denseButton); // compact, inside the row's height
    view->setFixedHeight(32);
    const std::optional<qint64> id = quotation.id;
    connect(view, &QPushButton::clicked, this, [self, id] {
        if (self)
            self->openDetail(id);
    });
    row->addWidget(view);
    // The PDF is generated from the stored quotation's id, so a row without one gets no print
    // buttons.
    if (id) {
        // The loader holds its own share of the use case, which keeps it alive for as long as the
        // widget may still ask for bytes.
        std::shared_ptr<GenerateQuotationPdfUseCase> generate
            = m_container.read(generateQuotationPdfUseCaseProvider);
        const qint64 pdfId = *id;
        PrintActionsWidget::Options options;
        options.loadBytes = [generate, pdfId] { return generate->call(pdfId); };
        options.fileName = QuotationDetailPage::pdfFileName(quotation);
        options.title = QuotationDetailPage::pdfTitle(quotation);
        options.showPreview = false;
        options.actions = QList<PrintAction> { PrintAction::print, PrintAction::download };
        options.compact = true;
        options.documentKey = pdfId;
        auto* pdf = new PrintActionsWidget(m_container, std::move(options), box);
        pdf->setObjectName(QStringLiteral("quotationRowPdf"));
        row->addWidget(pdf);
    }
    QToolButton* more = rowMenuButton(QStringLiteral("Actions"), QStringLiteral("quotationRowMenu"), box);
    auto* menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("quotationRowMenuEntries"));
    menu->setProperty("quotationId", QVariant::fromValue(quotation.id.value_or(0)));
    // The value serves as the object name's ending, the action's data and the code passed to
    // onAction. The texts below therefore have to match those tested in onAction, changeStatus,
    // confirmationOf and statusOperation. The lambda may capture by reference because it is used
    // only before this function returns.
    const auto entry = [&](const QString& label, const char* value, bool enabled,
                           std::optional<AppIcon> icon) -> QAction* {
        QAction* action = icon ? menu->addAction(AppIcons::icon(*icon), label) : menu->addAction(label);
        action->setObjectName(QStringLiteral("quotationMenu_") + QLatin1StringView(value));
        action->setData(QString::fromLatin1(value));
        action->setEnabled(enabled);
        const QString chosen = QString::fromLatin1(value);
        // The click comes long after the row was built, so the handler keeps its own copy of the
        // quotation and the code.
        connect(action, &QAction::triggered, this, [self, quotation, chosen] {
            if (self)
                self->onAction(quotation, chosen);
        });
        return action;
    };
    // The entries are added whatever the status and merely disabled when they do not apply, so
    // their positions do not shift from row to row.
    entry(QStringLiteral("Envoyer"), "send", quotation.isDraft(), std::nullopt);
    entry(QStringLiteral("Accepter"), "accept", quotation.hasStatus(u"SENT"), std::nullopt);
    entry(QStringLiteral("Refuser"), "reject", quotation.canCancel(), std::nullopt);
    entry(QStringLiteral("Annuler"), "cancel", quotation.canCancel(), std::nullopt);
    menu->addSeparator();
    entry(QStringLiteral("Préparer fabrication"), "prepare", quotation.canPrepareManufacturing(),
        AppIcon::factory);
    entry(QStringLiteral("Créer BL"), "createBl", quotation.canCreateDeliveryNoteDirect(), AppIcon::delivery);
    // Both are needed: the note may be marked as issued, but without its id openDeliveryNote has
    // nothing to open.
    entry(QStringLiteral("Voir BL"), "viewBl",
        quotation.deliveryNoteIssued && quotation.deliveryNoteId.has_value(), AppIcon::delivery);
    menu->addSeparator();
    setTone(entry(QStringLiteral("Supprimer"), "delete", quotation.isDraft(), AppIcon::remove), Tone::danger);
    more->setMenu(menu);
    row->addWidget(more);
    return box;
}

// The two delivery note codes are taken out here, and the others, "prepare" and "delete" included,
// go to changeStatus. Viewing a note only navigates, so it does not wait for m_busy.
void QuotationPage::onAction(const Quotation& quotation, const QString& value)
{
    if (value == QLatin1StringView("createBl"))
        createDeliveryNote(quotation);
    else if (value == QLatin1StringView("viewBl"))
        openDeliveryNote(quotation);
    else
        changeStatus(quotation, value);
}

void QuotationPage::changeStatus(const Quotation& quotation, const QString& operation)
{
    if (!quotation.id || m_busy)
        return;
    // Deletion has to leave here. confirmationOf has no entry for it, so it would run unasked, and
    // statusOperation would take it for its last case, the cancellation.
    if (operation == QLatin1StringView("delete")) {
        deleteQuotation(quotation);
        return;
    }
    const qint64 id = *quotation.id;
    const std::optional<Confirmation> question = confirmationOf(operation, numberOf(quotation));
    if (!question) {
        runStatusOperation(id, operation);
        return;
    }
    // The page can be closed while the question is open. The handler keeps the id and the code
    // rather than the quotation, which is only a reference here.
    QPointer<QuotationPage> self = this;
    askConfirmation(this, *question, [self, id, operation] {
        if (self)
            self->runStatusOperation(id, operation);
    });
}

void QuotationPage::runStatusOperation(qint64 id, QString operation)
{
    // Tested again, since another operation may have started while the confirmation was open.
    if (m_busy)
        return;
    // Set before the coroutine is called, because a QCoro task starts running at the call and not
    // when it is awaited.
    m_busy = true;
    // Both endings release m_busy. If one of them left it set, the page would ignore later status
    // changes and delivery note requests.
    startTask(
        this, statusOperation(id, std::move(operation)), [this] { m_busy = false; },
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showException(this, error);
            m_busy = false;
        });
}

// Each row's write is one intent until the server answers it, in the user's unconfirmed writes
// under the quotation, shared with its editor: a lost answer is settled by the quotation as the
// server holds it, and a retry, from here or the editor, the list left or not, goes under its key.
WriteIntent QuotationPage::intentFor(qint64 id, QStringView write)
{
    // The id and the write's name form the target together, so sending and accepting the same
    // quotation are separate intents. The steps use their own code as the name; the other writes
    // use "manufacturing", "delivery-note" and "delete".
    return m_container.read(unconfirmedWritesProvider).take(quotationTarget(id, write));
}

QCoro::Task<> QuotationPage::statusOperation(qint64 id, QString operation)
{
    // Lives in the coroutine's frame, so it can still be read after the page is gone, when members
    // cannot. Each wait below is followed by this test before anything else is touched. The
    // operation is a value parameter for the same reason: a reference might not survive the wait.
    QPointer<QuotationPage> self = this;
    if (operation == QLatin1StringView("prepare")) {
        QCoro::Task<WriteResult<QList<ManufacturingOrder>>> preparing
            = prepareQuotationManufacturing(&m_controller, intentFor(id, u"manufacturing"), id);
        const WriteResult<QList<ManufacturingOrder>> result = co_await preparing;
        if (!self)
            co_return;
        // The number of orders comes from the returned record, so it is given only when the write
        // was saved and a record came with it. Any other saved result gets a message without a
        // number.
        if (result.status == WriteStatus::saved && result.record)
            SnackbarUtil::showSuccess(
                this, QString::number(result.record->size()) + QStringLiteral(" OF créé(s)."));
        else if (result.isSaved())
            SnackbarUtil::showSuccess(this, QStringLiteral("OF créés."));
        else
            SnackbarUtil::showError(this, writeFailureWords(result));
        // Runs after a failure too, because a write whose answer was lost may still have changed
        // the quotation on the server.
        reload();
        co_return;
    }
    // Cancellation is the fallback and is not tested by name. A new step needs its own case above
    // it, or it would cancel the quotation.
    const QuotationStep step = operation == QLatin1StringView("send") ? QuotationStep::send
        : operation == QLatin1StringView("accept")                    ? QuotationStep::accept
        : operation == QLatin1StringView("reject")                    ? QuotationStep::reject
                                                                      : QuotationStep::cancel;
    QCoro::Task<WriteResult<Quotation>> stepping
        = stepQuotation(&m_controller, intentFor(id, operation), step, id);
    const WriteResult<Quotation> result = co_await stepping;
    if (!self)
        co_return;
    reload();
    // A result with found set is reported as a success even when isSaved() is false. The list was
    // reloaded just before, whatever the outcome.
    if (result.isSaved() || result.found)
        SnackbarUtil::showSuccess(this, QStringLiteral("Statut mis à jour."));
    else if (step == QuotationStep::cancel)
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("L'annulation n'est pas confirmée")));
    else
        SnackbarUtil::showError(this, writeFailureWords(result));
}

void QuotationPage::deleteQuotation(const Quotation& quotation)
{
    if (!quotation.id)
        return;
    // The same condition as the menu entry, held here for the call itself; the status tested is
    // the one from the row's last reading.
    if (!quotation.isDraft()) {
        SnackbarUtil::showInfo(this, QStringLiteral("Seul un devis brouillon peut être supprimé."));
        return;
    }
    // Copied out because the reference may be gone by the time the operator answers.
    const qint64 id = *quotation.id;
    QPointer<QuotationPage> self = this;
    askConfirmation(this,
        { QStringLiteral("Confirmation"),
            QStringLiteral("Supprimer le devis ") + numberOf(quotation) + QStringLiteral(" ?"),
            QStringLiteral("Supprimer"), QStringLiteral("Annuler"),
            QStringLiteral("quotationListDeleteDialog"), true },
        [self, id] {
            if (!self)
                return;
            // Nothing is left to do at the normal end, as deleteNow reloads and reports by itself;
            // only an exception is handled here.
            startTask(
                self.data(), self->deleteNow(id), [] {},
                [self](const std::exception_ptr& error) { SnackbarUtil::showException(self.data(), error); });
        });
}

// A lost answer is settled by the quotation gone, and a retry that finds it gone says so.
QCoro::Task<> QuotationPage::deleteNow(qint64 id)
{
    QPointer<QuotationPage> self = this;
    QCoro::Task<WriteResult<void>> removing = removeQuotation(&m_controller, intentFor(id, u"delete"), id);
    const WriteResult<void> result = co_await removing;
    if (!self)
        co_return;
    // Reloads before looking at the result, so a row that is gone from the server leaves the list
    // even when the answer could not be confirmed.
    reload();
    if (result.isSaved())
        SnackbarUtil::showSuccess(this, QStringLiteral("Devis supprimé."));
    else
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("La suppression n'est pas confirmée")));
}

void QuotationPage::createDeliveryNote(const Quotation& quotation)
{
    if (!quotation.id || m_busy)
        return;
    // Checked before the question, so the operator does not confirm a note that will be refused
    // for lack of a depot. The depot cannot be set from the list, hence the pointer to the editor.
    if (!quotation.warehouseId) {
        SnackbarUtil::showError(
            this, QStringLiteral("Dépôt manquant sur ce devis. Ouvrez le devis pour le renseigner."));
        return;
    }
    const qint64 id = *quotation.id;
    const qint64 clientId = quotation.clientId;
    QPointer<QuotationPage> self = this;
    askConfirmation(this,
        { QStringLiteral("Créer le bon de livraison"),
            QStringLiteral("Créer un BL directement à partir du devis ") + numberOf(quotation)
                + QStringLiteral(" ?\nCette action ne créera pas d'ordre de fabrication."),
            QStringLiteral("Créer BL"), QStringLiteral("Annuler"),
            QStringLiteral("quotationListDeliveryDialog"), false,
            AppIcons::icon(AppIcon::delivery, AppTheme::colors().onPrimary) },
        [self, id, clientId] {
            // The dialog leaves time for the page to close or for another operation to start, so
            // both are tested again.
            if (!self || self->m_busy)
                return;
            // Has to come before issueAndOpen is called: the coroutine starts at once and clears
            // the flag itself before it opens the sale editor.
            self->m_busy = true;
            startTask(
                self.data(), self->issueAndOpen(id, clientId), [self] { self->m_busy = false; },
                [self](const std::exception_ptr& error) {
                    SnackbarUtil::showException(self.data(), error);
                    self->m_busy = false;
                });
        });
}

// The list reloads at once, and again once the sale editor opened on the delivery note closes.
QCoro::Task<> QuotationPage::issueAndOpen(qint64 quotationId, qint64 clientId)
{
    QPointer<QuotationPage> self = this;
    QCoro::Task<WriteResult<std::shared_ptr<const Sale>>> issuing = issueQuotationDeliveryNote(
        &m_controller, intentFor(quotationId, u"delivery-note"), quotationId, clientId);
    const WriteResult<std::shared_ptr<const Sale>> result = co_await issuing;
    if (!self)
        co_return;
    reload();
    // Null after a failure, and also when the write was saved but no record came back. The error
    // below therefore depends on isSaved() and not on this pointer.
    const std::shared_ptr<const Sale> sale = result.isSaved() && result.record ? *result.record : nullptr;
    if (!result.isSaved())
        SnackbarUtil::showError(this, writeFailureWords(result));
    // A saved note without a known id ends here: the list is already reloading, but there is
    // nothing to open.
    if (!sale || !sale->id)
        co_return;
    // The write is over, so the page is freed before the sale editor covers it; the task's normal
    // ending clears the flag once more.
    m_busy = false;
    NavService* nav = m_container.read(navServiceProvider);
    // Set up ahead of the push, so the page is already waiting to be shown again when the editor
    // covers it.
    onceShownAgain(this, [this] { reload(); });
    nav->pushRoute(QStringLiteral("sellingDetail"),
        { { QStringLiteral("saleId"), *sale->id }, { QStringLiteral("quotationId"), quotationId } });
}

// Uses the same route and arguments as issueAndOpen does for a note just created. Without both ids
// it returns and opens nothing.
void QuotationPage::openDeliveryNote(const Quotation& quotation)
{
    if (!quotation.id || !quotation.deliveryNoteId)
        return;
    m_container.read(navServiceProvider)
        ->pushRoute(QStringLiteral("sellingDetail"),
            { { QStringLiteral("saleId"), *quotation.deliveryNoteId },
                { QStringLiteral("quotationId"), *quotation.id } });
}

void QuotationPage::openDetail(std::optional<qint64> id)
{
    // Looked up from this page's place in the window; with no navigator there, the call does
    // nothing.
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    QuotationDetailPageParams params;
    // None opens the editor on a new quotation.
    params.id = id;
    // The editor may move the quotation on (sent, accepted...) without "Enregistrer": the list
    // reads it again however the editor is left.
    onceShownAgain(this, [this] { reload(); });
    // The page is built here and pushed directly, past the factory registered for the route. Both
    // use the same constant, so the editor has one route name whichever way it is opened.
    navigator->push(std::make_unique<QuotationDetailPage>(m_container, std::move(params)),
        QString::fromLatin1(kQuotationDetailRoute));
}

} // namespace zantiro
