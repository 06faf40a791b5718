#pragma once

class QApplication;
class QString;

namespace zantiro {

// Texts from the server or typed by a user are plain text everywhere: every label left to guess
// its format (Qt::AutoText, the default) takes its text as plain once polished, so "<img
// src=file:…>" shows its characters and reads no file; a label meant to draw markup sets
// Qt::RichText itself. A tooltip that looks like markup is shown as its characters too, unless its
// widget carries the property "richToolTip" (a chart's tooltip shows its own markup directly).
void installPlainTexts(QApplication& app);

// A tooltip text shown as the characters it holds, line breaks kept.
QString plainToolTip(const QString& text);

} // namespace zantiro
