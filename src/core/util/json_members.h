#pragma once

#include <QByteArrayView>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <functional>

namespace zantiro {

// A member of an object as its JSON text writes it, checked, not yet built.
struct JsonMember {
    enum class Kind : quint8 { absent, null, boolean, number, string, container };
    Kind kind = Kind::absent;
    // The value's text; a string's between its quotes, escapes as written.
    QByteArrayView text;
    bool escaped = false;

    // As QJsonDocument reads it: undefined when absent.
    QJsonValue value() const;
    // A string's text, its escapes read; empty for another kind.
    QString string() const;
};

// Reads a JSON array of objects from its UTF-8 text and gives, of each object, only the members
// named, as written (the last of a member named twice). Every other value is checked and passed
// over without being built, so a long list of records of which a view shows a few members costs
// little more than reading its text once. `eachObject` gets the members in the order of `names`,
// their texts valid during the call. False when the text is not such an array, or holds what this
// reader leaves to QJsonDocument (a name written with escapes, a nesting deeper than a record's, a
// number out of a double's range); the objects before the fault have been given.
bool readObjectMembers(QByteArrayView utf8, const QList<QLatin1StringView>& names,
    const std::function<void(const JsonMember* members)>& eachObject);

} // namespace zantiro
