#pragma once

#include <QByteArray>
#include <QWidget>

class QToolButton;

namespace zantiro {

class PageAppBar;
class PdfViewerWidget;
class ProviderContainer;

// A PDF already in hand (a sale's A4 invoice, a payslip) under a title, with print and share in
// its bar. Both hand the bytes over as "invoice.pdf", whatever the document; a failure of either
// shows in a snack bar. It loads and saves nothing itself.
class InvoicePdfViewerPage : public QWidget {
    Q_OBJECT

public:
    static inline const QString kRoute = QStringLiteral("invoicePdfViewer");
    static inline const QString kFileName = QStringLiteral("invoice.pdf");

    InvoicePdfViewerPage(ProviderContainer& container, const QByteArray& bytes, const QString& title,
        QWidget* parent = nullptr);

    PageAppBar* bar() const { return m_bar; }
    PdfViewerWidget* viewer() const { return m_viewer; }
    QToolButton* printButton() const { return m_print; }
    QToolButton* shareButton() const { return m_share; }

private:
    void print();
    void share();
    void setBusy(bool busy);

    ProviderContainer& m_container;
    const QByteArray m_bytes;
    const QString m_title;
    PageAppBar* m_bar;
    QToolButton* m_print;
    QToolButton* m_share;
    PdfViewerWidget* m_viewer;
};

} // namespace zantiro
