#pragma once

#include "features/cash/public/cash_models.h"

#include <QCoroTask>

namespace zantiro {

class CashRepository {
public:
    virtual ~CashRepository() = default;

    virtual QCoro::Task<CashPreviewResponse> open(CashOpenRequest request) = 0;
    virtual QCoro::Task<CashStatusResponse> status() = 0;
    virtual QCoro::Task<CashPreviewResponse> preview() = 0;
    virtual QCoro::Task<CashCloseResponse> close(CashCloseRequest request) = 0;
};

} // namespace zantiro
