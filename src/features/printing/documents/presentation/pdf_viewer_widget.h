#pragma once

#include <QByteArray>
#include <QWidget>

#include <memory>

class QPdfDocument;
class QPdfView;
class QStackedWidget;

namespace zantiro {

class AppEmptyState;
class AppLoadingState;

// A PDF held in memory, its pages one under the other, scrolling vertically, with zoom
// (Ctrl + wheel, Ctrl + "+" / "-"), a loading view while it opens and an error view when the bytes
// are no readable PDF.
class PdfViewerWidget : public QWidget {
    Q_OBJECT

public:
    enum class State { loading, ready, error };

    explicit PdfViewerWidget(const QByteArray& bytes, QWidget* parent = nullptr);
    ~PdfViewerWidget() override;

    // Other bytes (another array, whatever its content) close the open document first, then open
    // them; the same array again changes nothing.
    void setBytes(const QByteArray& bytes);

    State state() const { return m_state; }
    QPdfDocument* document() const { return m_document.get(); }
    QPdfView* view() const { return m_view; }

    void zoomIn();
    void zoomOut();
    qreal zoomFactor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();
    void closeDocument();
    void showStatus();
    void zoomBy(qreal factor);

    QByteArray m_bytes;
    std::unique_ptr<QPdfDocument> m_document;
    State m_state = State::loading;
    QStackedWidget* m_stack;
    AppLoadingState* m_loading;
    AppEmptyState* m_error;
    QPdfView* m_view;
};

} // namespace zantiro
