/*
 * Cuts a compacted style sheet down to the rules that may touch the sign-in screens. The sheet is
 * split into rules, each rule's selectors at commas, each selector into compounds at blanks and
 * '>', and each compound is compared with fixed sets of classes, object names and properties. One
 * unknown part rules out a selector, and one remaining selector keeps the whole rule. Syntax the
 * reading does not know counts as a match, so doubt adds a rule rather than losing one.
 */
#include "core/theme/sign_in_rules.h"

#include <QSet>
#include <QVarLengthArray>

namespace zantiro {

namespace {

// What the sign-in screens are made of, as selectors name it.
const QSet<QString>& signInClasses()
{
    // Base classes such as QAbstractButton belong here as well, since a type selector also matches
    // subclasses.
    static const QSet<QString> classes {
        QStringLiteral("QWidget"),
        QStringLiteral("QFrame"),
        QStringLiteral("QLabel"),
        QStringLiteral("QLineEdit"),
        QStringLiteral("QAbstractButton"),
        QStringLiteral("QPushButton"),
        QStringLiteral("QToolButton"),
        QStringLiteral("QCheckBox"),
        QStringLiteral("QAbstractScrollArea"),
        QStringLiteral("QScrollArea"),
        QStringLiteral("QAbstractSlider"),
        QStringLiteral("QScrollBar"),
        QStringLiteral("QMenu"),
        QStringLiteral("QMainWindow"),
        QStringLiteral("QStackedWidget"),
        QStringLiteral("QToolTip"),
    };
    return classes;
}

const QSet<QString>& signInObjectNames()
{
    // A widget added to these screens needs its object name here, or the rules that select it by
    // name are left out. The qt_scrollarea names are those Qt gives the inner widgets of a scroll
    // area.
    static const QSet<QString> names {
        QStringLiteral("rootNavigator"),
        QStringLiteral("splashRouter"),
        QStringLiteral("loadingAnimation"),
        QStringLiteral("loadingProgress"),
        QStringLiteral("loadingText"),
        QStringLiteral("authPage"),
        QStringLiteral("authVisualPane"),
        QStringLiteral("visualTitle"),
        QStringLiteral("authCardScroll"),
        QStringLiteral("authCard"),
        QStringLiteral("brandTitle"),
        QStringLiteral("welcomeHeading"),
        QStringLiteral("welcomeLine"),
        QStringLiteral("loginForm"),
        QStringLiteral("companyCodeField"),
        QStringLiteral("usernameField"),
        QStringLiteral("passwordField"),
        QStringLiteral("customTextField"),
        QStringLiteral("textFieldLabel"),
        QStringLiteral("textFieldFrame"),
        QStringLiteral("textFieldInput"),
        QStringLiteral("staySignedInBox"),
        QStringLiteral("signInButton"),
        QStringLiteral("signInProgress"),
        QStringLiteral("circularProgress"),
        QStringLiteral("languageSelector"),
        QStringLiteral("languageMenu"),
        QStringLiteral("phaseTestBanner"),
        QStringLiteral("phaseTestText"),
        QStringLiteral("snackbarHost"),
        QStringLiteral("snackbar"),
        QStringLiteral("snackbarMessage"),
        QStringLiteral("snackbarAction"),
        QStringLiteral("snackbarKey"),
        QStringLiteral("qt_scrollarea_viewport"),
        QStringLiteral("qt_scrollarea_hcontainer"),
        QStringLiteral("qt_scrollarea_vcontainer"),
    };
    return names;
}

// Properties as name=value; a name alone takes any value (a state Qt or the screens change).
const QSet<QString>& signInProperties()
{
    static const QSet<QString> properties {
        QStringLiteral("themeRole=card"),
        QStringLiteral("themeRole=fieldLabel"),
        QStringLiteral("themeRole=bare"),
        QStringLiteral("themeRole=dropDown"),
        QStringLiteral("variant=signIn"),
        QStringLiteral("flat"),
        QStringLiteral("checkable"),
        QStringLiteral("layoutDirection"),
        QStringLiteral("mirrored"),
    };
    return properties;
}

// Looked up without copying the text: the whole sheet's selectors are read at every start.
bool holds(const QSet<QString>& set, QStringView text)
{
    // The QString made here borrows the view's characters, so it must not outlive this call;
    // contains() only hashes and compares it.
    return set.contains(QString::fromRawData(text.data(), text.size()));
}

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'-'; }

qsizetype nameEnd(QStringView text, qsizetype from)
{
    while (from < text.size() && isNameChar(text[from]))
        ++from;
    return from;
}

// One compound of a selector (no blank, no '>'): its class, object names and properties may all
// be among the sign-in screens'. Pseudo-states and sub-controls leave the widget as it is.
bool mayMatchSignIn(QStringView compound)
{
    // A leading '.' (this exact class, no subclass) is skipped, so the name after it is checked
    // like any other.
    qsizetype i = compound.startsWith(u'.') ? 1 : 0;
    const qsizetype typeEnd = nameEnd(compound, i);
    // With no class name, as in #authCard or *, there is nothing to check here and the loop below
    // decides.
    if (typeEnd > i && !holds(signInClasses(), compound.sliced(i, typeEnd - i)))
        return false;
    i = typeEnd;
    while (i < compound.size()) {
        const QChar c = compound[i];
        if (c == u'#') {
            const qsizetype end = nameEnd(compound, i + 1);
            if (!holds(signInObjectNames(), compound.sliced(i + 1, end - i - 1)))
                return false;
            i = end;
        } else if (c == u'[') {
            const qsizetype close = compound.indexOf(u']', i);
            // An unclosed bracket cannot be judged, so the compound counts as a match.
            if (close < 0)
                return true;
            const QStringView inside = compound.sliced(i + 1, close - i - 1);
            const qsizetype equals = inside.indexOf(u'=');
            const QStringView key = equals < 0 ? inside : inside.first(equals);
            // key=value, the value's quotes left out.
            QVarLengthArray<QChar, 96> pair(key.begin(), key.end());
            // The pair is built in the form the set uses: [themeRole="card"] becomes
            // themeRole=card. The buffer holds 96 characters before it needs the heap.
            pair.append(u'=');
            for (const QChar c : equals < 0 ? QStringView() : inside.sliced(equals + 1)) {
                if (c != u'"')
                    pair.append(c);
            }
            // Either form is enough: [flat="true"] passes by its key alone, while
            // [variant="tonal"] fails, as neither variant nor variant=tonal is in the set.
            if (!holds(signInProperties(), key)
                && !holds(signInProperties(), QStringView(pair.constData(), pair.size())))
                return false;
            i = close + 1;
        } else {
            // ':' or '::' and a name, '*', or what this reading does not know: kept.
            ++i;
        }
    }
    return true;
}

bool selectorMayMatchSignIn(QStringView selector)
{
    qsizetype start = 0;
    // The index runs one past the last character so that the end closes the last compound.
    // "QFrame#authCard > QLabel" gives QFrame#authCard and QLabel; the empty stretches around '>'
    // are skipped by i > start. Every compound must pass, ancestors included: "QDialog QLabel" is
    // refused at QDialog.
    for (qsizetype i = 0; i <= selector.size(); ++i) {
        if (i < selector.size() && selector[i] != u' ' && selector[i] != u'>')
            continue;
        if (i > start && !mayMatchSignIn(selector.sliced(start, i - start)))
            return false;
        start = i + 1;
    }
    return true;
}

} // namespace

QList<CssRule> cssRules(QStringView sheet)
{
    // The rules hold views into the sheet, so its text must outlive them.
    QList<CssRule> rules;
    qsizetype start = 0;
    while (start < sheet.size()) {
        const qsizetype open = sheet.indexOf(u'{', start);
        const qsizetype close = open < 0 ? -1 : sheet.indexOf(u'}', open);
        // A rule without its closing brace ends the reading and is dropped:
        // "QLabel{margin:0}QMenu{" yields the QLabel rule alone.
        if (close < 0)
            break;
        rules.append({ sheet.sliced(start, open - start).trimmed(), sheet.sliced(start, close + 1 - start) });
        // Each rule starts right after the previous '}', so blocks must not be nested.
        start = close + 1;
    }
    return rules;
}

QString signInRules(QStringView sheet)
{
    QString kept;
    for (const CssRule& rule : cssRules(sheet)) {
        for (QStringView selector : rule.selectors.tokenize(u',')) {
            if (selectorMayMatchSignIn(selector.trimmed())) {
                // The rule is copied whole, with the selectors that did not match, and the break
                // keeps a second match from adding it twice. Keeping the sheet's order matters, as
                // a later rule wins over an earlier one of equal specificity.
                kept += rule.text;
                break;
            }
        }
    }
    return kept;
}

} // namespace zantiro
