#pragma once

#include "core/network/failure_words.h"
#include "core/network/write_once.h"

#include <QString>

namespace zantiro {

// writeFailureWords with `refused` ("Échec de l'annulation : ") before a refusal only: an outcome
// only unknown is no failure, and never said as one.
inline QString refusedOrUnconfirmedWords(
    const WriteEnd& end, const QString& unconfirmed, const QString& refused)
{
    const bool failed = end.status != WriteStatus::unknown && !end.earlierIsSaved();
    return (failed ? refused : QString()) + writeFailureWords(end, unconfirmed);
}

} // namespace zantiro
