#pragma once

#include "features/printing/public/printer_service.h"

class QWidget;

namespace zantiro {

// The printer service's messages as neutral snack bars of the context's window, while it exists.
PrinterMessageSink printerSnackbarSink(QWidget* context);

} // namespace zantiro
