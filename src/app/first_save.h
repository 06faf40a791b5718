#pragma once

class QWidget;

namespace zantiro {

class Preferences;

// Writes what the preferences held back, once the window's first frame has been drawn and handed
// to the display (its first expose painted), or at once when the window is already drawn. A
// failure is logged, and what was held is dropped: the values read are the file's again.
void writeHeldAfterFirstFrame(QWidget& window, Preferences& preferences);

// The same now: for a window that never showed.
void writeHeldPreferences(Preferences& preferences);

} // namespace zantiro
