#pragma once

#include <QString>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zantiro {

// The small pieces the cash dialogs share.
QLabel* mutedLabel(const QString& text, QWidget* parent);
// A notes field two lines high.
QPlainTextEdit* twoLineNotes(const QString& hint, QWidget* parent);
QPushButton* textButton(const QString& text, const QString& key);
QPushButton* filledButton(const QString& text, const QString& key, const QString& icon);
// A plain horizontal line between two blocks.
QFrame* cashDivider(QWidget* parent);

} // namespace zantiro
