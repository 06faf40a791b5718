/*
 * Turns a map of typed preferences into JSON text and back. Each value is wrapped in an object
 * naming its type, because JSON alone would not tell an integer from a double. parse() reads the
 * whole document first and turns to salvage() only when that fails, picking out single entries by
 * pattern; both ways end in decodeInto(), so the same type checks apply.
 */
#include "core/platform/preferences_file_format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

namespace zantiro::preferences_file {

namespace {

QJsonObject encode(const PreferenceValue& value)
{
    QJsonObject out;
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                out.insert(QStringLiteral("type"), QStringLiteral("bool"));
                out.insert(QStringLiteral("value"), v);
            } else if constexpr (std::is_same_v<T, qint64>) {
                // As text: a JSON number cannot hold every 64-bit integer exactly.
                out.insert(QStringLiteral("type"), QStringLiteral("int"));
                // The qint64 42 becomes {"type": "int", "value": "42"}; decode() therefore expects
                // a string for this type.
                out.insert(QStringLiteral("value"), QString::number(v));
            } else if constexpr (std::is_same_v<T, double>) {
                out.insert(QStringLiteral("type"), QStringLiteral("double"));
                out.insert(QStringLiteral("value"), v);
            } else if constexpr (std::is_same_v<T, QString>) {
                out.insert(QStringLiteral("type"), QStringLiteral("string"));
                out.insert(QStringLiteral("value"), v);
            } else {
                out.insert(QStringLiteral("type"), QStringLiteral("stringList"));
                out.insert(QStringLiteral("value"), QJsonArray::fromStringList(v));
            }
        },
        value);
    return out;
}

// The type name and the JSON kind must both match. Anything that is not an object converts to an
// empty one, matches no type and gives nothing, as does an "int" whose text is not a whole number
// in range, such as "12x".
std::optional<PreferenceValue> decode(const QJsonValue& json)
{
    const QJsonObject o = json.toObject();
    const QString type = o.value(QStringLiteral("type")).toString();
    const QJsonValue v = o.value(QStringLiteral("value"));
    if (type == QStringLiteral("bool") && v.isBool())
        return PreferenceValue(v.toBool());
    if (type == QStringLiteral("int") && v.isString()) {
        bool ok = false;
        const qint64 i = v.toString().toLongLong(&ok);
        if (ok)
            return PreferenceValue(i);
    }
    if (type == QStringLiteral("double") && v.isDouble())
        return PreferenceValue(v.toDouble());
    if (type == QStringLiteral("string") && v.isString())
        return PreferenceValue(v.toString());
    if (type == QStringLiteral("stringList") && v.isArray()) {
        QStringList list;
        for (const QJsonValue& item : v.toArray())
            list << item.toString();
        return PreferenceValue(list);
    }
    return std::nullopt;
}

// Entries that do not decode are skipped. A key already in values is overwritten, so when
// salvage() finds one twice, the last whole entry wins.
void decodeInto(Values& values, const QJsonObject& root)
{
    for (auto it = root.constBegin(); it != root.constEnd(); ++it) {
        if (std::optional<PreferenceValue> v = decode(it.value()))
            values.insert(it.key(), *v);
    }
}

// The entries of a damaged file that are still whole, in the shape serialise() writes them: a file
// cut short or partly overwritten keeps the till's identity and most settings.
Values salvage(const QByteArray& bytes)
{
    // Compiled once, on first use. The possessive quantifiers (++ and *+) keep the match from
    // backtracking inside long or unterminated strings. The pattern needs "type" before "value",
    // which holds for written files because QJsonObject sorts its keys.
    static const QRegularExpression entry([] {
        const QString text = QStringLiteral(R"("(?:[^"\\]++|\\.)*+")");
        const QString value
            = QStringLiteral(R"((?:%1|\[\s*(?:%1(?:\s*,\s*%1)*)?\s*\]|true|false|-?[0-9][0-9.eE+-]*))")
                  .arg(text);
        return QStringLiteral(R"(%1\s*:\s*\{\s*"type"\s*:\s*"\w+"\s*,\s*"value"\s*:\s*%2\s*\})")
            .arg(text, value);
    }());
    Values values;
    QRegularExpressionMatchIterator it = entry.globalMatch(QString::fromUtf8(bytes));
    while (it.hasNext()) {
        // The match is only a "key": {...} pair, so braces make it a document of its own. The JSON
        // parser then resolves the escapes and rejects what the loose number pattern lets through,
        // such as 1-2.
        const QString one = QLatin1Char('{') + it.next().captured(0) + QLatin1Char('}');
        const QJsonDocument doc = QJsonDocument::fromJson(one.toUtf8());
        if (doc.isObject())
            decodeInto(values, doc.object());
    }
    return values;
}

} // namespace

QByteArray serialise(const Values& values)
{
    QJsonObject root;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        root.insert(it.key(), encode(it.value()));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Contents parse(const QByteArray& bytes)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // An empty file or a top-level array counts as damaged too. Cut short at {"a": {"type": "int",
    // "value": "5"}, "b": {"ty, the text still gives a = 5, while b is lost.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return Contents { .values = salvage(bytes), .damaged = true };
    Contents contents;
    decodeInto(contents.values, doc.object());
    return contents;
}

} // namespace zantiro::preferences_file
