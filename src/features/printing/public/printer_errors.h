#pragma once

#include <QString>

#include <stdexcept>

namespace zantiro {

// Nothing was sent because the printer is not set up: no preferences, or the chosen transport
// lacks its host, name, queue, device or USB ids. The text is the message the service showed.
class PrinterNotConfiguredError : public std::runtime_error {
public:
    explicit PrinterNotConfiguredError(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

// The mock mode is on: nothing is sent, on purpose.
class PrinterMockModeError : public std::runtime_error {
public:
    PrinterMockModeError()
        : std::runtime_error(
            "Mode MOCK actif: aucune impression n'est envoyée. Ouvrez Paramètres imprimante.")
    {
    }
};

// A transport took the job and failed (unreachable printer, spooler error, device error...).
class PrintTransportError : public std::runtime_error {
public:
    explicit PrintTransportError(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

} // namespace zantiro
