#pragma once

#include <QByteArray>
#include <QWidget>

class QAbstractScrollArea;
class QStackedWidget;

namespace zantiro {

class AppEmptyState;
class AppLoadingState;
class ModuleLoader;
class PdfPages;

// A PDF held in memory, its pages one under the other, scrolling vertically, with zoom
// (Ctrl + wheel, Ctrl + "+" / "-"), a loading view while it opens and an error view when the bytes
// are no readable PDF. The pages are the PDF module's (modules/pdf), loaded with the first viewer;
// without it the viewer says so in their place.
class PdfViewerWidget : public QWidget {
    Q_OBJECT

public:
    enum class State { loading, ready, error, unavailable };

    // The module comes from `modules`, by default the process's loader.
    explicit PdfViewerWidget(
        const QByteArray& bytes, QWidget* parent = nullptr, ModuleLoader* modules = nullptr);
    ~PdfViewerWidget() override;

    // Other bytes (another array, whatever its content) close the open document first, then open
    // them; the same array again changes nothing.
    void setBytes(const QByteArray& bytes);

    State state() const { return m_state; }
    // The module's QPdfDocument and QPdfView, for those that link Qt Pdf; null without the module.
    QObject* document() const;
    QAbstractScrollArea* view() const;

    void zoomIn();
    void zoomOut();
    qreal zoomFactor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showStatus();
    void zoomBy(qreal factor);

    QByteArray m_bytes;
    State m_state = State::loading;
    QStackedWidget* m_stack;
    AppLoadingState* m_loading;
    AppEmptyState* m_error;
    AppEmptyState* m_unavailable = nullptr;
    PdfPages* m_pages = nullptr;
};

} // namespace zantiro
