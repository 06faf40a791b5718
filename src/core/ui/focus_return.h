#pragma once

class QApplication;

namespace zantiro {

// A window that gets the keyboard back after a dialog or a sheet over it closes gives it to a
// widget of its own page, never to nothing or to whatever comes first in the window: the widget
// that held it when the dialog opened (its opener), or, when that one is gone, hidden or disabled,
// the first field of the nearest part of the page still shown around where it was. A focus the
// page moved itself meanwhile (to the next field after a pick) is left where it is; one Qt handed
// off the page while the window was not active (its opener disabled a moment as its card was read
// again) goes back like any other. Likewise a
// widget holding the keyboard that goes or hides on a page still shown (a list read again, a table
// made anew) hands it to the nearest part of that page still shown around it, never along the
// window's chain to the sidebar or the header. Enter on a
// focused button presses it too (enter_on_buttons.h).
void installFocusReturn(QApplication& app);

} // namespace zantiro
