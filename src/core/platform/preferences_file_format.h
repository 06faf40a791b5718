#pragma once

#include "core/platform/preferences.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace zantiro::preferences_file {

using Values = QHash<QString, PreferenceValue>;

struct Contents {
    Values values;
    // The file was not a JSON object: values holds the entries that could still be read.
    bool damaged = false;
};

// The file keeps each value with its type, as "key": {"type": ..., "value": ...}.
QByteArray serialise(const Values& values);
Contents parse(const QByteArray& bytes);

} // namespace zantiro::preferences_file
