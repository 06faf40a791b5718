#include "features/printing/documents/presentation/pdf_viewer_widget.h"

#include "common/widgets/app_state_views.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/pdf_bytes_document.h"

#include <QBoxLayout>
#include <QKeySequence>
#include <QPdfDocument>
#include <QPdfView>
#include <QShortcut>
#include <QStackedWidget>
#include <QWheelEvent>

#include <algorithm>

namespace zantiro {

namespace {

constexpr qreal kZoomStep = 1.25;
constexpr qreal kMinZoom = 0.25;
constexpr qreal kMaxZoom = 4.0;

} // namespace

PdfViewerWidget::PdfViewerWidget(const QByteArray& bytes, QWidget* parent)
    : QWidget(parent)
    , m_bytes(bytes)
    , m_stack(new QStackedWidget(this))
    , m_loading(new AppLoadingState(QStringLiteral("Ouverture du document…"), m_stack))
    , m_error(new AppEmptyState(QStringLiteral("Impossible d'afficher ce document"),
          QStringLiteral("Le fichier reçu n'est pas un PDF lisible."), AppIcon::error, m_stack))
    , m_view(new QPdfView(m_stack))
{
    setObjectName(QStringLiteral("pdfViewer"));
    m_error->setObjectName(QStringLiteral("pdfViewerError"));
    m_loading->setObjectName(QStringLiteral("pdfViewerLoading"));
    m_view->setObjectName(QStringLiteral("pdfViewerPages"));
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setPageSpacing(12);
    m_view->setDocumentMargins(QMargins(16, 16, 16, 16));
    m_view->viewport()->installEventFilter(this);
    QPalette backdrop = m_view->palette();
    backdrop.setColor(QPalette::Dark, AppTheme::colors().documentBackdrop);
    m_view->setPalette(backdrop);

    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_error);
    m_stack->addWidget(m_view);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stack);

    const auto shortcut = [this](const QKeySequence& keys, void (PdfViewerWidget::*zoom)()) {
        auto* key = new QShortcut(keys, this, this, zoom);
        key->setContext(Qt::WidgetWithChildrenShortcut);
    };
    shortcut(QKeySequence::ZoomIn, &PdfViewerWidget::zoomIn);
    shortcut(QKeySequence::ZoomOut, &PdfViewerWidget::zoomOut);
    open();
}

PdfViewerWidget::~PdfViewerWidget() { closeDocument(); }

// The view lets go of the document first; a closing document still reports its status, which
// nobody here may hear.
void PdfViewerWidget::closeDocument()
{
    m_view->setDocument(nullptr);
    if (m_document)
        m_document->disconnect(this);
    m_document.reset();
}

void PdfViewerWidget::setBytes(const QByteArray& bytes)
{
    if (bytes.constData() == m_bytes.constData() && bytes.size() == m_bytes.size())
        return;
    closeDocument();
    m_bytes = bytes;
    open();
}

void PdfViewerWidget::open()
{
    m_document = openPdfBytes(m_bytes);
    connect(m_document.get(), &QPdfDocument::statusChanged, this, &PdfViewerWidget::showStatus);
    showStatus();
}

void PdfViewerWidget::showStatus()
{
    switch (m_document->status()) {
    case QPdfDocument::Status::Ready:
        m_state = m_document->pageCount() > 0 ? State::ready : State::error;
        break;
    case QPdfDocument::Status::Error:
        m_state = State::error;
        break;
    default:
        m_state = State::loading;
        break;
    }
    if (m_state == State::ready && m_view->document() != m_document.get())
        m_view->setDocument(m_document.get());
    m_stack->setCurrentWidget(m_state == State::ready ? static_cast<QWidget*>(m_view)
            : m_state == State::error                 ? static_cast<QWidget*>(m_error)
                                                      : static_cast<QWidget*>(m_loading));
}

qreal PdfViewerWidget::zoomFactor() const { return m_view->zoomFactor(); }

void PdfViewerWidget::zoomIn() { zoomBy(kZoomStep); }

void PdfViewerWidget::zoomOut() { zoomBy(1 / kZoomStep); }

void PdfViewerWidget::zoomBy(qreal factor)
{
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    m_view->setZoomFactor(std::clamp(m_view->zoomFactor() * factor, kMinZoom, kMaxZoom));
}

bool PdfViewerWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() != 0)
                zoomBy(wheel->angleDelta().y() > 0 ? kZoomStep : 1 / kZoomStep);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zantiro
