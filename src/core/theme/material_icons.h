#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace zantiro {

// The outlined material-design glyphs bundled under :/assets/icons/material (Apache 2.0 licence
// beside them), tinted at use.
class MaterialIcons {
public:
    static bool has(const QString& name);
    // An unknown name gives the outlined circle.
    static QIcon icon(const QString& name, const QColor& color);
};

} // namespace zantiro
