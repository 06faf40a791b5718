/*
 * Stacks a filled app bar over a PDF viewer and runs the bar's two actions as tasks started for
 * the page. Each action disables both buttons, reads its platform services from the container and
 * starts the task with the bytes given at construction. Success and failure both end in
 * setBusy(false), and a failure also shows its error.
 */
#include "features/printing/documents/presentation/invoice_pdf_viewer_page.h"

#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "core/ui/platform/pdf_print_service.h"
#include "features/printing/documents/platform/pdf_platform_io.h"
#include "features/printing/documents/presentation/pdf_viewer_widget.h"

#include <QBoxLayout>
#include <QToolButton>

namespace zantiro {

// Members are initialised in the order the class declares them, so m_bar must stay declared before
// m_print and m_share, whose initialisers call addAction() on it.
InvoicePdfViewerPage::InvoicePdfViewerPage(
    ProviderContainer& container, const QByteArray& bytes, const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_bytes(bytes)
    , m_title(title)
    , m_bar(new PageAppBar(title, {}, true, this, PageAppBar::Look::filled))
    , m_print(m_bar->addAction(AppIcon::print, QStringLiteral("Imprimer"), [this] { print(); }))
    , m_share(m_bar->addAction(AppIcon::share, QStringLiteral("Partager"), [this] { share(); }))
    , m_viewer(new PdfViewerWidget(bytes, this))
{
    setObjectName(QStringLiteral("invoicePdfViewerPage"));
    m_print->setObjectName(QStringLiteral("invoicePdfPrint"));
    m_share->setObjectName(QStringLiteral("invoicePdfShare"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    column->addWidget(m_viewer, 1);
}

// One at a time: a second press while the dialog is up would open a second one.
void InvoicePdfViewerPage::setBusy(bool busy)
{
    m_print->setEnabled(!busy);
    m_share->setEnabled(!busy);
}

void InvoicePdfViewerPage::print()
{
    setBusy(true);
    PdfPrintService* service = m_container.read(pdfPrintServiceProvider);
    // Both callbacks have to lift the busy state, or a failed print would leave the page with
    // neither action.
    startTask(
        this, service->printPdf(m_bytes, kFileName, this), [this] { setBusy(false); },
        [this](const std::exception_ptr& error) {
            setBusy(false);
            SnackbarUtil::showException(this, error);
        });
}

void InvoicePdfViewerPage::share()
{
    setBusy(true);
    KnownFolders* folders = m_container.read(knownFoldersProvider);
    ShareService* shareService = m_container.read(shareServiceProvider);
    // The title travels as the subject; the file name is the fixed one.
    startTask(
        this, sharePdf(*folders, *shareService, m_bytes, kFileName, m_title), [this] { setBusy(false); },
        [this](const std::exception_ptr& error) {
            setBusy(false);
            SnackbarUtil::showException(this, error);
        });
}

} // namespace zantiro
