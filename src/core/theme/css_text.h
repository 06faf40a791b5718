#pragma once

#include <QString>
#include <QStringView>

namespace zantiro {

// The style sheet as its parser needs it: the whitespace that separates nothing (beside a brace,
// a semicolon, a comma, after a colon) left out and each other run made one space, quoted texts,
// url(...) arguments and comments kept as they stand. Qt keeps every token of the application's
// sheet for the life of the program, a run of spaces being one as much as a word.
QString compactCss(QStringView sheet);

} // namespace zantiro
