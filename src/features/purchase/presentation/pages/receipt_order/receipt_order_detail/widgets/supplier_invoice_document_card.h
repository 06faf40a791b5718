#pragma once

#include "common/attachments/attachment.h"
#include "core/async/widget_task.h"
#include "core/network/write_intent.h"
#include "core/platform/picked_file.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QHBoxLayout;
class QPushButton;

namespace zantiro {

class AttachmentRemoteDatasource;
class CircularProgressIndicator;
class FilePicker;
class ProviderContainer;

// Whether the supplier's invoice is attached to a receipt order (its first attachment filed as
// "SUPPLIER_INVOICE"): a line that opens it, else a button that uploads one. It loads when made
// and after its own uploads only; nothing shows while loading or after a failed listing.
class SupplierInvoiceDocumentCard final : public QFrame {
    Q_OBJECT

public:
    static inline const QString kEntityType = QStringLiteral("RECEIPT_ORDER");
    static inline const QString kCategory = QStringLiteral("SUPPLIER_INVOICE");
    // The extensions the file dialog offers; another one is refused when typed in by name.
    static const QStringList& acceptedExtensions();
    static QString nameFilter();
    static bool isAccepted(const QString& fileName);

    SupplierInvoiceDocumentCard(ProviderContainer& container, qint64 receiptOrderId,
        std::optional<QString> invoiceNumber, QWidget* parent = nullptr);
    ~SupplierInvoiceDocumentCard() override;

    // The invoice document shown, if any.
    const std::optional<Attachment>& invoice() const { return m_invoice; }
    bool isUploading() const { return m_uploading; }

signals:
    // Its line or its button made again, after what stands around it.
    void contentShown();

private:
    void reload();
    void showLoaded(const QList<Attachment>& attachments);
    void clearContent();
    void showAddButton();
    void showInvoiceLine(const Attachment& invoice);
    void setUploading(bool uploading);
    void addDocument();
    void upload(PickedFile file);
    QCoro::Task<bool> uploadOnce(PickedFile file);

    ProviderContainer& m_container;
    std::shared_ptr<AttachmentRemoteDatasource> m_source;
    FilePicker* m_picker;
    qint64 m_receiptOrderId;
    std::optional<QString> m_invoiceNumber;
    std::optional<Attachment> m_invoice;
    bool m_uploading = false;
    bool m_picking = false;
    LatestAnswer m_load;
    // The upload, the receipt order's one (its controller keeps it while its answer is lost): the
    // kit sends that file again under its key.
    WriteIntent m_uploadIntent;

    QHBoxLayout* m_row = nullptr;
    QWidget* m_content = nullptr;
    QPushButton* m_add = nullptr;
    CircularProgressIndicator* m_spinner = nullptr;
};

} // namespace zantiro
