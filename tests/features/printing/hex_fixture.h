#pragma once

#include "support/test_output.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cctype>
#include <stdexcept>

namespace zantiro::test {

// A hand-written byte fixture: hex pairs, "quoted ASCII" runs (repeated by a following *N), @name
// to take in another fixture file, and # comments to the end of the line.
inline QByteArray readHexFixture(const QString& name);

inline QByteArray parseHexFixture(const QByteArray& source)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < source.size();) {
        const char c = source[i];
        if (c == '#') {
            while (i < source.size() && source[i] != '\n')
                ++i;
        } else if (c == '@') {
            qsizetype end = i + 1;
            while (end < source.size() && !QByteArrayView(" \t\r\n").contains(source[end]))
                ++end;
            bytes += readHexFixture(QString::fromLatin1(source.mid(i + 1, end - i - 1)));
            i = end;
        } else if (c == '"') {
            const qsizetype end = source.indexOf('"', i + 1);
            if (end < 0)
                throw std::runtime_error("unterminated text in a hex fixture");
            QByteArray text = source.mid(i + 1, end - i - 1);
            i = end + 1;
            if (i < source.size() && source[i] == '*') {
                qsizetype digits = i + 1;
                while (digits < source.size() && std::isdigit(static_cast<unsigned char>(source[digits])))
                    ++digits;
                text = text.repeated(source.mid(i + 1, digits - i - 1).toInt());
                i = digits;
            }
            bytes += text;
        } else if (QByteArrayView(" \t\r\n").contains(c)) {
            ++i;
        } else {
            bool ok = false;
            const int value = source.mid(i, 2).toInt(&ok, 16);
            if (!ok || i + 1 >= source.size())
                throw std::runtime_error("bad hex pair in a hex fixture: " + source.mid(i, 8).toStdString());
            bytes += char(value);
            i += 2;
        }
    }
    return bytes;
}

inline QByteArray readHexFixture(const QString& name)
{
    QFile file(sourcePath(QStringLiteral("tests/data/escpos/") + name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    return parseHexFixture(file.readAll());
}

// Both as spaced hex, so a failed comparison shows where they part.
inline QByteArray spacedHex(const QByteArray& bytes) { return bytes.toHex(' ').toUpper(); }

} // namespace zantiro::test
