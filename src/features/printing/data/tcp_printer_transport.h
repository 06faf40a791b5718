#pragma once

#include "features/printing/data/printer_transport.h"

#include <chrono>

namespace zantiro {

// Raw TCP to the printer's port (9100 unless set): connect, write everything, pause, close.
class TcpPrinterTransport : public PrinterTransport {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout { 5000 };
    static constexpr std::chrono::milliseconds kWriteTimeout { 10'000 };
    // Lets the printer take the last bytes before the connection goes.
    static constexpr std::chrono::milliseconds kPauseBeforeClose { 200 };

    QCoro::Task<> send(QByteArray bytes, PrinterPrefs prefs, PrinterNotify notify) override;
};

} // namespace zantiro
