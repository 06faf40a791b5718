/*
 * Reads a JSON array of objects straight from its UTF-8 bytes, without building a document.
 * readObjectMembers drives a Reader, a cursor that only moves forward, checks the syntax of each
 * value and either passes over it or records a view of it in a JsonMember. Nothing is decoded at
 * that stage: string() and value() turn a recorded view into Qt values on demand and rely on the
 * checks already made. The views point into the caller's buffer, which has to outlive them.
 */
#include "core/util/json_members.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVarLengthArray>

#include <charconv>
#include <cstring>

namespace zantiro {

namespace {

// Deeper than any record of a list: such a text is left to QJsonDocument.
constexpr int kMaxDepth = 32;

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Correct only for a character isHex accepted. Setting bit 0x20 folds upper case to lower: 'F'
// (0x46) becomes 'f' (0x66), which gives 15.
int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A cursor over the bytes from m_at up to m_end. The text needs no terminating zero, so reads are
// bounded by m_end. When a method other than take or atEnd returns false, the position may be in
// the middle of a token: give up the text rather than read on.
class Reader {
public:
    explicit Reader(QByteArrayView text)
        : m_at(text.data())
        , m_end(text.data() + text.size())
    {
    }

    bool atEnd()
    {
        skipSpace();
        return m_at == m_end;
    }

    // On false only blanks have been passed, so a caller may try something else at the same place,
    // as the code does when it tests for an early closer before reading a first element.
    bool take(char c)
    {
        skipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    // A string's bytes between its quotes, checked: valid UTF-8, no control character, escapes
    // well formed. `escaped` tells whether it holds any.
    bool string(QByteArrayView& raw, bool& escaped)
    {
        skipSpace();
        if (m_at == m_end || *m_at != '"')
            return false;
        // The start is marked after the opening quote, and the closing one is consumed but left
        // out of the view.
        const char* start = ++m_at;
        escaped = false;
        while (m_at != m_end) {
            // Plain char may be signed: a byte such as 0xC3 would then be negative and be refused
            // as a control character.
            const auto c = static_cast<unsigned char>(*m_at);
            if (c == '"') {
                raw = QByteArrayView(start, m_at - start);
                ++m_at;
                return true;
            }
            if (c == '\\') {
                escaped = true;
                // The whole escape is consumed here, so an escaped quote never reaches the test
                // that ends the string.
                if (!escape())
                    return false;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++m_at;
            } else if (!utf8Sequence()) {
                return false;
            }
        }
        return false;
    }

    // A value checked and passed over.
    bool skip(int depth)
    {
        skipSpace();
        if (m_at == m_end)
            return false;
        switch (*m_at) {
        case '"': {
            QByteArrayView raw;
            bool escaped = false;
            return string(raw, escaped);
        }
        case '{':
        case '[':
            return skipContainer(depth);
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        // Any other first character is tried as a number, which refuses it unless it is a minus
        // sign or a digit. The closer in [1,] fails here.
        default: {
            bool integral = false;
            return number(integral);
        }
        }
    }

    // A value checked and kept as written.
    bool member(JsonMember& out, int depth)
    {
        skipSpace();
        if (m_at == m_end)
            return false;
        const char* start = m_at;
        out.escaped = false;
        switch (*m_at) {
        case '"':
            out.kind = JsonMember::Kind::string;
            // Returns at once, because string() has already set the text without its quotes; the
            // common ending below would take them in.
            return string(out.text, out.escaped);
        case '{':
        case '[':
            out.kind = JsonMember::Kind::container;
            if (!skipContainer(depth))
                return false;
            break;
        case 't':
        case 'f':
            out.kind = JsonMember::Kind::boolean;
            if (!literal(*m_at == 't' ? "true" : "false"))
                return false;
            break;
        case 'n':
            out.kind = JsonMember::Kind::null;
            if (!literal("null"))
                return false;
            break;
        default: {
            out.kind = JsonMember::Kind::number;
            bool integral = false;
            if (!number(integral))
                return false;
            // Out of a double's range: left to QJsonDocument's own rule.
            double d = 0;
            // from_chars ignores the locale and has to stop where number() stopped. 1e999 is well
            // formed but reports a range fault, which fails the read. skip() makes no such test,
            // so the same number in a member that was not asked for passes.
            const auto [at, fault] = std::from_chars(start, m_at, d);
            if (fault != std::errc() || at != m_at)
                return false;
            break;
        }
        }
        out.text = QByteArrayView(start, m_at - start);
        return true;
    }

    // Expects m_at on the opening bracket. It recurses through skip(), one depth more for each
    // level, so the limit also bounds the stack in use.
    bool skipContainer(int depth)
    {
        // readObjectMembers starts at 2, for the outer array and the record, so containers at
        // depths 2 to 31 pass and one at depth 32 is refused.
        if (depth >= kMaxDepth)
            return false;
        const char close = *m_at == '{' ? '}' : ']';
        const bool object = close == '}';
        ++m_at;
        // The empty container is settled first, since the loop below demands at least one element.
        if (take(close))
            return true;
        do {
            if (object) {
                QByteArrayView name;
                bool escaped = false;
                if (!string(name, escaped) || !take(':'))
                    return false;
            }
            if (!skip(depth + 1))
                return false;
        } while (take(','));
        return take(close);
    }

private:
    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    // What follows the word is not looked at: truex passes here and fails at the caller, which
    // finds neither a comma nor a closer.
    bool literal(const char* word)
    {
        const auto length = qsizetype(std::strlen(word));
        if (m_end - m_at < length || std::memcmp(m_at, word, size_t(length)) != 0)
            return false;
        m_at += length;
        return true;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number(bool& integral)
    {
        integral = true;
        if (m_at != m_end && *m_at == '-')
            ++m_at;
        if (m_at == m_end || !isDigit(*m_at))
            return false;
        // A leading zero stands alone: in 012 the number ends after the 0, and the caller refuses
        // the 1 that follows.
        if (*m_at == '0')
            ++m_at;
        else
            while (m_at != m_end && isDigit(*m_at))
                ++m_at;
        if (m_at != m_end && *m_at == '.') {
            integral = false;
            ++m_at;
            if (m_at == m_end || !isDigit(*m_at))
                return false;
            while (m_at != m_end && isDigit(*m_at))
                ++m_at;
        }
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            integral = false;
            ++m_at;
            if (m_at != m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (m_at == m_end || !isDigit(*m_at))
                return false;
            while (m_at != m_end && isDigit(*m_at))
                ++m_at;
        }
        return true;
    }

    // After a backslash: one of JSON's escapes. A lone surrogate is left to QJsonDocument.
    bool escape()
    {
        // Entered with m_at on the backslash; on success m_at is just past the escape, or past
        // both escapes of a surrogate pair.
        ++m_at;
        if (m_at == m_end)
            return false;
        switch (*m_at) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            ++m_at;
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        char16_t unit = 0;
        if (!hexUnit(unit))
            return false;
        if (QChar::isLowSurrogate(unit))
            return false;
        if (!QChar::isHighSurrogate(unit))
            return true;
        // A high surrogate needs its low half at once, as a second escape. unescaped() reads the
        // pair without testing for it again.
        if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
            return false;
        // Only the backslash is passed, since hexUnit expects m_at on the u.
        m_at += 1;
        return hexUnit(unit) && QChar::isLowSurrogate(unit);
    }

    // "uXXXX", m_at on the u.
    bool hexUnit(char16_t& unit)
    {
        if (m_end - m_at < 5)
            return false;
        unit = 0;
        for (int i = 1; i <= 4; ++i) {
            if (!isHex(m_at[i]))
                return false;
            // Each digit shifts the earlier ones by four bits: 00e9 runs through 0, 0, 14 and ends
            // at 14 * 16 + 9 = 233.
            unit = char16_t(unit * 16 + hexValue(m_at[i]));
        }
        m_at += 5;
        return true;
    }

    // One character of two to four bytes: no overlong form, no surrogate, nothing past U+10FFFF.
    bool utf8Sequence()
    {
        const auto lead = static_cast<unsigned char>(*m_at);
        int follow = 0;
        // These bound the second byte only; later ones take the full 0x80 to 0xBF. After 0xE0 a
        // second byte below 0xA0 would make an overlong form, and after 0xED one above 0x9F a
        // surrogate.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // The lead byte counts too: with two bytes to follow, three have to be left.
        if (m_end - m_at <= follow)
            return false;
        for (int i = 1; i <= follow; ++i) {
            const auto c = static_cast<unsigned char>(m_at[i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
                return false;
        }
        m_at += follow + 1;
        return true;
    }

    const char* m_at;
    const char* m_end;
};

// A checked string's text with its escapes read.
QString unescaped(QByteArrayView raw)
{
    // Gathers UTF-8 and converts it once at the end. The bytes of a multi-byte character are all
    // 0x80 or more, so none can be mistaken for a backslash.
    QVarLengthArray<char, 256> utf8;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\\') {
            utf8.append(c);
            continue;
        }
        // Relies on Reader::string having checked the escape: a character follows the backslash,
        // and the hex digits read below are there. Unchecked text could be read past its end.
        const char kind = raw[++i];
        switch (kind) {
        case 'b':
            utf8.append('\b');
            break;
        case 'f':
            utf8.append('\f');
            break;
        case 'n':
            utf8.append('\n');
            break;
        case 'r':
            utf8.append('\r');
            break;
        case 't':
            utf8.append('\t');
            break;
        case 'u': {
            const auto unitAt = [&raw](qsizetype at) {
                char16_t unit = 0;
                for (qsizetype k = at; k < at + 4; ++k)
                    unit = char16_t(unit * 16 + hexValue(raw[k]));
                return unit;
            };
            char32_t point = unitAt(i + 1);
            // Moves i from the u to the last hex digit; the loop's own step then passes that
            // digit.
            i += 4;
            if (QChar::isHighSurrogate(point)) {
                // From that last digit, i + 1 is the second backslash, i + 2 its u and i + 3 the
                // first digit of the low half. The pair D83D, DE00 gives U+1F600.
                point = QChar::surrogateToUcs4(char16_t(point), unitAt(i + 3));
                i += 6;
            }
            const QByteArray bytes = QString::fromUcs4(&point, 1).toUtf8();
            utf8.append(bytes.constData(), bytes.size());
            break;
        }
        default: // " \ /
            utf8.append(kind);
            break;
        }
    }
    return QString::fromUtf8(utf8.constData(), utf8.size());
}

} // namespace

QString JsonMember::string() const
{
    if (kind != Kind::string)
        return {};
    return escaped ? unescaped(text) : QString::fromUtf8(text);
}

QJsonValue JsonMember::value() const
{
    switch (kind) {
    case Kind::absent:
        return QJsonValue(QJsonValue::Undefined);
    case Kind::null:
        return QJsonValue(QJsonValue::Null);
    case Kind::boolean:
        // Reader::literal let through only true and false, so the first letter decides.
        return QJsonValue(text.front() == 't');
    case Kind::string:
        return QJsonValue(string());
    case Kind::number: {
        // A whole number within 64 bits stays one, as QJsonDocument keeps it; any other a double.
        if (!text.contains('.') && !text.contains('e') && !text.contains('E')) {
            // 9223372036854775807 stays whole; 9223372036854775808 does not fit and falls through
            // to the double.
            qint64 whole = 0;
            const auto [at, fault] = std::from_chars(text.begin(), text.end(), whole);
            if (fault == std::errc() && at == text.end())
                return QJsonValue(whole);
        }
        double d = 0;
        std::from_chars(text.begin(), text.end(), d);
        return QJsonValue(d);
    }
    case Kind::container: {
        // The container is parsed only here, so its cost falls on callers that ask for the value,
        // and again at each call.
        const QJsonDocument document = QJsonDocument::fromJson(text.toByteArray());
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    }
    }
    return {};
}

// An object is handed over as soon as its closing brace is read, so on false the caller may
// already hold some and has to discard them before reading the text another way. One array of
// members serves all objects: a callback has to copy what it keeps.
bool readObjectMembers(QByteArrayView utf8, const QList<QLatin1StringView>& names,
    const std::function<void(const JsonMember* members)>& eachObject)
{
    Reader reader(utf8);
    QVarLengthArray<JsonMember, 16> members(names.size());
    if (!reader.take('['))
        return false;
    if (!reader.take(']')) {
        do {
            if (!reader.take('{'))
                return false;
            // Without this reset, a member the object lacks would still show the previous object's
            // value.
            std::fill(members.begin(), members.end(), JsonMember());
            if (!reader.take('}')) {
                do {
                    QByteArrayView name;
                    bool escaped = false;
                    // Names are compared as written, so an escaped spelling of a wanted name would
                    // pass for an unwanted one; the read is refused instead.
                    if (!reader.string(name, escaped) || escaped || !reader.take(':'))
                        return false;
                    qsizetype wanted = -1;
                    for (qsizetype i = 0; i < names.size(); ++i) {
                        // For ASCII names the Latin-1 and UTF-8 bytes agree, so no conversion is
                        // needed. A name listed twice in names fills only its first slot.
                        if (names[i].size() == name.size()
                            && std::memcmp(names[i].data(), name.data(), size_t(name.size())) == 0) {
                            wanted = i;
                            break;
                        }
                    }
                    if (wanted < 0 ? !reader.skip(2) : !reader.member(members[wanted], 2))
                        return false;
                } while (reader.take(','));
                if (!reader.take('}'))
                    return false;
            }
            eachObject(members.constData());
        } while (reader.take(','));
        if (!reader.take(']'))
            return false;
    }
    // Anything but blanks after the closing bracket fails the read, even though all the objects
    // have been given.
    return reader.atEnd();
}

} // namespace zantiro
