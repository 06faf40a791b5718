#pragma once

#include <QCoroTask>

class QWidget;

namespace zantiro {

class Navigator;

// Ends once the page has left the navigator's stack, or once either of them is destroyed: a page
// that opened another one awaits its close.
QCoro::Task<> untilPopped(Navigator* navigator, QWidget* page);

} // namespace zantiro
