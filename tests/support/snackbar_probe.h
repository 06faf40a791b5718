#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace zantiro::test {

// The message of the snackbar shown over the window of this widget; empty when none is shown.
QString shownSnackbar(QWidget* anyWidget);

} // namespace zantiro::test
