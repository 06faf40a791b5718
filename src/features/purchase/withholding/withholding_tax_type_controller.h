#pragma once

#include "core/network/write_intent.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/purchase/withholding/domain/withholding_tax_type.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace zantiro {

class WithholdingTaxTypeRepository;

// The list of withholding tax types the administration page shows. Made loading; nothing is fetched
// before the first load().
class WithholdingTaxTypeController final : public StateNotifier<AsyncValue<QList<WithholdingTaxType>>> {
public:
    explicit WithholdingTaxTypeController(std::shared_ptr<WithholdingTaxTypeRepository> repository);
    ~WithholdingTaxTypeController() override;

    // Loading (the previous list not kept), then the list or the failure; never throws.
    QCoro::Task<> load();
    // Each writes, then reloads the list; the first two give the type the server answered. A
    // failed write reaches the caller and reloads nothing.
    QCoro::Task<WithholdingTaxType> create(WithholdingTaxType type, IdempotencyKey key);
    QCoro::Task<WithholdingTaxType> update(qint64 id, WithholdingTaxType type, IdempotencyKey key);
    QCoro::Task<> remove(qint64 id, IdempotencyKey key);
    // Every type as the server holds it now, those switched off too, leaving the state alone.
    QCoro::Task<QList<WithholdingTaxType>> readAll();

private:
    std::shared_ptr<WithholdingTaxTypeRepository> m_repository;
};

} // namespace zantiro
