#pragma once

#include "core/state/state_notifier.h"
#include "features/printing/labels/domain/label_dtos.h"

#include <QByteArray>
#include <QCoroTask>

#include <memory>

namespace zantiro {

class LabelUseCase;

struct LabelState {
    bool isGenerating = false;

    LabelState copyWith(bool generating) const { return LabelState { generating }; }
    friend bool operator==(const LabelState&, const LabelState&) = default;
};

// Whether a label sheet is being made. It does not refuse a second call while one runs: the page
// disables its button meanwhile.
class LabelController : public StateNotifier<LabelState> {
public:
    explicit LabelController(std::shared_ptr<LabelUseCase> useCase);

    // isGenerating is back to false once it ends, whatever the outcome; a failure passes on.
    QCoro::Task<QByteArray> generatePdf(LabelPrintRequestDto request);

private:
    std::shared_ptr<LabelUseCase> m_useCase;
};

} // namespace zantiro
