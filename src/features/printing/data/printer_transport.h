#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>

#include "features/printing/public/printer_prefs.h"

namespace zantiro {

// Shows one message of the printer service (or nothing, when the caller reports failures itself).
using PrinterNotify = std::function<void(const QString& message)>;

// Delivers a finished job by one way. Throws PrinterNotConfiguredError when its setting is missing
// (after showing why), PrintTransportError when the delivery fails (after its own message, if it
// has one); shows its success message when the job was handed over.
class PrinterTransport {
public:
    virtual ~PrinterTransport() = default;
    virtual QCoro::Task<> send(QByteArray bytes, PrinterPrefs prefs, PrinterNotify notify) = 0;
};

} // namespace zantiro
