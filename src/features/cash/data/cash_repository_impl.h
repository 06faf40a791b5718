/*
 * Declares the repository that answers from the remote datasource, which it shares through a
 * pointer. The datasource is only forward-declared, so code that includes this header does not
 * pull in its definition.
 */
#pragma once

#include "features/cash/domain/cash_repository.h"

#include <memory>

namespace zantiro {

class CashMeRemoteDatasource;

class CashRepositoryImpl final : public CashRepository {
public:
    explicit CashRepositoryImpl(std::shared_ptr<CashMeRemoteDatasource> datasource);

    QCoro::Task<CashPreviewResponse> open(CashOpenRequest request, IdempotencyKey key) override;
    QCoro::Task<CashStatusResponse> status() override;
    QCoro::Task<CashPreviewResponse> preview() override;
    QCoro::Task<CashCloseResponse> close(CashCloseRequest request, IdempotencyKey key) override;

private:
    std::shared_ptr<CashMeRemoteDatasource> m_datasource;
};

} // namespace zantiro
