/*
 * Runs the label request through the use case and keeps isGenerating true for as long as it is
 * awaited.
 */
#include "features/printing/labels/controllers/label_controller.h"

#include "features/printing/labels/domain/label_use_case.h"

#include <optional>

namespace zantiro {

LabelController::LabelController(std::shared_ptr<LabelUseCase> useCase)
    : StateNotifier<LabelState>(LabelState {})
    , m_useCase(std::move(useCase))
{
}

QCoro::Task<QByteArray> LabelController::generatePdf(LabelPrintRequestDto request)
{
    setState(state().copyWith(true));
    // Held outside the try so that the flag drops before the bytes are returned.
    std::optional<QByteArray> bytes;
    try {
        QCoro::Task<QByteArray> generating = m_useCase->generatePdf(std::move(request));
        bytes = co_await generating;
    } catch (...) {
        // Lowered before the rethrow, or a failure would leave the flag up.
        setState(state().copyWith(false));
        throw;
    }
    setState(state().copyWith(false));
    co_return *bytes;
}

} // namespace zantiro
