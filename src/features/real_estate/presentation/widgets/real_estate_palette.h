#pragma once

#include <QColor>

namespace zantiro::real_estate_ui {

// The colours that carry meaning on the real-estate pages.
inline const QColor kBlue { 0x25, 0x63, 0xEB };
inline const QColor kGreen { 0x16, 0xA3, 0x4A };
inline const QColor kRed { 0xDC, 0x26, 0x26 };
inline const QColor kAmber { 0xD9, 0x77, 0x06 };
inline const QColor kViolet { 0x7C, 0x3A, 0xED };
inline const QColor kGrey { 0x64, 0x74, 0x8B };
inline const QColor kLightGrey { 0xCB, 0xD5, 0xE1 };
inline const QColor kPaleGrey { 0xE2, 0xE8, 0xF0 };
inline const QColor kInk { 0x1E, 0x29, 0x3B };

} // namespace zantiro::real_estate_ui
