#pragma once

#include <QColor>

namespace zantiro::analytics {

// The analytics section's own colours: the slate text scale and the accents of its figures.
inline const QColor kInk { 0x0F, 0x17, 0x2A };
inline const QColor kSlate { 0x64, 0x74, 0x8B };
inline const QColor kMuted { 0x94, 0xA3, 0xB8 };
inline const QColor kBorder { 0xE2, 0xE8, 0xF0 };
inline const QColor kBlue { 0x00, 0x7C, 0xF0 };
inline const QColor kGreen { 0x16, 0xA3, 0x4A };
inline const QColor kRed { 0xDC, 0x26, 0x26 };
inline const QColor kViolet { 0x7C, 0x3A, 0xED };
inline const QColor kAmber { 0xF5, 0x9E, 0x0B };

// The colour at this opacity (0..1), for the tints behind icons and badges.
inline QColor tint(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace zantiro::analytics
