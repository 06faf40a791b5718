#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace zantiro {

// A rule of a compacted style sheet: its selectors as written and its whole text.
struct CssRule {
    QStringView selectors;
    QStringView text;
};

// The rules of a compacted sheet, in their order.
QList<CssRule> cssRules(QStringView sheet);

// The rules of `sheet` that may style a widget of the sign-in screens (the boot's wait, the
// sign-in page and what it shows: its language menu, a message, a tool tip), in their order: a
// rule is left out only when one of the parts of each of its selectors names a class, an object
// name or a property value none of those widgets has. Qt parses the application's sheet whole
// and keeps its tokens, so the first window parses the fifth of the sheet it uses.
QString signInRules(QStringView sheet);

} // namespace zantiro
