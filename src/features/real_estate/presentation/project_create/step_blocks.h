#pragma once

#include "core/theme/theme_roles.h"

#include <QString>

#include <functional>

class QColor;
class QLabel;
class QWidget;

namespace zantiro::project_create {

// The centred card (at most 480 wide) of a step that needs the project saved on the server;
// `name` names the whole of it.
QWidget* saveFirstCard(const QString& name, const QString& icon, const QString& text,
    std::function<void()> onSave, QWidget* parent);
// A numbered section title of a step.
QLabel* stepHeading(const QString& text, QWidget* parent);
// The light-blue line opening a step, with its reading time on the right.
QWidget* stepBanner(const QString& text, QWidget* parent);
// A label that wraps its words, in its role.
QLabel* wrapped(const QString& text, QWidget* parent, Role role = Role::none);
// A wrapping label in bold in that colour (a check's, a verdict's), of that pixel size (0: the body's).
QLabel* inkedLine(const QString& text, const QColor& ink, QWidget* parent, int pixelSize = 0);
// The icon in that colour on a size x size label, its name in the "iconName" property.
QLabel* iconLabel(const QString& icon, const QColor& color, int size, QWidget* parent);

} // namespace zantiro::project_create
