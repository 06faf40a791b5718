#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace zantiro {

// A text with its directional embeddings, overrides and isolates (U+202A..U+202E, U+2066..U+2069)
// taken out: one such character left open at the end of a field would reverse what is written
// after it ("Mehdi" + U+202E and "Hammami" read "Mehdi imammaH").
QString withoutBidiControls(const QString& text);

// One field of the server's as it is shown, alone or within a sentence: without its directional
// controls, trimmed. Every name or text taken from the server and shown goes through it or
// joinedFields().
QString shownField(const QString& field);

// Fields written one after the other, each without its directional controls, the empty ones
// left out.
QString joinedFields(const QStringList& fields, QChar separator = QLatin1Char(' '));

} // namespace zantiro
