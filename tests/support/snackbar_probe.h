#pragma once

#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace zantiro::test {

// The message of the snackbar shown over the window of this widget; empty when none is shown.
QString shownSnackbar(QWidget* anyWidget);

// The buttons, fields and texts (names, figures) the message shown covers, as the user sees them on
// the window or the dialog it stands on, each said by its class, text and rectangle; empty when it
// covers none, "<no message shown>" when there is none.
QStringList coveredBySnackbar(QWidget* anyWidget);

} // namespace zantiro::test
