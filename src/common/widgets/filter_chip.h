#pragma once

#include <QString>

#include <functional>

class QFrame;
class QWidget;

namespace zantiro {

// A rounded chip in the theme's chip colours, named `name`, with an empty row for its controls.
QFrame* filterChipFrame(const QString& name, QWidget* parent);
// A criterion shown under a list's search: the icon, the text (named "filter_chip_text") and a
// cross (named "filter_chip_delete") that runs onDelete.
QFrame* deletableFilterChip(const QString& name, const QString& iconName, const QString& text,
    std::function<void()> onDelete, QWidget* parent);

} // namespace zantiro
