#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace zantiro::payment_parts {

inline const QColor kNumpadBackground { 0x1F, 0x29, 0x37 };
inline const QColor kNumpadKey { 0x37, 0x41, 0x51 };
inline const QColor kBlueGrey { 0x60, 0x7D, 0x8B };

QLabel* label(const QString& text, QWidget* parent, const QString& style = {}, const QString& name = {});
// A button of the sheet: at least 44 px high, never the dialog's default.
QPushButton* button(const QString& text, const QString& name, QWidget* parent, const QString& style = {});
// One of the theme's buttons ("outlined", "text"): its label colour comes from the theme, where
// a bare style of the page would leave it in the filled buttons' white, white on white.
QPushButton* themeButton(const QString& text, const QString& name, QWidget* parent, const char* variant);
QString filled(const QColor& background, const QColor& text);
// A small caption over a large value.
QWidget* figure(const QString& caption, QLabel*& value, const QString& name, QWidget* parent, int size);

} // namespace zantiro::payment_parts
