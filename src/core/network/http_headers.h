#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <initializer_list>
#include <utility>

namespace zantiro {

// Request or answer headers. Names compare without regard to case, as HTTP wants; the order of
// insertion is the order sent.
class HttpHeaders {
public:
    using Entry = std::pair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Entry> entries);

    bool contains(QByteArrayView name) const;
    // The first value of the name; empty when absent.
    QByteArray value(QByteArrayView name) const;
    QList<QByteArray> values(QByteArrayView name) const;

    // Replaces every value of the name by this one.
    void set(const QByteArray& name, const QByteArray& value);
    void add(const QByteArray& name, const QByteArray& value);
    void remove(QByteArrayView name);
    // Sets each name of other over this one.
    void merge(const HttpHeaders& other);

    const QList<Entry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }

    static bool sameName(QByteArrayView a, QByteArrayView b);
    // Without CR, LF or NUL: a value holding one would end the header early and inject others.
    static bool isSafeToSend(QByteArrayView text);
    // The name of the first header whose name or value is not safe to send; empty when all are.
    QByteArray firstUnsafe() const;

private:
    QList<Entry> m_entries;
};

} // namespace zantiro
