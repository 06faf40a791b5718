#pragma once

#include <QColor>
#include <QFrame>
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

// One message at the bottom of a window; SnackbarHost places it and decides when it goes.
class Snackbar : public QFrame {
    Q_OBJECT

public:
    Snackbar(SnackbarOptions options, QWidget* window);

    SnackbarKind kind() const { return m_options.kind; }
    QString message() const { return m_options.message; }
    QColor background() const { return m_options.background; }
    std::chrono::milliseconds duration() const { return m_options.duration; }
    bool closesByItself() const { return m_options.closesByItself; }
    // Null when the kind has no action.
    QPushButton* actionButton() const { return m_action; }

signals:
    // Pressed action (before it runs) or swiped away: the host hides the message.
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void runAction();

    SnackbarOptions m_options;
    QLabel* m_label = nullptr;
    QPushButton* m_action = nullptr;
    int m_pressX = 0;
    int m_restX = 0;
    bool m_dragging = false;
};

} // namespace zantiro
