#pragma once

#include "core/network/write_intent.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/purchase/withholding/domain/withholding_tax_type.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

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

    // One write of the page (a creation, a type's change, a type's removal, each its own target)
    // and the type it first sent, kept while its outcome is unknown and the user is signed in: a
    // form reopened shows that type, and the next press goes under its key.
    struct UnconfirmedWrite {
        WriteIntent intent;
        std::optional<WithholdingTaxType> sent;
    };
    UnconfirmedWrite unconfirmed(const QString& target) const;
    void keepUnconfirmed(const QString& target, UnconfirmedWrite write);
    void forgetUnconfirmed(const QString& target);

private:
    std::shared_ptr<WithholdingTaxTypeRepository> m_repository;
    QHash<QString, UnconfirmedWrite> m_unconfirmed;
};

} // namespace zantiro
