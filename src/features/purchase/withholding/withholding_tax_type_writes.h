#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/network/write_once.h"
#include "features/purchase/withholding/domain/withholding_tax_type.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

namespace zantiro {

class WithholdingTaxTypeController;

// The administration page's writes of withholding tax types, each once whatever the network
// loses. Each write has its target (a creation, one type's change, one type's removal) and its
// intent, kept in the user's unconfirmed writes with the type it first sent while its outcome is
// unknown.
namespace withholding_writes {

// A creation's target (id 0), or one type's change.
QString saveTarget(qint64 id);
QString removeTarget(qint64 id);

// Creates (id 0) or changes the type. After a lost answer the types read back say whether the
// server holds it as sent. A press with another type than the one still unconfirmed settles that
// one first, under its key; found stored, what was typed since goes as that type's change, under
// a key of its own, and the result is that change's.
QCoro::Task<WriteResult<WithholdingTaxType>> save(UnconfirmedWrites writes,
    QPointer<WithholdingTaxTypeController> controller, qint64 id, WithholdingTaxType type);
// Removes the type; after a lost answer, a list without it says it is gone.
QCoro::Task<WriteResult<void>> remove(
    UnconfirmedWrites writes, QPointer<WithholdingTaxTypeController> controller, qint64 id);

// The stored type holds what was sent and nothing more, both as the type travels; the id counts
// for a change, not for a creation, whose id is the server's.
bool sameAsSent(const WithholdingTaxType& stored, const WithholdingTaxType& sent);

} // namespace withholding_writes

} // namespace zantiro
