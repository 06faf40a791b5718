#include "support/snackbar_probe.h"

#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"

namespace zantiro::test {

QString shownSnackbar(QWidget* anyWidget)
{
    SnackbarHost* host = SnackbarHost::of(anyWidget);
    return host && host->current() ? host->current()->message() : QString();
}

} // namespace zantiro::test
