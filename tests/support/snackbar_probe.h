#pragma once

#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace zantiro::test {

// The message of the snackbar shown over the window of this widget; empty when none is shown.
QString shownSnackbar(QWidget* anyWidget);

// The buttons, fields and texts (names, figures) the message's strip covers, as the user sees them
// on the window or the dialog it stands in, each said by its class, text and rectangle; empty when
// it covers none, "<no message shown>" when there is none.
QStringList coveredBySnackbar(QWidget* anyWidget);

// What the message leaves out of reach: a scroll area whose end cannot be scrolled into view above
// its strip, or a strip off the screen (a page that could not give it room, and grew its window);
// empty when all is in reach, "<no message shown>" when there is none.
QStringList outOfReachUnderSnackbar(QWidget* anyWidget);

} // namespace zantiro::test
