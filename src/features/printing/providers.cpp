/*
 * Assembles what a PrinterService runs on: preferences, clock and process runner come through
 * other providers, the performance monitor is the shared instance, and the rest are small
 * functions called later. Since the runner has its own provider, a replacement put there reaches
 * the context too.
 */
#include "features/printing/public/printing_providers.h"

#include "core/perf/performance_monitor_service.h"
#include "core/platform/platform_providers.h"
#include "features/printing/data/process_runner.h"
#include "features/printing/data/tcp_printer_transport.h"
#include "features/printing/public/printer_service.h"

#include <chrono>

namespace zantiro {

const Provider<std::shared_ptr<ProcessRunner>> processRunnerProvider(
    [](Ref&) -> std::shared_ptr<ProcessRunner> { return std::make_shared<QProcessRunner>(); });

const Provider<PrinterServiceContext> printerServiceContextProvider([](Ref& ref) {
    return PrinterServiceContext {
        .preferences = ref.watch(preferencesProvider),
        .performance = &PerformanceMonitorService::instance(),
        .processRunner = ref.watch(processRunnerProvider),
        .clock = ref.watch(clockProvider),
        .environment = [](const char* name) { return qEnvironmentVariable(name); },
        .microsNow =
            [] {
                // duration_cast drops what is finer than a microsecond: 1.5 s after the epoch
                // gives 1500000.
                return qint64(std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                                  .count());
            },
        .networkTransport = [] { return std::make_unique<TcpPrinterTransport>(); },
    };
});

} // namespace zantiro
