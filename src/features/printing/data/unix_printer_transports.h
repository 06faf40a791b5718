#pragma once

#include "features/printing/data/printer_transport.h"

#include <memory>

namespace zantiro {

class ProcessRunner;

// The Unix print command on a named queue. Each print spools through a file of its own, removed
// after, so two prints never send each other's bytes.
class CupsPrinterTransport : public PrinterTransport {
public:
    explicit CupsPrinterTransport(std::shared_ptr<ProcessRunner> runner);
    QCoro::Task<> send(QByteArray bytes, PrinterPrefs prefs, PrinterNotify notify) override;

private:
    std::shared_ptr<ProcessRunner> m_runner;
};

// Writes the job straight into an existing device file ("/dev/usb/lp0"); never creates one.
class DevicePrinterTransport : public PrinterTransport {
public:
    QCoro::Task<> send(QByteArray bytes, PrinterPrefs prefs, PrinterNotify notify) override;
};

// USB through the platform channel of an Android build: absent on the desktop, so it always fails
// once the ids are set.
class UsbPrinterTransport : public PrinterTransport {
public:
    QCoro::Task<> send(QByteArray bytes, PrinterPrefs prefs, PrinterNotify notify) override;
};

} // namespace zantiro
