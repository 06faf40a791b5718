/*
 * Defines the user-scoped provider, whose holder starts with no targets.
 */
#include "common/writes/unconfirmed_writes.h"

namespace zantiro {

const Provider<UnconfirmedWrites> unconfirmedWritesProvider(
    userScoped, [](Ref&) { return UnconfirmedWrites(); });

} // namespace zantiro
