#pragma once

class QWidget;

namespace zantiro {

// A drop-down's list opens as wide as its widest entry ("WiFi / LAN — TCP (IP:9100)" in a narrow
// field), from the field's reading-start edge and within the screen; never narrower than the
// field. The row the keyboard is on is the one marked, from the moment the list opens. Given each
// widget the style polishes: it watches the lists of drop-downs only.
void fitDropDownPopup(QWidget* widget);

} // namespace zantiro
