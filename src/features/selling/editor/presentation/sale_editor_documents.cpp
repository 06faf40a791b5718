// The sale editor's document actions: the A4 PDF, the print bar, the invoice of a delivery note,
// the linked documents and the workflow banner.
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/kit/workflow_progress_banner.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "core/ui/platform/pdf_print_service.h"
#include "features/printing/documents/presentation/public/print_actions_widget.h"
#include "features/printing/documents/public/document_pdf_providers.h"
#include "features/printing/documents/public/generate_document_pdf_use_cases.h"
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "features/selling/editor/presentation/selling_header_card.h"
#include "features/selling/public/selling_providers.h"
#include "features/selling/public/vente_controller.h"
#include "features/selling/public/vente_use_cases.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <memory>
#include <stdexcept>

namespace zantiro {

namespace {

// Tooltip of the PDF buttons while the sale has no id yet.
const QString kNotCreated = QStringLiteral("Document non encore créé");

// The document number, else its code, else "#" and its id.
QString numberOf(const Sale& sale, std::optional<qint64> id = std::nullopt)
{
    if (sale.documentNumber && !sale.documentNumber->isEmpty())
        return *sale.documentNumber;
    if (sale.code && !sale.code->isEmpty())
        return *sale.code;
    // The id passed in is used when the sale itself has none; with neither, the result is "#0".
    return QStringLiteral("#") + QString::number(sale.id ? *sale.id : id.value_or(0));
}

// Without a focus policy a click leaves the keyboard focus in the field being edited.
QToolButton* appBarButton(AppIcon glyph, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setAutoRaise(true);
    button->setIcon(AppIcons::icon(glyph, AppTheme::colors().onPrimary));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Replaces the section widget held in `slot` by `next` (none: the section is gone). The old one
// goes later: an action of its own may still be running.
template <class W> void replaceSection(QVBoxLayout* column, int index, W*& slot, W* next)
{
    // Taking away the parent also removes the old widget from its layout at once, so the index
    // given for the new one counts the sections that remain.
    if (slot) {
        slot->hide();
        slot->setParent(nullptr);
        slot->deleteLater();
    }
    // The slot is a reference to the page's member, which from here on names the new section or
    // nothing. The new widget gets its parent from the column when it is inserted.
    slot = next;
    if (next)
        column->insertWidget(index, next);
}

} // namespace

// Follows the kind chosen in the header, which may differ from the saved sale's. The label also
// goes into PDF titles and file names.
QString SellingDetailPage::documentLabel() const
{
    switch (m_header->docType()) {
    case DocType::receipt:
        return QStringLiteral("Ticket");
    case DocType::deliveryNote:
        return QStringLiteral("Bon de livraison");
    case DocType::invoice:
        return QStringLiteral("Facture");
    }
    return QStringLiteral("Facture");
}

// Either source is enough: the sale as last saved, or the kind now chosen in the header.
bool SellingDetailPage::isDeliveryNote() const
{
    const SalePtr sale = m_saves.saved();
    return (sale && sale->documentType == DocType::deliveryNote)
        || m_header->docType() == DocType::deliveryNote;
}

// An invoice can be made from a validated delivery note, outside correction mode, and as long as
// the page knows of no invoice issued for it.
bool SellingDetailPage::canIssueInvoice() const
{
    return isDeliveryNote() && isValidated() && !m_params.isCorrectionMode && !m_issuedInvoice;
}

// The value the page was opened with wins over the saved sale's, so the link is known before a
// first save. The two manufacturing order methods below follow the same order.
std::optional<qint64> SellingDetailPage::quotationId() const
{
    const SalePtr sale = m_saves.saved();
    return m_params.quotationId ? m_params.quotationId : (sale ? sale->quotationId : std::nullopt);
}

std::optional<qint64> SellingDetailPage::manufacturingOrderId() const
{
    const SalePtr sale = m_saves.saved();
    return m_params.manufacturingOrderId ? m_params.manufacturingOrderId
                                         : (sale ? sale->manufacturingOrderId : std::nullopt);
}

std::optional<QString> SellingDetailPage::manufacturingOrderNumber() const
{
    const SalePtr sale = m_saves.saved();
    return m_params.manufacturingOrderNumber ? m_params.manufacturingOrderNumber
                                             : (sale ? sale->manufacturingOrderNumber : std::nullopt);
}

void SellingDetailPage::buildAppBarPdfButtons(QHBoxLayout* barRow)
{
    // A correction gets neither button. The two are made together, so refreshDocuments tests one
    // pointer for both.
    if (m_params.isCorrectionMode)
        return;
    QWidget* bar = barRow->parentWidget();
    m_pdfPreview = appBarButton(AppIcon::visibility, "editorPdfPreview", bar);
    m_pdfPrint = appBarButton(AppIcon::print, "editorPdfPrint", bar);
    connect(m_pdfPreview, &QToolButton::clicked, this, &SellingDetailPage::previewPdf);
    connect(m_pdfPrint, &QToolButton::clicked, this, &SellingDetailPage::printPdf);
    barRow->addWidget(m_pdfPreview);
    barRow->addWidget(m_pdfPrint);
}

void SellingDetailPage::buildIssueInvoiceButton(QWidget* bottom)
{
    m_issueInvoice = new QPushButton(QStringLiteral("Créer Facture"), bottom);
    m_issueInvoice->setObjectName(QStringLiteral("editorIssueInvoice"));
    m_issueInvoice->setIcon(AppIcons::icon(AppIcon::receipt, AppTheme::colors().onPrimary));
    setTone(m_issueInvoice, Tone::info);
    // Hidden at first; refreshDocuments decides when it appears.
    m_issueInvoice->setVisible(false);
    // The button gets a layout of its own so that the ring can sit at its left edge, where the
    // icon is otherwise. The stretch after it keeps it there.
    auto* inside = new QHBoxLayout(m_issueInvoice);
    inside->setContentsMargins(10, 0, 0, 0);
    auto* ring = new CircularProgressIndicator(m_issueInvoice);
    ring->setObjectName(QStringLiteral("editorIssueInvoiceRing"));
    ring->setColor(AppTheme::colors().onPrimary);
    ring->setDiameter(16);
    ring->setVisible(false);
    inside->addWidget(ring);
    m_issuingRing = ring;
    inside->addStretch(1);
    connect(m_issueInvoice, &QPushButton::clicked, this, &SellingDetailPage::issueInvoiceWorkflow);
    m_bottomRow->addWidget(m_issueInvoice);
}

// Brings buttons and sections in line with the page's state, and can be called after any change: a
// section is rebuilt when its key differs from the last one. Banner, linked documents and print
// bar must be built in this order, since the later ones work out their position from the sections
// above them.
void SellingDetailPage::refreshDocuments()
{
    // A refresh may come before the sections' column exists.
    if (!m_documents)
        return;
    // Nothing is known of the document's kind and number before it is read.
    const bool shown = !m_loading && m_loadError.isEmpty();
    if (m_pdfPreview) {
        // The PDF is fetched by the sale's id, so both buttons wait for one.
        const bool known = m_saves.saleId().has_value();
        const QString label = documentLabel();
        m_pdfPreview->setEnabled(known);
        m_pdfPrint->setEnabled(known);
        m_pdfPreview->setToolTip(known ? label + QStringLiteral(" PDF (A4)") : kNotCreated);
        m_pdfPrint->setToolTip(known ? QStringLiteral("Imprimer ") + label : kNotCreated);
    }
    const bool can = canIssueInvoice();
    // The button stays visible while an invoice is being made, even if it could no longer be
    // offered, so that the ring can be seen. It is disabled meanwhile.
    m_issueInvoice->setVisible(can || m_issuingInvoice);
    m_issueInvoice->setEnabled(can && !m_issuingInvoice);
    // While the invoice is made the button shows a small ring where its icon was.
    m_issueInvoice->setIcon(
        m_issuingInvoice ? QIcon() : AppIcons::icon(AppIcon::receipt, AppTheme::colors().onPrimary));
    m_issuingRing->setVisible(m_issuingInvoice);
    buildWorkflowBanner(shown);
    buildLinkedDocs(shown);
    buildPrintBar(shown);
    // With no section left the whole box is hidden and takes no space.
    m_documentsBox->setVisible(m_banner || m_linkedDocs || m_printCard);
    tabInReadingOrder(m_documentsBox);
}

void SellingDetailPage::buildWorkflowBanner(bool shown)
{
    QString key;
    int current = 0;
    const bool manufacturing = manufacturingOrderId().has_value();
    // Tickets and new sales get no banner; the key then stays empty, which removes an existing
    // one.
    if (shown && m_isEdit && !isTicket()) {
        const bool atInvoice = !isDeliveryNote() && isInvoiceDoc();
        // With a manufacturing order a delivery note is step 2 and an invoice step 3; without one
        // they are steps 1 and 2.
        current = atInvoice ? (manufacturing ? 3 : 2) : (manufacturing ? 2 : 1);
        // Both values go into the key because step 2 exists in both flows, and the banner differs
        // between them.
        key = QStringLiteral("%1/%2").arg(manufacturing).arg(current);
    }
    // The same key means the same banner, so the existing widget is kept instead of being rebuilt
    // at each refresh.
    if (key == m_bannerKey)
        return;
    m_bannerKey = key;
    WorkflowProgressBanner* next = nullptr;
    if (!key.isEmpty())
        next = new WorkflowProgressBanner(manufacturing ? WorkflowProgressBanner::manufacturing(current)
                                                        : WorkflowProgressBanner::direct(current));
    replaceSection(m_documents, 0, m_banner, next);
}

void SellingDetailPage::buildLinkedDocs(bool shown)
{
    QList<LinkedDoc> docs;
    QStringList key;
    if (shown && m_isEdit && !isTicket()) {
        if (const std::optional<qint64> quotation = quotationId())
            docs.append({ QStringLiteral("Devis"), QStringLiteral("#") + QString::number(*quotation),
                QStringLiteral("description"), {} });
        // The order's number is shown if it has one, otherwise "#" and its id.
        if (const std::optional<qint64> order = manufacturingOrderId()) {
            const std::optional<QString> number = manufacturingOrderNumber();
            docs.append({ QStringLiteral("OF"),
                number && !number->isEmpty() ? *number : QStringLiteral("#") + QString::number(*order),
                QStringLiteral("factory"), {} });
        }
        if (const SalePtr invoice = m_issuedInvoice) {
            // The chip's action may run after the page is gone, hence the guarded pointer. The
            // invoice is captured as a shared record and stays valid by itself.
            QPointer<SellingDetailPage> self = this;
            docs.append({ QStringLiteral("Facture"), numberOf(*invoice), QStringLiteral("receipt_long"),
                [self, invoice] {
                    if (self)
                        self->openInvoice(invoice);
                } });
        }
        // The chips' texts serve as the key: the card is rebuilt when what it shows changes.
        for (const LinkedDoc& doc : docs)
            key << doc.chipText();
    }
    const QString joined = key.join(QLatin1Char('|'));
    if (joined == m_linkedDocsKey)
        return;
    m_linkedDocsKey = joined;
    // The card goes below the banner if there is one, otherwise to the top.
    replaceSection(m_documents, m_banner ? 1 : 0, m_linkedDocs,
        docs.isEmpty() ? nullptr : new LinkedDocumentsCard(docs));
}

// The key joins id, label and number, as in "12|Facture|F-7", because loader, file name and title
// are made from these. A change in one of them rebuilds the bar.
void SellingDetailPage::buildPrintBar(bool shown)
{
    const std::optional<qint64> id = m_saves.saleId();
    const SalePtr sale = m_saves.saved();
    QString key;
    QString number;
    if (shown && m_isEdit && id) {
        number = sale ? numberOf(*sale, id) : QStringLiteral("#") + QString::number(*id);
        key = QString::number(*id) + QLatin1Char('|') + documentLabel() + QLatin1Char('|') + number;
    }
    if (key == m_printBarKey)
        return;
    m_printBarKey = key;
    // The actions widget is a child of the old card and goes with it, so the pointer is cleared
    // before the card is replaced.
    m_printActions = nullptr;
    QWidget* card = nullptr;
    if (!key.isEmpty()) {
        const QString label = documentLabel();
        auto* frame = new QFrame;
        frame->setObjectName(QStringLiteral("editorPrintBar"));
        frame->setFrameShape(QFrame::StyledPanel);
        auto* column = new QVBoxLayout(frame);
        auto* heading = new QHBoxLayout;
        auto* glyph = new QLabel(frame);
        glyph->setPixmap(AppIcons::icon(AppIcon::print).pixmap(QSize(18, 18)));
        auto* title = new QLabel(label + QStringLiteral(" — PDF"), frame);
        title->setObjectName(QStringLiteral("editorPrintBarTitle"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        heading->addWidget(glyph);
        heading->addWidget(title, 1);
        column->addLayout(heading);
        // The loader captures the use case and the id, not the page, so it does not depend on the
        // page's state when it runs later.
        std::shared_ptr<GenerateSalePdfUseCase> generate = m_container.read(generateSalePdfUseCaseProvider);
        const qint64 saleId = *id;
        PrintActionsWidget::Options options;
        options.loadBytes = [generate, saleId] { return generate->call(saleId); };
        // Lower case and hyphens apply to the label alone: "Bon de livraison" with number BL-12
        // gives "bon-de-livraison-BL-12.pdf".
        options.fileName = label.toLower().replace(QLatin1Char(' '), QLatin1Char('-')) + QLatin1Char('-')
            + number + QStringLiteral(".pdf");
        options.title = label + QLatin1Char(' ') + number;
        options.showPreview = true;
        options.documentKey = saleId;
        m_printActions = new PrintActionsWidget(m_container, std::move(options), frame);
        column->addWidget(m_printActions);
        card = frame;
    }
    // Counts the sections standing above, which puts the print bar last.
    int index = (m_banner ? 1 : 0) + (m_linkedDocs ? 1 : 0);
    replaceSection(m_documents, index, m_printCard, card);
}

// Fetches the invoice PDF after a save of the form has been run. A sale without an id or an
// invalid form ends in an exception, which reaches the error handler of the caller's task.
QCoro::Task<QByteArray> SellingDetailPage::documentPdfBytesStrict()
{
    QPointer<SellingDetailPage> self = this;
    const std::optional<qint64> known = m_saves.saleId();
    if (!known)
        throw std::runtime_error("Vente non créée");
    if (!validateForm())
        throw std::runtime_error("Formulaire invalide");
    // Through the editor's one chain of saves: an autosave on its way is waited for, not doubled.
    QCoro::Task<bool> saving = saveDraftSilent();
    co_await saving;
    // The page may have been closed during the save. Its members must not be touched then, so the
    // task ends with empty bytes.
    if (!self)
        co_return QByteArray();
    // The id is read again after the save; the one known before is the fallback.
    const std::optional<qint64> id = m_saves.saleId();
    std::shared_ptr<GetInvoicePdfUseCase> pdf = m_container.read(getInvoicePdfUseCaseProvider);
    QCoro::Task<QByteArray> loading = pdf->call(id.value_or(*known));
    co_return co_await loading;
}

void SellingDetailPage::previewPdf()
{
    // The title is fixed at the click, before the save and the download begin.
    const QString title = documentLabel() + QStringLiteral(" #") + m_header->code();
    startTask(
        this, documentPdfBytesStrict(),
        [this, title](const QByteArray& bytes) {
            m_container.read(navServiceProvider)
                ->pushRoute(QStringLiteral("invoicePdfViewer"),
                    { { QStringLiteral("bytes"), bytes }, { QStringLiteral("title"), title } });
        },
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showError(
                this, QStringLiteral("Erreur PDF: ") + SnackbarUtil::extractMessage(error));
        });
}

void SellingDetailPage::printPdf()
{
    // One handler serves both stages, fetching the PDF and printing it, so it is captured by copy
    // into the inner step.
    const auto failed = [this](const std::exception_ptr& error) {
        SnackbarUtil::showError(
            this, QStringLiteral("Erreur impression: ") + SnackbarUtil::extractMessage(error));
    };
    startTask(
        this, documentPdfBytesStrict(),
        [this, failed](const QByteArray& bytes) {
            // The print job is named after the sale's id, for example "document-12.pdf".
            const QString job = QStringLiteral("document-") + QString::number(m_saves.saleId().value_or(0))
                + QStringLiteral(".pdf");
            PdfPrintService* printer = m_container.read(pdfPrintServiceProvider);
            startTask(
                this, printer->printPdf(bytes, job, this), [] {}, failed);
        },
        failed);
}

void SellingDetailPage::issueInvoiceWorkflow()
{
    const std::optional<qint64> id = m_saves.saleId();
    // A second click while an invoice is being made is ignored, as is one that comes when the
    // conditions no longer hold.
    if (m_issuingInvoice || !canIssueInvoice() || !id)
        return;
    // The id is copied now, so the confirmation applies to the delivery note the question was
    // about.
    const qint64 deliveryNoteId = *id;
    askConfirmation(this,
        Confirmation { QStringLiteral("Créer la facture"),
            QStringLiteral("Créer une facture à partir de ce bon de livraison ?"),
            QStringLiteral("Créer facture"), QStringLiteral("Annuler"),
            QStringLiteral("editorIssueInvoiceConfirm") },
        [this, deliveryNoteId] {
            // The flag goes up after the confirmation, so cancelling the dialog leaves nothing to
            // undo. Both callbacks below take it down again; otherwise the button would stay
            // blocked.
            m_issuingInvoice = true;
            refreshDocuments();
            startTask(
                this, issueInvoiceNow(deliveryNoteId),
                [this] {
                    m_issuingInvoice = false;
                    refresh();
                },
                [this](const std::exception_ptr& error) {
                    m_issuingInvoice = false;
                    refresh();
                    SnackbarUtil::showException(this, error);
                });
        });
}

QCoro::Task<> SellingDetailPage::issueInvoiceNow(qint64 deliveryNoteId)
{
    // The awaits below can outlast the page, so it is watched through a guarded pointer and
    // checked before members are used again.
    QPointer<SellingDetailPage> self = this;
    VenteController* controller = &m_controller;
    // Shared with the sales list's "Créer facture": a page opened again after a lost answer asks
    // the same invoice under its key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    // Names the write by its delivery note, for example "sales/12/invoice", so another attempt for
    // the same note finds the same intent.
    const QString target = QStringLiteral("sales/%1/invoice").arg(deliveryNoteId);
    const WriteIntent intent = writes.take(target);
    // Gets two functions: one sends the request under the intent's key, the other looks on the
    // server for an invoice of this delivery note. They capture the controller and the id rather
    // than the page.
    QCoro::Task<WriteResult<SalePtr>> issuing = writeOnce(
        intent,
        [controller, deliveryNoteId](
            IdempotencyKey key) { return controller->issueInvoice(deliveryNoteId, std::move(key)); },
        [controller, deliveryNoteId]() -> QCoro::Task<std::optional<SalePtr>> {
            QCoro::Task<SalePtr> reading = controller->findIssuedInvoice(deliveryNoteId);
            const SalePtr found = co_await reading;
            // A null record is turned into an empty result, so that it does not pass for an
            // invoice that was found.
            co_return found ? std::optional<SalePtr>(found) : std::nullopt;
        });
    const WriteResult<SalePtr> result = co_await issuing;
    // This comes before the check for the page, so an unconfirmed write is remembered even if the
    // page was closed meanwhile. A settled one is forgotten, and its key with it.
    if (intent.isPending())
        writes.keep(target, deliveryNoteId);
    else
        writes.forget(target);
    if (!self)
        co_return;
    // The invoice can be null, both when there is no record and when the record itself is null.
    const SalePtr invoice = result.record.value_or(nullptr);
    // From here canIssueInvoice refuses a second invoice, and the linked documents show this one
    // as a chip.
    if (invoice)
        m_issuedInvoice = invoice;
    // The invoice now stands in the sales list.
    if (invoice && m_params.onSaved)
        m_params.onSaved();
    if (!result.isSaved()) {
        // Invoiced already: the page shows the invoice the server holds, with its words.
        m_issuingInvoice = false;
        refresh();
        // An unknown outcome is worded as not confirmed, since the server may have made the
        // invoice; otherwise the failure's own words are shown.
        SnackbarUtil::showError(this,
            result.status == WriteStatus::unknown
                ? writeFailureWords(result, QStringLiteral("La facture n'est pas confirmée"))
                : failureWords(result.failure));
        co_return;
    }
    refresh();
    // The invoice opens on top of this page, and this task ends when it is closed. The callback in
    // issueInvoiceWorkflow runs after that.
    QCoro::Task<> opened = openInvoiceAndWait(invoice);
    co_await opened;
}

// Starts the opening without waiting, for callers such as the chip that have nothing to do
// afterwards.
void SellingDetailPage::openInvoice(const SalePtr& invoice) { fireAndForget(openInvoiceAndWait(invoice)); }

// Takes the record by value, because the coroutine outlives the call and a reference could dangle.
QCoro::Task<> SellingDetailPage::openInvoiceAndWait(SalePtr invoice)
{
    Navigator* navigator = Navigator::of(this);
    // Without a navigator, an invoice or an id for it there is nothing to open, and the task ends
    // at once.
    if (!navigator || !invoice || !invoice->id)
        co_return;
    SellingDetailPageParams params;
    params.saleId = invoice->id;
    // The links of this page are handed on, so the invoice's page shows the same quotation and
    // order even if its own record lacks them.
    params.quotationId = quotationId();
    params.manufacturingOrderId = manufacturingOrderId();
    params.manufacturingOrderNumber = manufacturingOrderNumber();
    auto page = std::make_unique<SellingDetailPage>(m_container, std::move(params));
    // The plain pointer is taken before ownership moves to the navigator; it serves to recognise
    // the page when waiting for it to close.
    QWidget* opened = page.get();
    navigator->push(std::move(page), QStringLiteral("sellingDetail"));
    QCoro::Task<> closing = untilPopped(navigator, opened);
    co_await closing;
}

} // namespace zantiro
