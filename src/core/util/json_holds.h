#pragma once

#include <QJsonValue>
#include <QStringList>

namespace zantiro {

// Whether a record read back holds what a write sent: every member the sent object has, the
// stored one has with the same value (numbers within a millionth; a null sent is a member absent
// or null), arrays of the same length element by element. Members only the server keeps (its
// ids, numbers, dates) do not count, nor a null (or empty text) sent for a member the server fills itself
// (`serverFilled`, at any depth: a number it gives, a line's place). Strict on purpose: a doubt
// reads as not held, so a save is retried (the same state again) rather than a change taken for
// saved.
bool jsonHolds(const QJsonValue& stored, const QJsonValue& sent, const QStringList& serverFilled = {});
// Both written the same way (one model's toJson): the stored record holds what was sent and
// nothing more, so that a member the user cleared, which the writer leaves out, is not taken for
// saved while the server still holds it. A member of `serverFilled` the sent record lacks (or
// sends as null or empty text) is left out of both.
bool jsonSame(const QJsonValue& stored, const QJsonValue& sent, const QStringList& serverFilled = {});

} // namespace zantiro
