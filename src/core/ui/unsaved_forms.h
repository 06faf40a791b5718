#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace zantiro {

// The titles of the dialogs open over the window that hold what the user typed by hand (a line
// or a note changed since it was filled), in no particular order: a forced sign-in takes them
// down with the pages beneath, unsent.
QStringList formsWithTyping(QWidget* anyWidgetInWindow);

// What the sign-in page says of those forms; empty without one.
QString notSavedWords(const QStringList& forms);

} // namespace zantiro
