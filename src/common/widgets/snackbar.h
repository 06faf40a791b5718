#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>

class QLabel;
class QPushButton;

namespace zantiro {

enum class SnackbarKind { success, error, info, conflict, errorWithAction };

struct SnackbarOptions {
    SnackbarKind kind = SnackbarKind::info;
    QString message;
    QColor background;
    QString actionLabel {}; // empty for none
    std::function<void()> action {};
    std::chrono::milliseconds duration { 4000 };
    bool closesByItself = true;
};

// One message in its strip; SnackbarHost places it and decides when it goes. Its action is
// reached by a key (kActionKey, shown beside it) and pressed by Enter or Space; Escape or the key
// again gives the keyboard back where it was, and so does the message's end.
class Snackbar : public QFrame {
    Q_OBJECT

public:
    static constexpr Qt::Key kActionKey = Qt::Key_F8;

    Snackbar(SnackbarOptions options, QWidget* parent);

    SnackbarKind kind() const { return m_options.kind; }
    QString message() const { return m_options.message; }
    QColor background() const { return m_options.background; }
    std::chrono::milliseconds duration() const { return m_options.duration; }
    bool closesByItself() const { return m_options.closesByItself; }
    // Null when the kind has no action.
    QPushButton* actionButton() const { return m_action; }
    // The keyboard back where it was before it came to the action, when it is on it.
    void giveFocusBack();

signals:
    // Pressed action (before it runs) or swiped away: the host hides the message.
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void runAction();
    void toggleFocus();
    bool holdsFocus() const;

    SnackbarOptions m_options;
    QLabel* m_label = nullptr;
    QPushButton* m_action = nullptr;
    QPointer<QWidget> m_focusBefore;
    int m_pressX = 0;
    int m_restX = 0;
    bool m_dragging = false;
};

} // namespace zantiro
