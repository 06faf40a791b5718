#pragma once

class QApplication;

namespace zantiro {

// What every window of the app does whatever its theme, installed once as the app starts (main()):
// server and user texts shown as plain text (plain_texts.h), the keyboard given back to the page
// after a dialog (focus_return.h), the widget holding the keyboard marked (focus_ring.h). A second call
// installs nothing more.
void installAppBehaviour(QApplication& app);

} // namespace zantiro
