#pragma once

#include <QString>

class QWidget;

namespace zantiro {

// A form field under its caption (the field's buddy), with the caption's material icon before it
// when one is named. The box is the field's new parent.
QWidget* captionedField(const QString& caption, QWidget* field, QWidget* parent, const QString& icon = {});

} // namespace zantiro
