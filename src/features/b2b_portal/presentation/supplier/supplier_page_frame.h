#pragma once

#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
class QStackedWidget;
class QVBoxLayout;
QT_END_NAMESPACE

namespace zantiro::b2b {

// The frame of the supplier pages: the app bar with its refresh (a button and F5), then by the
// state of the load a centred spinner, a centred message, or the scrolling content (what stands
// above the list, then the list's rows 8 apart).
class SupplierPageFrame : public QWidget {
    Q_OBJECT

public:
    bool isLoading() const;
    // The centred message shown ("Erreur : …", nothing found); empty while another state shows.
    QString messageText() const;

    // A new load; the screen follows the latest one.
    virtual void reload() = 0;

protected:
    SupplierPageFrame(const QString& title, const QString& objectName, QWidget* parent);

    void showLoading();
    void showMessage(const QString& text);
    void showContent();
    QWidget* content() const { return m_content; }
    void addAboveList(QWidget* widget);
    // Empties the list; its rows go once the event loop runs.
    void clearList();
    void addRow(QWidget* row);

private:
    QStackedWidget* m_body;
    QWidget* m_loading;
    QLabel* m_message;
    QWidget* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_column;
    QVBoxLayout* m_list;
};

} // namespace zantiro::b2b
