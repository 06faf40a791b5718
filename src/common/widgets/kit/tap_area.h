#pragma once

#include <QFrame>

#include <functional>

namespace zantiro {

// A frame that runs its action on a left click released inside it (clicks on its own buttons
// stay theirs), and, when it has the focus, on Enter or Space. No action: a plain frame.
class TapArea : public QFrame {
    Q_OBJECT

public:
    explicit TapArea(std::function<void()> onTap, QWidget* parent = nullptr);

    void setOnTap(std::function<void()> onTap);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onTap;
};

} // namespace zantiro
