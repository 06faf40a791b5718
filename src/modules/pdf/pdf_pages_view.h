/*
 * Joins Qt's PDF view with the PdfPages interface: the widget owns its document and runs a
 * callback when the document's status may have changed.
 */
#pragma once

#include "modules/pdf/pdf_module.h"

#include <QPdfView>

#include <functional>
#include <memory>

class QPdfDocument;

namespace zantiro {

class PdfPagesView : public QPdfView, public PdfPages {
public:
    PdfPagesView(const PdfPagesLook& look, std::function<void()> statusChanged, QWidget* parent);
    ~PdfPagesView() override;

    QAbstractScrollArea* widget() override { return this; }
    void open(const QByteArray& bytes) override;
    void close() override;
    PdfPagesStatus status() const override;
    QObject* document() const override;
    qreal zoomFactor() const override { return QPdfView::zoomFactor(); }
    void setZoomFactor(qreal factor) override;

private:
    void follow();

    std::function<void()> m_statusChanged;
    // Owned here; the base view only borrows the pointer, so it must be detached before this is
    // freed.
    std::unique_ptr<QPdfDocument> m_document;
};

} // namespace zantiro
