#pragma once

#include "core/theme/theme_roles.h"

#include <QColor>
#include <QString>

class QWidget;

namespace zantiro {

// An order's status as the list and the sheet show it: looked up upper-cased, an unknown one as
// it stands in blue grey. The actions offered compare the status exactly, elsewhere.
QString mfgStatusLabel(const QString& status);
Tone mfgStatusTone(const QString& status);
// The tone's colour.
QColor mfgStatusColor(const QString& status);
// The colour at that opacity, for style sheets.
QString mfgRgba(const QColor& color, double alpha);

} // namespace zantiro
