/*
 * Decides whether trimmed entry text could be a code; the pattern is anchored, so one dot or
 * lower-case letter fails it.
 */
#include "features/pos/presentation/entry/code_look.h"

#include <QRegularExpression>

namespace zantiro {

bool quickAddLooksLikeBarcode(const QString& text)
{
    static const QRegularExpression code(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9\\-_ ]+")));
    const QString trimmed = text.trimmed();
    return trimmed.size() >= 6 && code.match(trimmed).hasMatch();
}

} // namespace zantiro
