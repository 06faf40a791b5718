/*
 * Lays out a document preview in one column: app bar, viewer, then a foot whose actions work on
 * the same bytes. All of it is decided in the constructor; without bytes it stops after the bar,
 * and viewer() and footActions() return null.
 */
#include "features/printing/documents/presentation/pdf_preview_page.h"

#include "common/widgets/page_app_bar.h"
#include "core/theme/app_theme.h"
#include "features/printing/documents/presentation/pdf_viewer_widget.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGraphicsDropShadowEffect>

namespace zantiro {

PdfPreviewPage::PdfPreviewPage(ProviderContainer& container, PrintActionsWidget::BytesLoader loadBytes,
    const QString& title, const QString& fileName, std::optional<QByteArray> initialBytes, QWidget* parent)
    : QWidget(parent)
    , m_bar(new PageAppBar(title, {}, true, this, PageAppBar::Look::filled))
{
    setObjectName(QStringLiteral("pdfPreviewPage"));
    setAttribute(Qt::WA_StyledBackground); // its grey backdrop, from the theme
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    // Tests for absent bytes, not empty ones: an empty array still gets a viewer and a foot. The
    // stretch keeps the bar at the top.
    if (!initialBytes) {
        column->addStretch(1);
        return;
    }
    m_viewer = new PdfViewerWidget(*initialBytes, this);
    column->addWidget(m_viewer, 1);

    auto* foot = new QFrame(this);
    foot->setObjectName(QStringLiteral("pdfPreviewFoot"));
    setRole(foot, Role::surface);
    auto* shadow = new QGraphicsDropShadowEffect(foot);
    shadow->setBlurRadius(16);
    // Shifted upwards, so that the shadow falls towards the viewer.
    shadow->setOffset(0, -2);
    shadow->setColor(AppTheme::colors().disabled);
    foot->setGraphicsEffect(shadow);
    auto* footRow = new QHBoxLayout(foot);
    footRow->setContentsMargins(16, 10, 16, 10);
    PrintActionsWidget::Options actions;
    actions.loadBytes = std::move(loadBytes);
    actions.fileName = fileName;
    actions.title = title;
    actions.showPreview = false;
    // Becomes the widget's cache, which _ensureBytes() returns before it would turn to loadBytes.
    actions.initialBytes = initialBytes;
    m_footActions = new PrintActionsWidget(container, std::move(actions), foot);
    footRow->addWidget(m_footActions);
    column->addWidget(foot);
}

} // namespace zantiro
