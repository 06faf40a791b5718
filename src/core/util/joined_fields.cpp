/*
 * Cleans texts for display and joins those that still have something to show.
 */
#include "core/util/joined_fields.h"

namespace zantiro {

namespace {

bool isBidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString withoutBidiControls(const QString& text)
{
    QString kept = text;
    kept.removeIf(isBidiControl);
    return kept;
}

QString shownField(const QString& field) { return withoutBidiControls(field).trimmed(); }

QString joinedFields(const QStringList& fields, QChar separator)
{
    QStringList kept;
    for (const QString& field : fields) {
        // Cleaned before the test, so a field made only of controls or spaces leaves no doubled
        // separator: "A", U+202E, "B" gives "A B".
        const QString clean = shownField(field);
        if (!clean.isEmpty())
            kept << clean;
    }
    return kept.join(separator);
}

} // namespace zantiro
