/*
 * Keeps headers as an ordered list of pairs that each lookup walks from the start, so a name may
 * occur several times. Lookups, set and remove all match names through sameName, and merge goes
 * through set. Nothing is checked on insertion: firstUnsafe has to be asked before the headers are
 * sent.
 */
#include "core/network/http_headers.h"

namespace zantiro {

HttpHeaders::HttpHeaders(std::initializer_list<Entry> entries)
    : m_entries(entries)
{
}

bool HttpHeaders::sameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

bool HttpHeaders::isSafeToSend(QByteArrayView text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

QByteArray HttpHeaders::firstUnsafe() const
{
    for (const Entry& e : m_entries) {
        // "?" stands for an empty name, since an empty result means that all headers passed.
        if (!isSafeToSend(e.first) || !isSafeToSend(e.second))
            return e.first.isEmpty() ? QByteArrayLiteral("?") : e.first;
    }
    return {};
}

bool HttpHeaders::contains(QByteArrayView name) const
{
    for (const Entry& e : m_entries) {
        if (sameName(e.first, name))
            return true;
    }
    return false;
}

QByteArray HttpHeaders::value(QByteArrayView name) const
{
    for (const Entry& e : m_entries) {
        if (sameName(e.first, name))
            return e.second;
    }
    return {};
}

QList<QByteArray> HttpHeaders::values(QByteArrayView name) const
{
    QList<QByteArray> out;
    for (const Entry& e : m_entries) {
        if (sameName(e.first, name))
            out.append(e.second);
    }
    return out;
}

void HttpHeaders::set(const QByteArray& name, const QByteArray& value)
{
    // The first match is replaced where it stands and later ones are removed: setting b on B, C, b
    // gives b, C. After a removal the index stays, because the next entry has moved into it.
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_entries.size();) {
        if (!sameName(m_entries[i].first, name)) {
            ++i;
        } else if (at < 0) {
            m_entries[i] = { name, value };
            at = i++;
        } else {
            m_entries.removeAt(i);
        }
    }
    if (at < 0)
        m_entries.append({ name, value });
}

void HttpHeaders::add(const QByteArray& name, const QByteArray& value) { m_entries.append({ name, value }); }

void HttpHeaders::remove(QByteArrayView name)
{
    m_entries.removeIf([name](const Entry& e) { return sameName(e.first, name); });
}

void HttpHeaders::merge(const HttpHeaders& other)
{
    // A name that other holds twice ends with its last value, each set replacing the one before.
    for (const Entry& e : other.m_entries)
        set(e.first, e.second);
}

} // namespace zantiro
