/*
 * Follows the height of the on-screen keyboard with an animated value, m_lift, and calls onLift at
 * each step so that the owner can move its content. The input method's signal feeds
 * setBottomInset, which sets the target.
 */
#include "features/pos/presentation/widgets/keyboard_lift.h"

#include "core/theme/motion.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace zantiro {

KeyboardLift::KeyboardLift(std::function<void()> onLift, QObject* parent)
    : QObject(parent)
    , m_onLift(std::move(onLift))
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_lift = int(std::lround(value.toDouble()));
        m_onLift();
    });
    QInputMethod* keyboard = QGuiApplication::inputMethod();
    connect(keyboard, &QInputMethod::keyboardRectangleChanged, this, [this, keyboard] {
        setBottomInset(keyboard->isVisible() ? int(std::lround(keyboard->keyboardRectangle().height())) : 0);
    });
}

// A negative inset counts as 0, and an unchanged one does not restart the animation.
void KeyboardLift::setBottomInset(int inset)
{
    inset = std::max(inset, 0);
    if (inset == m_inset)
        return;
    m_inset = inset;
    m_animation->stop();
    const int duration = int(transitionDuration(kDuration).count());
    // With no duration the lift jumps to its target, with a single call.
    if (duration <= 0) {
        m_lift = inset;
        m_onLift();
        return;
    }
    m_animation->setDuration(duration);
    // Starts from the present lift, so a keyboard closing when the lift is at 150 of 300 goes from
    // 150 to 0 without a jump.
    m_animation->setStartValue(double(m_lift));
    m_animation->setEndValue(double(inset));
    m_animation->start();
}

} // namespace zantiro
