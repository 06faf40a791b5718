#pragma once

#include <QString>

class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zantiro::settings_fields {

QLabel* sectionTitle(const QString& text);
// A field with its label above and, when given, a hint line under it.
QWidget* labelled(const QString& label, QWidget* field, const QString& hint = {});
QLineEdit* lineEdit(const char* name);
// Digits only, with the numeric keyboard.
QLineEdit* digitsField(const char* name);
QPushButton* button(const QString& text, const QIcon& icon, const char* name);
QIcon material(const char* name);

} // namespace zantiro::settings_fields
