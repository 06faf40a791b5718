#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class ProcessRunner;
struct PrinterServiceContext;

// Runs PowerShell and lp; tests put a scripted runner here.
extern const Provider<std::shared_ptr<ProcessRunner>> processRunnerProvider;
// What each new PrinterService is made with: PrinterService service(ref.read(printerServiceContextProvider)).
extern const Provider<PrinterServiceContext> printerServiceContextProvider;

} // namespace zantiro
