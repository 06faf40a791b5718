/*
 * Shows the supplier invoice document attached to a receipt order, or a button to attach one when
 * there is none. reload() lists the order's attachments and showLoaded() picks between the two
 * contents, which replace each other in m_content; the card stays hidden while there is nothing to
 * show. The button leads from addDocument() through the file picker and the type check to upload()
 * and uploadOnce(), which reloads the list once something is stored. m_picking and m_uploading
 * keep a second pick from starting during the first.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/supplier_invoice_document_card.h"

#include "common/attachments/attachment_providers.h"
#include "common/attachments/attachment_remote_datasource.h"
#include "common/widgets/attachments/open_attachment.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/platform/file_picker.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/controllers/supplier_invoice_upload.h"
#include "features/purchase/public/receipt_order_providers.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

constexpr int kSpinnerSide = 14;

// Names the same six extensions as acceptedExtensions(), so a change to one needs the other.
const QString kRefusedType = QStringLiteral(
    "Ce type de fichier n'est pas accepté : choisissez un PDF ou une image (png, jpg, jpeg, webp, jfif).");

QPushButton* textButton(const QString& text, const QIcon& icon, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(icon, text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(16, 16));
    return button;
}

} // namespace

// Feeds both the picker's filter and isAccepted(). Entries must be in lower case, because
// isAccepted() lowers the suffix before looking it up.
const QStringList& SupplierInvoiceDocumentCard::acceptedExtensions()
{
    static const QStringList extensions { QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("webp"), QStringLiteral("jfif") };
    return extensions;
}

QString SupplierInvoiceDocumentCard::nameFilter()
{
    QStringList patterns;
    for (const QString& extension : acceptedExtensions())
        patterns << QStringLiteral("*.") + extension;
    // Gives Qt's filter form: "Documents (*.pdf *.png *.jpg *.jpeg *.webp *.jfif)".
    return QStringLiteral("Documents (%1)").arg(patterns.join(QLatin1Char(' ')));
}

bool SupplierInvoiceDocumentCard::isAccepted(const QString& fileName)
{
    // Only the part after the last dot counts: "facture.mars.PDF" passes as "pdf",
    // "facture.pdf.zip" is refused, and a name without a dot has an empty suffix and is refused.
    // The file's content is not looked at.
    return acceptedExtensions().contains(QFileInfo(fileName).suffix().toLower());
}

SupplierInvoiceDocumentCard::SupplierInvoiceDocumentCard(ProviderContainer& container, qint64 receiptOrderId,
    std::optional<QString> invoiceNumber, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_source(container.read(attachmentRemoteDatasourceProvider))
    , m_picker(container.read(filePickerProvider))
    , m_receiptOrderId(receiptOrderId)
    , m_invoiceNumber(std::move(invoiceNumber))
    , m_uploadIntent(container.notifier(achatControllerProvider)->invoiceUpload(receiptOrderId))
{
    setObjectName(QStringLiteral("supplierInvoiceDocumentCard"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    // Hidden until the listing answers, so the button does not flash up for an order that already
    // has its invoice.
    setVisible(false);
    reload();
}

SupplierInvoiceDocumentCard::~SupplierInvoiceDocumentCard() = default;

void SupplierInvoiceDocumentCard::reload()
{
    m_load.start(
        this, m_source->findByEntity(kEntityType, m_receiptOrderId),
        [this](const QList<Attachment>& attachments) { showLoaded(attachments); },
        // A failed listing shows nothing, not even the button.
        [this](const std::exception_ptr&) {
            m_invoice.reset();
            clearContent();
        });
}

void SupplierInvoiceDocumentCard::showLoaded(const QList<Attachment>& attachments)
{
    // The first attachment of the invoice category wins and later ones are ignored. The category
    // is optional, so its presence is tested before it is read.
    m_invoice.reset();
    for (const Attachment& attachment : attachments) {
        if (attachment.category && *attachment.category == kCategory) {
            m_invoice = attachment;
            break;
        }
    }
    if (m_invoice)
        showInvoiceLine(*m_invoice);
    else
        showAddButton();
}

void SupplierInvoiceDocumentCard::clearContent()
{
    // Deletion waits for the event loop, which lets a handler of the old content finish. m_add and
    // m_spinner are children of that content, so they are nulled with it; setUploading() relies on
    // a null m_add to know there is no button.
    if (m_content)
        m_content->deleteLater();
    m_content = nullptr;
    m_add = nullptr;
    m_spinner = nullptr;
    setVisible(false);
}

void SupplierInvoiceDocumentCard::showAddButton()
{
    clearContent();
    m_content = new QWidget(this);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_spinner = new CircularProgressIndicator(m_content);
    m_spinner->setDiameter(kSpinnerSide);
    m_spinner->setStrokeWidth(2);
    m_spinner->setVisible(false);
    m_add = textButton(QStringLiteral("Ajouter un document"),
        MaterialIcons::icon(QStringLiteral("attach_file"), AppTheme::colors().primary),
        QStringLiteral("supplierInvoiceAdd"), m_content);
    connect(m_add, &QPushButton::clicked, this, [this] { addDocument(); });
    row->addWidget(m_spinner);
    row->addWidget(m_add);
    row->addStretch(1);
    m_row->addWidget(m_content);
    // The new button starts in its idle look. Applying the current state again keeps it disabled,
    // with its spinner, when a reload rebuilds it during an upload.
    setUploading(m_uploading);
    setVisible(true);
    emit contentShown();
}

void SupplierInvoiceDocumentCard::showInvoiceLine(const Attachment& invoice)
{
    // Called from showLoaded(), invoice refers to the value held in m_invoice. clearContent() must
    // therefore leave m_invoice alone, which is why the failed listing resets it separately.
    clearContent();
    const AppColors& c = AppTheme::colors();
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("supplierInvoiceLine"));
    setRole(box, Role::chip);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 6, 6, 6);
    row->setSpacing(10);
    auto* icon = new QLabel(box);
    icon->setPixmap(MaterialIcons::icon(QStringLiteral("receipt_long"), c.textSecondary).pixmap(20, 20));
    row->addWidget(icon);
    auto* words = new QVBoxLayout;
    words->setSpacing(0);
    auto* caption = new QLabel(QStringLiteral("Facture fournisseur"), box);
    caption->setObjectName(QStringLiteral("supplierInvoiceCaption"));
    setRole(caption, Role::strong);
    words->addWidget(caption);
    // A missing or blank number adds no line, and " F-12 " is shown as "N° F-12".
    const QString number = m_invoiceNumber.value_or(QString()).trimmed();
    if (!number.isEmpty()) {
        auto* numberLabel = new QLabel(QStringLiteral("N° ") + number, box);
        numberLabel->setObjectName(QStringLiteral("supplierInvoiceNumber"));
        setRole(numberLabel, Role::caption);
        words->addWidget(numberLabel);
    }
    row->addLayout(words, 1);
    QPushButton* view = textButton(QStringLiteral("Voir le document"), AppIcons::icon(AppIcon::visibility),
        QStringLiteral("supplierInvoiceView"), box);
    // The lambda holds its own copy of the attachment, so a click does not depend on m_invoice,
    // which a reload may reset.
    connect(view, &QPushButton::clicked, this,
        [this, invoice] { fireAndForget(openAttachment(this, m_container, invoice)); });
    row->addWidget(view);
    m_content = box;
    m_row->addWidget(box);
    setVisible(true);
    emit contentShown();
}

void SupplierInvoiceDocumentCard::setUploading(bool uploading)
{
    // Stored before the early return, so the state is kept while no button exists and
    // showAddButton() can apply it later.
    m_uploading = uploading;
    if (!m_add)
        return;
    m_add->setEnabled(!uploading);
    m_add->setIcon(
        uploading ? QIcon() : MaterialIcons::icon(QStringLiteral("attach_file"), AppTheme::colors().primary));
    m_spinner->setVisible(uploading);
}

void SupplierInvoiceDocumentCard::addDocument()
{
    // m_picking covers the time the file dialog is open and m_uploading the time after it. Both
    // outcomes of the pick clear m_picking, otherwise the button would stop responding.
    if (m_uploading || m_picking)
        return;
    m_picking = true;
    startTask(
        this, m_picker->pickFile(this, QStringLiteral("Choisir la facture fournisseur"), nameFilter()),
        [this](const std::optional<PickedFile>& file) {
            m_picking = false;
            // No file means the user cancelled, which needs no message.
            if (!file)
                return;
            // The filter was only a hint to the picker, so the chosen name is checked again before
            // anything is sent.
            if (!isAccepted(file->name)) {
                SnackbarUtil::showError(this, kRefusedType);
                return;
            }
            upload(*file);
        },
        [this](const std::exception_ptr& error) {
            m_picking = false;
            SnackbarUtil::showError(this, failureWords(error));
        });
}

void SupplierInvoiceDocumentCard::upload(PickedFile file)
{
    setUploading(true);
    // The result is not used, since uploadOnce() shows its own failures. The button stays busy
    // until the whole task ends, including the question about a second file and the upload that
    // may follow.
    startTask(this, uploadOnce(std::move(file)), [this](bool) { setUploading(false); });
}

// One file under the card's intent. While an earlier upload's outcome is unknown, another file
// does not go under its key: the kit settles the earlier one first (sent again as it was), and the
// user says whether this one is filed too.
QCoro::Task<bool> SupplierInvoiceDocumentCard::uploadOnce(PickedFile file)
{
    // The card may be destroyed during a wait, so self is tested after the waits below before a
    // member is touched.
    QPointer<SupplierInvoiceDocumentCard> self = this;
    // Kept apart for the question further down, which names this file beside the one already
    // stored.
    const QString name = file.name;
    QCoro::Task<WriteResult<Attachment>> attaching
        = supplier_invoice_upload::attach(m_source, m_uploadIntent, m_receiptOrderId, file);
    const WriteResult<Attachment> result = co_await attaching;
    if (!self)
        co_return false;
    // In each of these cases the server may hold a document the card does not show yet. An earlier
    // file that turns out to be saved counts too, even if the user then declines the second one.
    if (result.isSaved() || result.status == WriteStatus::alreadyDone || result.earlierIsSaved())
        reload();
    if (result.isSaved())
        co_return true;
    // Past this test the earlier file is saved and the one just chosen is not, which is the only
    // case that leads to the question.
    if (!result.earlierIsSaved()) {
        SnackbarUtil::showError(this, writeFailureWords(result));
        co_return false;
    }
    // The record can be absent, in which case the question shows an empty name.
    const QString stored = result.record ? result.record->fileName : QString();
    QCoro::Task<bool> asking = askSecondWrite(this,
        QStringLiteral("La facture « %1 » est enregistrée. Enregistrer aussi « %2 » ?").arg(stored, name));
    const bool again = co_await asking;
    // Refusing is not a failure, so no message is shown. self is tested first because the card may
    // have gone while the question was open.
    if (!self || !again)
        co_return false;
    // Another upload, under a key of its own: the earlier one is settled.
    QCoro::Task<bool> uploading = uploadOnce(std::move(file));
    // Awaited rather than started apart, so upload() ends the busy state only after this second
    // file is settled. The same question can come up again inside it.
    co_return co_await uploading;
}

} // namespace zantiro
