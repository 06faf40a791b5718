/*
 * Makes a message callback out of a widget, for handing to the printer service.
 */
#include "features/printing/presentation/public/printer_snackbar_sink.h"

#include "common/widgets/snackbar_util.h"

#include <QPointer>
#include <QWidget>

namespace zantiro {

PrinterMessageSink printerSnackbarSink(QWidget* context)
{
    // The QPointer becomes null once the widget is destroyed, so a late message is dropped.
    return [context = QPointer<QWidget>(context)](const QString& message) {
        if (context)
            SnackbarUtil::showInfo(context, message);
    };
}

} // namespace zantiro
