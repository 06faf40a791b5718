#pragma once

#include <functional>

class QWidget;

namespace zantiro {

// Runs `action` each time a page leaving its navigator's stack reveals the page holding `widget`
// (the widget itself pushed, or a shell page under a pushed one): a page whose figures a pushed
// page may have changed reads them again. Watches from now on when the widget is on a navigator
// already, else from its first show; goes with the widget.
void whenShownAgain(QWidget* widget, std::function<void()> action);

// As whenShownAgain, once: called as a list pushes an editor, the list reads its records again
// when it shows next, whichever way the editor was left and whatever sheet took its place meanwhile
// (a created record's own sheet).
void onceShownAgain(QWidget* widget, std::function<void()> action);

} // namespace zantiro
