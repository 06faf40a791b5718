/*
 * Sets the four session operations that CashUseCase calls, so it depends on this interface and not
 * on HTTP code. The two that write take an idempotency key; the two reads do not.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/cash/public/cash_models.h"

#include <QCoroTask>

namespace zantiro {

class CashRepository {
public:
    virtual ~CashRepository() = default;

    virtual QCoro::Task<CashPreviewResponse> open(CashOpenRequest request, IdempotencyKey key) = 0;
    virtual QCoro::Task<CashStatusResponse> status() = 0;
    virtual QCoro::Task<CashPreviewResponse> preview() = 0;
    virtual QCoro::Task<CashCloseResponse> close(CashCloseRequest request, IdempotencyKey key) = 0;
};

} // namespace zantiro
