#pragma once

#include <QVariant>

#include <QCoroTask>

class QWidget;

namespace zantiro {

class Navigator;

// Ends once the page has left the navigator's stack, or once either of them is destroyed: a page
// that opened another one awaits its close.
QCoro::Task<> untilPopped(Navigator* navigator, QWidget* page);

// The dynamic property a page sets on itself, before it pops itself, to close with a result.
inline constexpr char kPopResultProperty[] = "zantiroPopResult";

// As untilPopped, and then the result the page had set when it left the stack; none when it left
// without one, or went with the stack.
QCoro::Task<QVariant> untilPoppedWithResult(Navigator* navigator, QWidget* page);

} // namespace zantiro
