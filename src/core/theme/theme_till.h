#pragma once

#include <QString>

namespace zantiro {

// The till's own parts, aimed at their object name or a property of theirs: its logo, its mode
// segments, its bars along the bottom, its return band, its pay button, its cart's framed
// quantities, its menus for a finger and the guard over it. Part of the application's style sheet,
// so the till's widgets set no style sheet of their own but its keypad, whose colours its owner
// gives, and the payment dialog's card, set again on each of its layouts.
QString tillStyleSheet();

} // namespace zantiro
