/*
 * Reads fault descriptions, writes them back as text or JSON, and picks the fault that applies to
 * a request. Both readers, Fault::parse and Fault::fromJson, go through readKind and then
 * checkTarget, so text and JSON obey the same limits. FaultSwitch::take walks the stored list in
 * order, asks Fault::matches about each entry and uses up the first hit. What a fault then does to
 * the request is left to the caller of take.
 */
#include "standin/faults.h"

#include <QRegularExpression>

namespace zantiro::standin {

namespace {

// The size test asks for at least one character between the braces: "{id}" stands for a segment,
// while "{}" is compared literally.
bool isOneSegment(const QString& segment)
{
    return segment == QLatin1String("*")
        || (segment.size() > 2 && segment.startsWith(QLatin1Char('{')) && segment.endsWith(QLatin1Char('}')));
}

// Returns false in every case, so a bool reader can report and leave in one statement; the message
// is dropped when the caller passed no error string.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// "reset", "drop", "malformed", "hold=30", "wait=30", "status=409".
bool readKind(const QString& word, Fault& fault, QString* error)
{
    // Splits at the first "=": "hold=30" gives "hold" and "30", and "reset" gives an empty value.
    // Only the name is lowercased, so "HOLD=30" is read but "pages=Endless" is not.
    const QString name = word.section(QLatin1Char('='), 0, 0).trimmed().toLower();
    const QString value = word.section(QLatin1Char('='), 1).trimmed();
    bool ok = true;
    if (name == QLatin1String("reset")) {
        fault.kind = FaultKind::reset;
    } else if (name == QLatin1String("drop")) {
        fault.kind = FaultKind::drop;
    } else if (name == QLatin1String("malformed")) {
        fault.kind = FaultKind::malformed;
    } else if (name == QLatin1String("pages") && value == QLatin1String("endless")) {
        fault.kind = FaultKind::endlessPages;
    } else if (name == QLatin1String("pages") && value == QLatin1String("repeat")) {
        fault.kind = FaultKind::repeatedPage;
    } else if (name == QLatin1String("names") && value == QLatin1String("override")) {
        fault.kind = FaultKind::overriddenNames;
    } else if (name == QLatin1String("hold")) {
        fault.kind = FaultKind::hold;
        // toInt also clears ok on an empty value, so a bare "hold" is refused instead of becoming
        // a hold of 0 seconds.
        fault.seconds = value.toInt(&ok);
        if (!ok || fault.seconds < 0 || fault.seconds > 3600)
            return fail(error, QStringLiteral("hold=N: N seconds, 0 to 3600"));
    } else if (name == QLatin1String("wait")) {
        fault.kind = FaultKind::wait;
        fault.seconds = value.toInt(&ok);
        if (!ok || fault.seconds < 0 || fault.seconds > 3600)
            return fail(error, QStringLiteral("wait=N: N seconds, 0 to 3600"));
    } else if (name == QLatin1String("status")) {
        fault.kind = FaultKind::status;
        fault.status = value.toInt(&ok);
        if (!ok || fault.status < 100 || fault.status > 599)
            return fail(error, QStringLiteral("status=N: an HTTP status, 100 to 599"));
    } else {
        // Also reached by "pages" or "names" with another value, since those branches test name
        // and value together.
        return fail(error, QStringLiteral("unknown fault \"%1\"").arg(word));
    }
    return true;
}

bool checkTarget(Fault& fault, QString* error)
{
    // matches() compares methods exactly, so the method is brought to upper case here: " post"
    // becomes "POST".
    fault.method = fault.method.trimmed().toUpper();
    if (fault.method.isEmpty())
        fault.method = QByteArrayLiteral("*");
    // The leading slash makes the first piece of the split path empty, which keeps its segments in
    // step with those of the request path in matches().
    if (!fault.path.startsWith(QLatin1Char('/')))
        return fail(error, QStringLiteral("the path starts with \"/\" (after the base path)"));
    // take() counts down only positive values, so a negative one would never run out, just like 0.
    if (fault.times < 0)
        return fail(error, QStringLiteral("times: 0 (every request) or more"));
    return true;
}

// The inverse of readKind: a new kind needs its word in both. The switch has no default, so a kind
// without a case would be written as "malformed" by the last return.
QString kindWord(const Fault& fault)
{
    switch (fault.kind) {
    case FaultKind::reset:
        return QStringLiteral("reset");
    case FaultKind::drop:
        return QStringLiteral("drop");
    case FaultKind::hold:
        return QStringLiteral("hold=%1").arg(fault.seconds);
    case FaultKind::wait:
        return QStringLiteral("wait=%1").arg(fault.seconds);
    case FaultKind::status:
        return QStringLiteral("status=%1").arg(fault.status);
    case FaultKind::endlessPages:
        return QStringLiteral("pages=endless");
    case FaultKind::repeatedPage:
        return QStringLiteral("pages=repeat");
    case FaultKind::overriddenNames:
        return QStringLiteral("names=override");
    case FaultKind::malformed:
        break;
    }
    return QStringLiteral("malformed");
}

} // namespace

std::optional<Fault> Fault::parse(const QString& text, QString* error)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Blanks separate the words, so a path holding one can be given only through fromJson.
    const QStringList words = text.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.size() < 3 || words.size() > 4) {
        fail(error, QStringLiteral("expected: METHOD PATH FAULT [TIMES]"));
        return std::nullopt;
    }
    Fault fault;
    fault.method = words[0].toLatin1();
    fault.path = words[1];
    if (!readKind(words[2], fault, error))
        return std::nullopt;
    if (words.size() == 4) {
        bool ok = false;
        // Without a fourth word the default of 1 from the struct stays. The sign is left for
        // checkTarget to judge.
        fault.times = words[3].toInt(&ok);
        if (!ok) {
            fail(error, QStringLiteral("TIMES: a number (0: every request)"));
            return std::nullopt;
        }
    }
    if (!checkTarget(fault, error))
        return std::nullopt;
    return fault;
}

// A missing method means "*", and a missing or non-integer "times" means 1. A missing path or
// fault becomes an empty string, which checkTarget or readKind then refuses.
std::optional<Fault> Fault::fromJson(const QJsonObject& json, QString* error)
{
    Fault fault;
    fault.method = json.value(QStringLiteral("method")).toString(QStringLiteral("*")).toLatin1();
    fault.path = json.value(QStringLiteral("path")).toString();
    fault.times = json.value(QStringLiteral("times")).toInt(1);
    if (!readKind(json.value(QStringLiteral("fault")).toString(), fault, error) || !checkTarget(fault, error))
        return std::nullopt;
    return fault;
}

// Uses the keys and words fromJson reads, so the object can be handed back to it.
QJsonObject Fault::toJson() const
{
    return QJsonObject {
        { QStringLiteral("method"), QString::fromLatin1(method) },
        { QStringLiteral("path"), path },
        { QStringLiteral("fault"), kindWord(*this) },
        { QStringLiteral("times"), times },
    };
}

QString Fault::describe() const
{
    return QStringLiteral("%1 %2 %3 %4").arg(QString::fromLatin1(method), path, kindWord(*this)).arg(times);
}

bool Fault::matches(const QByteArray& requestMethod, const QString& requestPath) const
{
    if (method != "*" && method != requestMethod)
        return false;
    const QStringList wanted = path.split(QLatin1Char('/'));
    const QStringList asked = requestPath.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        // A "**" anywhere but last gets no special meaning and falls through to the literal
        // comparison below.
        if (wanted[i] == QLatin1String("**") && i == wanted.size() - 1)
            return asked.size() > i;
        if (i >= asked.size())
            return false;
        if (!isOneSegment(wanted[i]) && wanted[i] != asked[i])
            return false;
    }
    // The loop proves only that the pattern fits the start of the request path; equal sizes rule
    // out longer requests.
    return wanted.size() == asked.size();
}

QString Fault::statusDetail(int status)
{
    return QStringLiteral("Erreur %1 simulée par le serveur de démonstration.").arg(status);
}

// The earliest matching fault wins, so a later one for the same requests waits until the earlier
// is used up. With times at 2, the first call leaves 1, and the second reaches 0 and removes the
// entry.
std::optional<Fault> FaultSwitch::take(const QByteArray& method, const QString& path)
{
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        Fault& fault = m_faults[i];
        if (!fault.matches(method, path))
            continue;
        // Copied before the countdown because removeAt ends the life of the element that the
        // reference names. The copy therefore carries the count as it was before this use.
        const Fault used = fault;
        if (fault.times > 0 && --fault.times == 0)
            m_faults.removeAt(i);
        return used;
    }
    return std::nullopt;
}

// Written by hand, not built from readKind, so a change to the accepted words has to be repeated
// here.
QString FaultSwitch::usage()
{
    return QStringLiteral(
        "A fault is \"METHOD PATH FAULT [TIMES]\": METHOD or * for any; PATH after the base path, where * "
        "stands for one segment and a last ** for the rest; FAULT one of reset (the request is carried out, "
        "then the connection is closed without an answer), drop (closed at once, nothing carried out), "
        "hold=N (carried out, answered N seconds later), wait=N (the connection closed at once, the request "
        "carried out N seconds later; another one under its Idempotency-Key meanwhile is answered 409 "
        "IDEMPOTENCY_KEY_IN_PROGRESS), status=N (not carried out, answered with status "
        "N), malformed (carried out, answered with its body cut short), pages=endless (a list answers its "
        "first page for any page asked, with other ids, and announces a million pages), pages=repeat (the "
        "same, with the same ids), names=override (carried out, every name of its answer ended with a "
        "right-to-left override, U+202E); TIMES the number of requests it "
        "applies to (default 1, 0 for every one).");
}

} // namespace zantiro::standin
