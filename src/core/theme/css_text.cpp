#include "core/theme/css_text.h"

namespace zantiro {

namespace {

bool endsSpaceless(QChar c) { return c == u'{' || c == u'}' || c == u';' || c == u',' || c == u':'; }

bool startsSpaceless(QChar c) { return c == u'{' || c == u'}' || c == u';' || c == u','; }

// Whether a text copied as it stands may start with `c`: a quote, a comment's slash, url(.
bool mayStartVerbatim(QChar c) { return c == u'"' || c == u'\'' || c == u'/' || c == u'u' || c == u'U'; }

// The end of what starts at `from` and is copied as it stands (a quoted text, a comment, an
// url(...) argument), or `from` when nothing such starts there.
qsizetype verbatimEnd(QStringView sheet, qsizetype from)
{
    const QChar c = sheet[from];
    if (c == u'"' || c == u'\'') {
        qsizetype i = from + 1;
        while (i < sheet.size() && sheet[i] != c)
            i += sheet[i] == u'\\' ? 2 : 1;
        return qMin(i + 1, sheet.size());
    }
    if (c == u'/' && from + 1 < sheet.size() && sheet[from + 1] == u'*') {
        const qsizetype close = sheet.indexOf(u"*/", from + 2);
        return close < 0 ? sheet.size() : close + 2;
    }
    if ((c == u'u' || c == u'U') && sheet.sliced(from).startsWith(u"url(", Qt::CaseInsensitive)) {
        const qsizetype close = sheet.indexOf(u')', from);
        return close < 0 ? sheet.size() : close + 1;
    }
    return from;
}

} // namespace

QString compactCss(QStringView sheet)
{
    QString out;
    out.reserve(sheet.size());
    qsizetype i = 0;
    while (i < sheet.size()) {
        if (sheet[i].isSpace()) {
            while (i < sheet.size() && sheet[i].isSpace())
                ++i;
            const bool spaceless = out.isEmpty() || i == sheet.size() || endsSpaceless(out.back())
                || startsSpaceless(sheet[i]);
            if (!spaceless)
                out += u' ';
            continue;
        }
        const qsizetype end = verbatimEnd(sheet, i);
        if (end > i) {
            out += sheet.sliced(i, end - i);
            i = end;
            continue;
        }
        // The run up to the next space or possible verbatim start goes in at once: the whole
        // sheet is compacted at every start (character by character it cost five times as much).
        qsizetype next = i + 1;
        while (next < sheet.size() && !sheet[next].isSpace() && !mayStartVerbatim(sheet[next]))
            ++next;
        out += sheet.sliced(i, next - i);
        i = next;
    }
    return out;
}

} // namespace zantiro
