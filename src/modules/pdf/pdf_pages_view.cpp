/*
 * Shows a PDF held in memory as a scrolling column of pages fitted to the width. open() drops the
 * former document, loads the new one and follows its status. The base view receives the document
 * only once it is ready, and close() detaches it before freeing it.
 */
#include "modules/pdf/pdf_pages_view.h"

#include "modules/pdf/pdf_bytes_document.h"

#include <QPdfDocument>

#include <utility>

namespace zantiro {

PdfPagesView::PdfPagesView(const PdfPagesLook& look, std::function<void()> statusChanged, QWidget* parent)
    : QPdfView(parent)
    , m_statusChanged(std::move(statusChanged))
{
    setPageMode(QPdfView::PageMode::MultiPage);
    setZoomMode(QPdfView::ZoomMode::FitToWidth);
    setPageSpacing(look.pageSpacing);
    setDocumentMargins(look.margins);
    QPalette backdrop = palette();
    backdrop.setColor(QPalette::Dark, look.backdrop);
    setPalette(backdrop);
}

PdfPagesView::~PdfPagesView() { close(); }

// The view lets go of the document first; a closing document still reports its status, which
// nobody may hear.
void PdfPagesView::close()
{
    setDocument(nullptr);
    if (m_document)
        m_document->disconnect(this);
    m_document.reset();
}

void PdfPagesView::open(const QByteArray& bytes)
{
    close();
    m_document = openPdfBytes(bytes);
    connect(m_document.get(), &QPdfDocument::statusChanged, this, &PdfPagesView::follow);
    // A status reached before the connection was made sends no signal here, so it is read once by
    // hand.
    follow();
}

void PdfPagesView::follow()
{
    // The qualified call asks what the view shows; the override returns m_document itself, and the
    // two would never differ.
    if (status() == PdfPagesStatus::ready && QPdfView::document() != m_document.get())
        setDocument(m_document.get());
    if (m_statusChanged)
        m_statusChanged();
}

PdfPagesStatus PdfPagesView::status() const
{
    if (!m_document)
        return PdfPagesStatus::loading;
    switch (m_document->status()) {
    case QPdfDocument::Status::Ready:
        // A document that loads with 0 pages counts as an error.
        return m_document->pageCount() > 0 ? PdfPagesStatus::ready : PdfPagesStatus::error;
    case QPdfDocument::Status::Error:
        return PdfPagesStatus::error;
    default:
        return PdfPagesStatus::loading;
    }
}

QObject* PdfPagesView::document() const { return m_document.get(); }

void PdfPagesView::setZoomFactor(qreal factor)
{
    // The base view applies a factor only in Custom mode.
    setZoomMode(QPdfView::ZoomMode::Custom);
    QPdfView::setZoomFactor(factor);
}

} // namespace zantiro
