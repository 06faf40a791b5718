#include "core/platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace zantiro {

namespace {

template <typename T>
std::optional<T> typed(const std::optional<PreferenceValue>& v)
{
    if (v && std::holds_alternative<T>(*v))
        return std::get<T>(*v);
    return std::nullopt;
}

// The file keeps each value with its type, as {"type": ..., "value": ...}.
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

} // namespace

std::optional<bool> Preferences::getBool(const QString& key) const { return typed<bool>(value(key)); }
std::optional<qint64> Preferences::getInt(const QString& key) const { return typed<qint64>(value(key)); }
std::optional<double> Preferences::getDouble(const QString& key) const { return typed<double>(value(key)); }
std::optional<QString> Preferences::getString(const QString& key) const { return typed<QString>(value(key)); }
std::optional<QStringList> Preferences::getStringList(const QString& key) const
{
    return typed<QStringList>(value(key));
}

std::optional<PreferenceValue> InMemoryPreferences::value(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void InMemoryPreferences::checkWritable() const
{
    if (m_failWrites)
        throw PreferencesError("preferences store unavailable");
}

void InMemoryPreferences::setValue(const QString& key, const PreferenceValue& value)
{
    checkWritable();
    m_values.insert(key, value);
}

void InMemoryPreferences::remove(const QString& key)
{
    checkWritable();
    m_values.remove(key);
}

QStringList InMemoryPreferences::keys() const { return m_values.keys(); }

JsonFilePreferences::JsonFilePreferences(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString JsonFilePreferences::defaultFilePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(QStringLiteral("preferences.json"));
}

QHash<QString, PreferenceValue> JsonFilePreferences::load(bool* damaged) const
{
    if (damaged)
        *damaged = false;
    QHash<QString, PreferenceValue> values;
    QFile file(m_filePath);
    if (!file.exists())
        return values;
    if (!file.open(QIODevice::ReadOnly))
        throw PreferencesError("cannot read preferences file");
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // A damaged file is read as empty rather than locking the user out of the app.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        if (damaged)
            *damaged = true;
        return values;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.constBegin(); it != root.constEnd(); ++it) {
        if (std::optional<PreferenceValue> v = decode(it.value()))
            values.insert(it.key(), *v);
    }
    return values;
}

void JsonFilePreferences::save(const QHash<QString, PreferenceValue>& values, bool damaged) const
{
    // Keep a damaged file aside instead of overwriting what may still be recovered by hand.
    if (damaged) {
        const QString aside = m_filePath + QStringLiteral(".damaged");
        QFile::remove(aside);
        QFile::rename(m_filePath, aside);
    }
    QJsonObject root;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        root.insert(it.key(), encode(it.value()));
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw PreferencesError("cannot write preferences file");
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!file.commit())
        throw PreferencesError("cannot write preferences file");
}

std::optional<PreferenceValue> JsonFilePreferences::value(const QString& key) const
{
    const QHash<QString, PreferenceValue> values = load();
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        return std::nullopt;
    return *it;
}

void JsonFilePreferences::setValue(const QString& key, const PreferenceValue& value)
{
    bool damaged = false;
    QHash<QString, PreferenceValue> values = load(&damaged);
    values.insert(key, value);
    save(values, damaged);
}

void JsonFilePreferences::remove(const QString& key)
{
    bool damaged = false;
    QHash<QString, PreferenceValue> values = load(&damaged);
    if (values.remove(key) > 0)
        save(values, damaged);
}

QStringList JsonFilePreferences::keys() const { return load().keys(); }

} // namespace zantiro
