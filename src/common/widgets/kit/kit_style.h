#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace zantiro::kit {

// The fixed colours of the record-sheet kit, beside the theme's own.
inline const QColor kDone { 0x2E, 0x7D, 0x32 };
inline const QColor kPending { 0xB0, 0xBE, 0xC5 };
inline const QColor kSlate { 0x64, 0x74, 0x8B };
inline const QColor kSlateLight { 0x94, 0xA3, 0xB8 };
inline const QColor kInk { 0x0F, 0x17, 0x2A };
inline const QColor kRule { 0xE2, 0xE8, 0xF0 };

// `color` at `alpha` (0..1), for tints behind a text or an icon of that colour.
QColor tint(const QColor& color, double alpha);
// The bundled glyph of that name in that colour.
QIcon icon(const QString& name, const QColor& color);

} // namespace zantiro::kit
