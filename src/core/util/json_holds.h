#pragma once

#include <QJsonValue>
#include <QStringList>

namespace zantiro {

// Whether a record read back holds what a write sent: every member the sent object has, the
// stored one has with the same value (numbers within a millionth; a null sent is a member absent
// or null), arrays of the same length element by element. Members only the server keeps (its
// ids, numbers, dates) do not count, nor a null sent for a member the server fills itself
// (`serverFilled`, at any depth: a number it gives, a line's place). Strict on purpose: a doubt
// reads as not held, so a save is retried (the same state again) rather than a change taken for
// saved.
bool jsonHolds(const QJsonValue& stored, const QJsonValue& sent, const QStringList& serverFilled = {});

} // namespace zantiro
