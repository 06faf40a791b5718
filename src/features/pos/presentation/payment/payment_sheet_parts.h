#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace zantiro::payment_parts {

QLabel* label(const QString& text, QWidget* parent, const QString& name = {});
// A label of that pixel size and weight, in the theme's text colour.
QLabel* sizedLabel(const QString& text, int pixelSize, int weight, QWidget* parent, const QString& name = {});
// A button of the sheet: at least 44 px high, never the dialog's default; the theme's filled one.
QPushButton* button(const QString& text, const QString& name, QWidget* parent);
// One of the theme's buttons ("outlined", "text"): its label colour comes from the theme, where
// a bare style of the page would leave it in the filled buttons' white, white on white.
QPushButton* themeButton(const QString& text, const QString& name, QWidget* parent, const char* variant);
// "Valider + imprimer": filled in the theme's secondary colour, its label dark.
QPushButton* printButton(const QString& text, QWidget* parent);
// A small caption over a large value.
QWidget* figure(const QString& caption, QLabel*& value, const QString& name, QWidget* parent, int size);

} // namespace zantiro::payment_parts
