#pragma once

class QApplication;

namespace zantiro {

// Enter (either key) on the push or tool button that holds the keyboard presses it, on every page
// and in every dialog, as Space does: in a dialog whatever its default button; on a page unless the
// page itself took the key (a scan typed on a button). A check box or a radio button leaves Enter
// to its dialog; a held key presses the button once.
void installEnterOnButtons(QApplication& app);

} // namespace zantiro
