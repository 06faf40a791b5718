#pragma once

#include "features/printing/documents/presentation/public/print_actions_widget.h"

#include <QByteArray>
#include <QWidget>

#include <optional>

namespace zantiro {

class PageAppBar;
class PdfViewerWidget;
class ProviderContainer;

// A document's pages, with print, download and share at its foot working on the bytes shown (the
// loader is never called again from here). Without bytes: only its bar.
class PdfPreviewPage : public QWidget {
    Q_OBJECT

public:
    PdfPreviewPage(ProviderContainer& container, PrintActionsWidget::BytesLoader loadBytes,
        const QString& title, const QString& fileName, std::optional<QByteArray> initialBytes,
        QWidget* parent = nullptr);

    PageAppBar* bar() const { return m_bar; }
    PdfViewerWidget* viewer() const { return m_viewer; }
    PrintActionsWidget* footActions() const { return m_footActions; }

private:
    PageAppBar* m_bar;
    PdfViewerWidget* m_viewer = nullptr;
    PrintActionsWidget* m_footActions = nullptr;
};

} // namespace zantiro
