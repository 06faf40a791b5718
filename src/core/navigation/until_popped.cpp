#include "core/navigation/until_popped.h"

#include "core/navigation/navigator.h"

#include <QPointer>

#include <array>
#include <coroutine>
#include <memory>

namespace zantiro {

namespace {

// Resumes on the stack's next pop, or when the stack or the page goes: a signal of an object
// destroyed meanwhile would never come, and the waiting frame would be lost. Answers whether
// one of them went (the stack is then being torn down: nothing of it may be read).
class NextPopOrGone {
public:
    NextPopOrGone(Navigator* stack, QWidget* page)
        : m_stack(stack)
        , m_page(page)
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        auto connections = std::make_shared<std::array<QMetaObject::Connection, 3>>();
        std::shared_ptr<bool> gone = m_gone;
        const auto wake = [waiting, connections, gone](bool destroyed) {
            *gone = destroyed;
            for (const QMetaObject::Connection& connection : *connections)
                QObject::disconnect(connection);
            waiting.resume();
        };
        (*connections)[0] = QObject::connect(
            m_stack, &Navigator::routePopped, m_stack, [wake](QWidget*, QWidget*) { wake(false); });
        (*connections)[1] = QObject::connect(m_stack, &QObject::destroyed, m_stack, [wake] { wake(true); });
        (*connections)[2] = QObject::connect(m_page, &QObject::destroyed, m_stack, [wake] { wake(true); });
    }

    bool await_resume() const noexcept { return *m_gone; }

private:
    Navigator* m_stack;
    QWidget* m_page;
    std::shared_ptr<bool> m_gone = std::make_shared<bool>(false);
};

} // namespace

QCoro::Task<> untilPopped(Navigator* navigator, QWidget* page)
{
    QPointer<Navigator> stack = navigator;
    QPointer<QWidget> shown = page;
    while (stack && shown && stack->indexOf(shown) >= 0) {
        NextPopOrGone next(stack.data(), shown.data());
        const bool gone = co_await next;
        if (gone)
            co_return;
    }
}

QCoro::Task<QVariant> untilPoppedWithResult(Navigator* navigator, QWidget* page)
{
    // Read as the page leaves: it is deleted soon after.
    auto result = std::make_shared<QVariant>();
    QMetaObject::Connection reading;
    if (navigator && page)
        reading = QObject::connect(
            navigator, &Navigator::routePopped, navigator, [result, page](QWidget* popped, QWidget*) {
                if (popped == page)
                    *result = popped->property(kPopResultProperty);
            });
    QCoro::Task<> closing = untilPopped(navigator, page);
    co_await closing;
    QObject::disconnect(reading);
    co_return *result;
}

} // namespace zantiro
