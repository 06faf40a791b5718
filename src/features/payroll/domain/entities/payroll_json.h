#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro::payroll {

// The reading rules of the payroll records over one JSON object. Strict readers throw
// JsonTypeError for a member of the wrong type; nothing is read partially.
class JsonReader {
public:
    explicit JsonReader(const QJsonObject& json)
        : m_json(json)
    {
    }

    // Any value's text form; null or absent gives the default.
    QString text(const char* key, const QString& fallback = {}) const;
    std::optional<QString> optText(const char* key) const;
    std::optional<qint64> optInt(const char* key) const;
    // A number cut toward zero; missing, null or another type fails.
    qint64 reqNumber(const char* key) const;
    std::optional<qint64> optNumber(const char* key) const;
    bool flag(const char* key, bool fallback) const;
    double decimal(const char* key) const;
    std::optional<double> optDecimal(const char* key) const;
    // An ISO-8601 date or date-time; what does not read is none.
    std::optional<QDateTime> date(const char* key) const;
    QDateTime dateOr(const char* key, const QDateTime& now) const { return date(key).value_or(now); }
    QJsonObject object() const { return m_json; }

private:
    QJsonObject m_json;
};

} // namespace zantiro::payroll
