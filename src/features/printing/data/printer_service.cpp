/*
 * Carries a finished ticket to the printer chosen in the preferences. printBytes is the way in: it
 * wraps send in the performance tracker and gives it a filtered message callback; send then builds
 * the transport of the configured mode and awaits it. testPrint makes a ticket of its own and
 * takes the same path. They share the preferences kept in m_prefs, which savePrefs replaces.
 * Failures are thrown on to the caller after any message, so whoever awaits a print must handle
 * them.
 */
#include "features/printing/public/printer_service.h"

#include "core/perf/performance_monitor_service.h"
#include "core/platform/clock.h"
#include "features/printing/data/printer_failure_words.h"
#include "features/printing/data/printer_transport.h"
#include "features/printing/data/unix_printer_transports.h"
#include "features/printing/data/windows_raw_print.h"
#include "features/printing/public/printer_errors.h"
#include "features/printing/public/test_ticket.h"

namespace zantiro {

PrinterService::PrinterService(PrinterServiceContext context)
    : m_context(std::move(context))
{
}

std::optional<PrinterPrefs> PrinterService::loadPrefs()
{
    // While no preferences are found, each call reads the store again; once found, the copy kept
    // here answers, so a change to the store made without savePrefs goes unseen.
    if (!m_prefs)
        m_prefs = PrinterPrefs::load(*m_context.preferences);
    return m_prefs;
}

void PrinterService::savePrefs(const PrinterPrefs& prefs)
{
    m_prefs = prefs;
    PrinterPrefs::save(*m_context.preferences, prefs);
}

QCoro::Task<> PrinterService::printBytes(QByteArray bytes, PrinterMessageSink messages)
{
    // The switch is read when a message is shown, not when the print starts. With showSuccessSnack
    // off, error messages are held back too, and the exception alone tells the caller; with no
    // preferences loaded, messages are shown.
    auto notify = [this, messages](const QString& message) {
        if (messages && (!m_prefs || m_prefs->showSuccessSnack))
            messages(message);
    };
    // The lambda is no coroutine itself: send takes its arguments by value and keeps them in its
    // own frame. The service must outlive the print, since this is captured as a pointer.
    std::function<QCoro::Task<>(PerfAction)> action
        = [this, bytes, notify](PerfAction) { return send(bytes, notify); };
    QCoro::Task<> tracked
        = m_context.performance->trackAction<void>(QStringLiteral("print_ticket"), std::move(action));
    co_await tracked;
}

QCoro::Task<> PrinterService::send(QByteArray bytes, std::function<void(const QString&)> notify)
{
    const std::optional<PrinterPrefs> prefs = loadPrefs();
    if (!prefs) {
        notify(QStringLiteral("Aucune configuration d'imprimante."));
        throw PrinterNotConfiguredError(QStringLiteral("Aucune configuration d'imprimante."));
    }
    // Lives in the coroutine's frame, so the transport stays alive until the sending awaited below
    // has ended.
    std::unique_ptr<PrinterTransport> transport;
    switch (prefs->mode) {
    case PrinterMode::mock:
        notify(QStringLiteral(
            "Mode MOCK actif: aucune impression n'est envoyée. Ouvrez Paramètres imprimante."));
        // Thrown outside the try below, as is the missing configuration above, so that no second
        // "Erreur impression" message follows the one just shown.
        throw PrinterMockModeError();
    case PrinterMode::networkTcp:
        if (m_context.networkTransport)
            transport = m_context.networkTransport();
        break;
    case PrinterMode::windowsShare:
        transport = std::make_unique<WindowsRawPrintTransport>(
            m_context.processRunner, m_context.environment, m_context.microsNow);
        break;
    case PrinterMode::linuxCups:
        transport = std::make_unique<CupsPrinterTransport>(m_context.processRunner);
        break;
    case PrinterMode::linuxDevice:
        transport = std::make_unique<DevicePrinterTransport>();
        break;
    case PrinterMode::androidUsb:
        transport = std::make_unique<UsbPrinterTransport>();
        break;
    }
    try {
        // Only a context made without a network printer's connection (a suite's) has none.
        if (!transport)
            throw PrintTransportError(printer_words::networkUnavailable());
        QCoro::Task<> sending = transport->send(bytes, *prefs, notify);
        co_await sending;
    } catch (const PrinterNotConfiguredError&) {
        // Passed on without a message: the transport has already shown which setting is missing.
        throw;
    } catch (const std::exception& failure) {
        notify(QStringLiteral("Erreur impression: ") + QString::fromUtf8(failure.what()));
        throw;
    }
}

QCoro::Task<> PrinterService::testPrint(PrinterMessageSink messages)
{
    const std::optional<PrinterPrefs> prefs = loadPrefs();
    std::optional<QString> printerName;
    if (prefs) {
        // The first setting present, in this order, names the printer on the ticket; the mode is
        // not consulted. Without preferences the ticket has no name, and printBytes then throws
        // PrinterNotConfiguredError.
        for (const std::optional<QString>& candidate :
            { prefs->windowsShareName, prefs->tcpHost, prefs->linuxQueue, prefs->linuxDevice }) {
            if (candidate) {
                printerName = candidate;
                break;
            }
        }
    }
    const QByteArray ticket = generateTestTicket(m_context.clock->now(), printerName);
    QCoro::Task<> printing = printBytes(ticket, std::move(messages));
    co_await printing;
}

} // namespace zantiro
