#pragma once

#include <functional>

class QToolButton;
class QWidget;

namespace zantiro {

// A desktop has no pull gesture: a page's pull-to-refresh action runs from a refresh button and
// from F5 anywhere inside the page. The returned button ("Actualiser", object name
// "refreshButton") is the caller's to place; F5 is bound to `page` and its children only, so two
// pages side by side refresh each its own. A press while `refresh` runs is the caller's to
// ignore (most pages keep their own busy flag).
QToolButton* installRefreshAction(QWidget* page, std::function<void()> refresh);

} // namespace zantiro
