#pragma once

#include "support/test_output.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>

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

// A byte as a printer's command reads: its control name, a printable character quoted, else hex.
inline QString decodedByte(char byte)
{
    const auto c = static_cast<unsigned char>(byte);
    switch (c) {
    case 0x00:
        return QStringLiteral("NUL");
    case 0x09:
        return QStringLiteral("HT");
    case 0x0A:
        return QStringLiteral("LF");
    case 0x0D:
        return QStringLiteral("CR");
    case 0x10:
        return QStringLiteral("DLE");
    case 0x1B:
        return QStringLiteral("ESC");
    case 0x1C:
        return QStringLiteral("FS");
    case 0x1D:
        return QStringLiteral("GS");
    default:
        break;
    }
    if (c >= 0x20 && c < 0x7F)
        return QString(QLatin1Char('\'') + QChar(c) + QLatin1Char('\''));
    return QStringLiteral("0x%1")
        .arg(c, 2, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QLatin1String("0X"), QLatin1String("0x"));
}

// Where two byte strings part: the first differing byte's offset and, on each side, it and its
// neighbours in hex and decoded, the differing one in brackets. Empty when they are the same.
inline QString bytesDiffer(const QByteArray& actual, const QByteArray& expected)
{
    if (actual == expected)
        return QString();
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    constexpr qsizetype kAround = 6;
    const auto around = [at](const QByteArray& bytes) -> QString {
        QStringList hex;
        QStringList words;
        for (qsizetype i = std::max<qsizetype>(0, at - kAround); i < std::min(bytes.size(), at + kAround + 1);
             ++i) {
            const QString h = QStringLiteral("%1")
                                  .arg(static_cast<unsigned char>(bytes[i]), 2, 16, QLatin1Char('0'))
                                  .toUpper();
            hex << (i == at ? QString(QLatin1Char('[') + h + QLatin1Char(']')) : h);
            words << (i == at ? QLatin1Char('[') + decodedByte(bytes[i]) + QLatin1Char(']')
                              : decodedByte(bytes[i]));
        }
        if (at >= bytes.size())
            hex << QStringLiteral("[end]");
        return hex.join(QLatin1Char(' ')) + QStringLiteral("  =  ") + words.join(QLatin1Char(' '));
    };
    return QStringLiteral(
        "the bytes part at byte %1 (actual %2 bytes, expected %3)\n   actual:   %4\n   expected: %5")
        .arg(at)
        .arg(actual.size())
        .arg(expected.size())
        .arg(around(actual), around(expected));
}

} // namespace zantiro::test

// QCOMPARE for byte strings too long for its message: says where they part, decoded.
#define COMPARE_BYTES(actual, expected)                                                                      \
    do {                                                                                                     \
        const QString difference = ::zantiro::test::bytesDiffer((actual), (expected));                       \
        QVERIFY2(difference.isEmpty(), qPrintable(difference));                                              \
    } while (false)

namespace zantiro::test {

} // namespace zantiro::test
