#pragma once

#include "features/printing/labels/domain/label_dtos.h"

#include <QByteArray>
#include <QCoroTask>

namespace zantiro {

// Label sheets laid out by the server.
class LabelRepository {
public:
    virtual ~LabelRepository() = default;
    virtual QCoro::Task<QByteArray> generatePdf(LabelPrintRequestDto request) = 0;
};

} // namespace zantiro
