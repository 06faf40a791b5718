/*
 * Shows what is attached to a receipt order: payment instruments for users allowed to see them,
 * the supplier's invoice and the other files, or at most a scan button while the order has no id.
 * A call to show drops the old widgets and builds new ones when the id or the read-only flag
 * differs from the last call. The invoice card and the file rows fill in later, so each signals
 * its content and the tab order is worked out again.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_documents.h"

#include "common/attachments/attachment.h"
#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/check_traite_indicator.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/supplier_invoice_document_card.h"

#include <QBoxLayout>
#include <QPushButton>

namespace zantiro {

ReceiptOrderDocuments::ReceiptOrderDocuments(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("receiptOrderDocuments"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(6);
}

AttachmentsSection* ReceiptOrderDocuments::attachments() const { return m_attachments; }

void ReceiptOrderDocuments::show(
    std::optional<qint64> id, bool readOnly, const std::optional<QString>& invoiceNumber)
{
    // A repeated call with the same pair returns before the rebuild, so the widgets keep what they
    // have already loaded.
    const std::pair<std::optional<qint64>, bool> key { id, readOnly };
    if (m_shownFor == key)
        return;
    m_shownFor = key;
    auto* column = static_cast<QVBoxLayout*>(layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // deleteLater waits for the event loop, so the old widgets are hidden now and never
            // show beside the new ones.
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    // The old section still exists until its deferred deletion; clearing the pointer keeps
    // attachments() from handing it out, also when no new section follows.
    m_attachments.clear();
    QPushButton* scan = nullptr;
    if (!readOnly) {
        // Made without a parent, since its place is decided below: this column for an order
        // without an id, the file section's header otherwise.
        scan = new QPushButton(QStringLiteral("Scanner avec téléphone"));
        scan->setObjectName(QStringLiteral("receiptOrderScanButton"));
        scan->setProperty("variant", QStringLiteral("outlined"));
        scan->setIcon(AppIcons::icon(AppIcon::image));
        connect(scan, &QPushButton::clicked, this, &ReceiptOrderDocuments::scanRequested);
    }
    // Null for a read-only order, so that it does not go on naming the button just dropped.
    m_scanButton = scan;
    if (!id) {
        if (scan)
            column->addWidget(scan, 0, Qt::AlignLeft);
        tabInReadingOrder(this);
        return;
    }
    // The instruments come from the supplier payments, which take their own right to read.
    if (m_container.read(currentUserProvider)
            .valueOr(CurrentUser::empty())
            .hasPermission(QStringLiteral("SUPPLIER_PAYMENT_VIEW")))
        column->addWidget(new CheckTraiteIndicator(m_container, *id));
    auto* invoice = new SupplierInvoiceDocumentCard(m_container, *id, invoiceNumber);
    // Its content comes with its answer, after everything else: Tab reads it where it stands.
    connect(invoice, &SupplierInvoiceDocumentCard::contentShown, this, [this] { tabInReadingOrder(this); });
    column->addWidget(invoice);
    AttachmentsSection::Params documents;
    documents.entityType = QStringLiteral("RECEIPT_ORDER");
    documents.entityId = *id;
    documents.title = QStringLiteral("Documents");
    documents.addLabel = QStringLiteral("Importer un fichier");
    documents.headerAction = scan;
    // The supplier's invoice has its own card.
    documents.filter = [](const Attachment& attachment) {
        // An attachment without a category passes the filter and stays listed here.
        return attachment.category.value_or(QString()) != u"SUPPLIER_INVOICE";
    };
    auto* section = new AttachmentsSection(m_container, documents);
    // So do the files' rows.
    connect(section, &AttachmentsSection::rowsShown, this, [this] { tabInReadingOrder(this); });
    m_attachments = section;
    column->addWidget(section);
    // Made once the order is known, long after the editor around: Tab reads them where they stand.
    tabInReadingOrder(this);
}

} // namespace zantiro
