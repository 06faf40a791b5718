#include "features/pos/presentation/entry/code_look.h"

#include <QRegularExpression>

namespace zantiro {

namespace {

constexpr qsizetype kMinCodeLength = 6;

bool matchesWhole(const QString& text, const QRegularExpression& pattern)
{
    return pattern.match(text).hasMatch();
}

} // namespace

bool quickAddLooksLikeBarcode(const QString& text)
{
    static const QRegularExpression code(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9\\-_ ]+")));
    const QString trimmed = text.trimmed();
    return trimmed.size() >= kMinCodeLength && matchesWhole(trimmed, code);
}

bool hasCodeLook(const QString& text)
{
    // Digits, dashes and blanks alone are within these characters too.
    static const QRegularExpression ascii(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9\\-_ ]+")));
    return text.size() >= kMinCodeLength && matchesWhole(text, ascii);
}

} // namespace zantiro
