#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QVariantAnimation;

namespace zantiro {

// How far a till dialog stands lifted above the on-screen keyboard: it follows the view's bottom
// inset (the keyboard's height, 0 on a desktop), eased out over kDuration, and calls `onLift`
// with every step so the dialog can lay itself out again.
class KeyboardLift : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDuration { 180 };

    KeyboardLift(std::function<void()> onLift, QObject* parent);

    // The platform's keyboard sets it; a test may too. Below 0 counts as 0.
    void setBottomInset(int inset);
    int bottomInset() const { return m_inset; }
    // The lift now, on its way to the inset.
    int lift() const { return m_lift; }

private:
    std::function<void()> m_onLift;
    QVariantAnimation* m_animation = nullptr;
    int m_inset = 0;
    int m_lift = 0;
};

} // namespace zantiro
