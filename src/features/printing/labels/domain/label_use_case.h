/*
 * Declares the label use case, which shares ownership of a repository and knows it just by its
 * interface.
 */
#pragma once

#include "features/printing/labels/domain/label_repository.h"

#include <memory>

namespace zantiro {

class LabelUseCase {
public:
    explicit LabelUseCase(std::shared_ptr<LabelRepository> repository);

    QCoro::Task<QByteArray> generatePdf(LabelPrintRequestDto request);

private:
    std::shared_ptr<LabelRepository> m_repository;
};

} // namespace zantiro
