/*
 * Forwards the label request to the repository and returns its task as it is, adding no check.
 */
#include "features/printing/labels/domain/label_use_case.h"

namespace zantiro {

LabelUseCase::LabelUseCase(std::shared_ptr<LabelRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<QByteArray> LabelUseCase::generatePdf(LabelPrintRequestDto request)
{
    return m_repository->generatePdf(std::move(request));
}

} // namespace zantiro
