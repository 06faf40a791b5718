/*
 * Shows PDF bytes through pages made by a module loaded at run time, and switches a stack between
 * those pages and the status views. The constructor either settles on the unavailable view, when
 * the module does not load, or creates the pages and opens the bytes. The pages then report
 * through showStatus(), which turns their status into m_state and the visible view. Shortcuts and
 * Ctrl + wheel both zoom through zoomBy(), which keeps the limits. m_pages stays null without the
 * module, hence the checks before its use.
 */
#include "features/printing/documents/presentation/pdf_viewer_widget.h"

#include "common/widgets/app_state_views.h"
#include "core/theme/app_theme.h"
#include "core/util/module_loader.h"
#include "modules/pdf/pdf_module.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QKeySequence>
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

PdfViewerWidget::PdfViewerWidget(const QByteArray& bytes, QWidget* parent, ModuleLoader* modules)
    : QWidget(parent)
    , m_bytes(bytes)
    , m_stack(new QStackedWidget(this))
    , m_loading(new AppLoadingState(QStringLiteral("Ouverture du document…"), m_stack))
    , m_error(new AppEmptyState(QStringLiteral("Impossible d'afficher ce document"),
          QStringLiteral("Le fichier reçu n'est pas un PDF lisible."), AppIcon::error, m_stack))
{
    setObjectName(QStringLiteral("pdfViewer"));
    m_error->setObjectName(QStringLiteral("pdfViewerError"));
    m_loading->setObjectName(QStringLiteral("pdfViewerLoading"));
    // The first widget added to a QStackedWidget becomes the current one, so the loading view
    // shows from the start, in line with m_state's initial value.
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_error);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stack);

    PdfModule* module
        = (modules ? *modules : ModuleLoader::shared()).load<PdfModule>(QString::fromLatin1(kPdfModuleName));
    if (!module) {
        m_unavailable = new AppEmptyState(QStringLiteral("Aperçu indisponible"),
            QStringLiteral("L'aperçu PDF n'est pas disponible sur ce poste : réinstallez l'application."),
            AppIcon::error, m_stack);
        m_unavailable->setObjectName(QStringLiteral("pdfViewerUnavailable"));
        m_stack->addWidget(m_unavailable);
        m_stack->setCurrentWidget(m_unavailable);
        // Nothing leaves this state later: setBytes() then only stores the bytes, and zooming does
        // nothing.
        m_state = State::unavailable;
        return;
    }

    const PdfPagesLook look { .backdrop = AppTheme::colors().documentBackdrop,
        .pageSpacing = 12,
        .margins = QMargins(16, 16, 16, 16) };
    // showStatus() reads m_pages, so the callback must not run before this assignment is done.
    m_pages = module->createPages(
        look, [this] { showStatus(); }, m_stack);
    QAbstractScrollArea* pages = m_pages->widget();
    pages->setObjectName(QStringLiteral("pdfViewerPages"));
    // A scroll area gets its wheel events on the viewport, so the filter goes there and not on the
    // area itself.
    pages->viewport()->installEventFilter(this);
    m_stack->addWidget(pages);

    const auto shortcut = [this](const QKeySequence& keys, void (PdfViewerWidget::*zoom)()) {
        auto* key = new QShortcut(keys, this, this, zoom);
        // The keys work only while the focus is in this viewer, so two viewers in one window do
        // not compete for them.
        key->setContext(Qt::WidgetWithChildrenShortcut);
    };
    shortcut(QKeySequence::ZoomIn, &PdfViewerWidget::zoomIn);
    shortcut(QKeySequence::ZoomOut, &PdfViewerWidget::zoomOut);
    // Comes last, so that the pages are already in the stack when a status report makes
    // showStatus() switch to them.
    m_pages->open(m_bytes);
}

// The pages stop reporting before this goes: closing, a document still reports its status.
PdfViewerWidget::~PdfViewerWidget()
{
    if (m_pages)
        m_pages->close();
}

void PdfViewerWidget::setBytes(const QByteArray& bytes)
{
    // Compares address and size, not content: arrays that share one buffer match without reading a
    // byte, while an equal copy with its own buffer is opened again.
    if (bytes.constData() == m_bytes.constData() && bytes.size() == m_bytes.size())
        return;
    m_bytes = bytes;
    if (m_pages)
        m_pages->open(m_bytes);
}

QObject* PdfViewerWidget::document() const { return m_pages ? m_pages->document() : nullptr; }

QAbstractScrollArea* PdfViewerWidget::view() const { return m_pages ? m_pages->widget() : nullptr; }

void PdfViewerWidget::showStatus()
{
    switch (m_pages->status()) {
    case PdfPagesStatus::ready:
        m_state = State::ready;
        break;
    case PdfPagesStatus::error:
        m_state = State::error;
        break;
    case PdfPagesStatus::loading:
        m_state = State::loading;
        break;
    }
    m_stack->setCurrentWidget(m_state == State::ready ? static_cast<QWidget*>(m_pages->widget())
            : m_state == State::error                 ? static_cast<QWidget*>(m_error)
                                                      : static_cast<QWidget*>(m_loading));
}

qreal PdfViewerWidget::zoomFactor() const { return m_pages ? m_pages->zoomFactor() : 1.0; }

void PdfViewerWidget::zoomIn() { zoomBy(kZoomStep); }

void PdfViewerWidget::zoomOut() { zoomBy(1 / kZoomStep); }

void PdfViewerWidget::zoomBy(qreal factor)
{
    // From 1.0, six steps in give about 3.81; the seventh would give 4.77 and is cut to 4.0. A
    // step out from there gives 3.2, not 3.81.
    if (m_pages)
        m_pages->setZoomFactor(std::clamp(m_pages->zoomFactor() * factor, kMinZoom, kMaxZoom));
}

bool PdfViewerWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pages && watched == m_pages->widget()->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Only the sign counts: one event is one step, however large its delta.
            if (wheel->angleDelta().y() != 0)
                zoomBy(wheel->angleDelta().y() > 0 ? kZoomStep : 1 / kZoomStep);
            // Consumed even when the vertical delta is zero, so the pages do not scroll while Ctrl
            // is held.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zantiro
