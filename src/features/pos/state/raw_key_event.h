#pragma once

#include <QString>
#include <QtGlobal>

namespace zantiro {

// A key event of the till page as its raw key observer hands it on (keyboard-wedge scanners type
// into the page, not into a field).
struct RawKeyEvent {
    bool keyDown = true; // a press, not a release
    int key = 0; // a Qt::Key
    Qt::KeyboardModifiers modifiers;
    QString text; // what the key types; empty for keys that type nothing
};

} // namespace zantiro
