#pragma once

#include <QString>

class QWidget;

namespace zantiro {

// A field with its caption above it, in the theme's field-label look, kept at the start side of the
// layout's direction; the caption's buddy is the field. An empty caption keeps the room, so fields
// with and without one line up in a row.
QWidget* labelledField(const QString& caption, QWidget* field, QWidget* parent);

} // namespace zantiro
