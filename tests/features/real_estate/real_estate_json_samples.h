#pragma once

// What the real-estate record tests share: JSON from text, a fixed zone, and outcomes as words so
// that one table column can hold a value, an absence or a refusal.
#include "core/util/json_read.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QString>

#include <ctime>
#include <optional>

namespace zantiro::testing {

inline QJsonObject parseObject(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (!doc.isObject())
        qFatal("bad test JSON (%s): %s", qPrintable(error.errorString()), text.constData());
    return doc.object();
}

// One hour east of UTC all year, so a UTC instant and local wall-clock time differ.
inline void useTunisTime()
{
#ifdef Q_OS_WIN
    // Windows' C runtime reads no zone names, only "name, hours west of UTC[, summer name]":
    // Tunis keeps no summer time.
    qputenv("TZ", "CET-1");
#else
    qputenv("TZ", "Africa/Tunis");
#endif
    tzset();
}

inline const QString kAbsent = QStringLiteral("absent");
inline const QString kRefused = QStringLiteral("refused");

inline QString describe(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }
inline QString describe(int value) { return QString::number(value); }
inline QString describe(qint64 value) { return QString::number(value); }
inline QString describe(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString describe(const QString& value) { return QLatin1Char('"') + value + QLatin1Char('"'); }
// "local 2025-03-05 14:30:00.500" or "utc ...".
inline QString describe(const QDateTime& value)
{
    const QString zone = value.timeSpec() == Qt::UTC ? QStringLiteral("utc ") : QStringLiteral("local ");
    return zone + value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}
template <typename T> QString describe(const std::optional<T>& value)
{
    return value ? describe(*value) : kAbsent;
}

// The outcome of a read: its value in words, "absent", or "refused" for a JsonTypeError.
template <typename Read> QString outcome(Read read)
{
    try {
        return describe(read());
    } catch (const JsonTypeError&) {
        return kRefused;
    }
}

// What read() says in words, or "refused" for a JsonTypeError.
template <typename Read> QString wordsOrRefused(Read read)
{
    try {
        return read();
    } catch (const JsonTypeError&) {
        return kRefused;
    }
}

// The message of the refusal of read, empty when it reads.
template <typename Read> QString refusal(Read read)
{
    try {
        read();
    } catch (const JsonTypeError& error) {
        return error.message();
    }
    return {};
}

} // namespace zantiro::testing
