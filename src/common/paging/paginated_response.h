#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <type_traits>
#include <utility>

namespace zantiro {

namespace paging {

// The parts of the strict page reader that do not depend on the record type; each throws
// JsonTypeError.
QJsonArray contentOf(const QJsonObject& json);
QJsonObject recordAt(const QJsonArray& content, qsizetype index);

struct PageCounts {
    int totalPages = 0;
    qint64 totalElements = 0;
    int number = 0;
};
PageCounts countsOf(const QJsonObject& json);

// An answer where an object is expected: an object as it is, a text decoded (it must give an
// object, else JsonTypeError), anything else (no body, a list) the empty page.
QJsonObject ensureMap(const QJsonValue& answer);

} // namespace paging

// One page of a list answer: its records in the server's order and the counts the server gives.
template <class T> struct PaginatedResponse {
    QList<T> content;
    int totalPages = 0;
    qint64 totalElements = 0;
    int number = 0; // from 0

    // Strict: "content" must be an array of objects and the three counts integers; any failure
    // (the reader's own included) reaches the caller unchanged.
    template <class Reader> static PaginatedResponse fromJson(const QJsonObject& json, Reader&& readRecord)
    {
        const QJsonArray array = paging::contentOf(json);
        PaginatedResponse page;
        page.content.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i)
            page.content.append(readRecord(paging::recordAt(array, i)));
        const paging::PageCounts counts = paging::countsOf(json);
        page.totalPages = counts.totalPages;
        page.totalElements = counts.totalElements;
        page.number = counts.number;
        return page;
    }

    // The same page with every record converted; the counts are copied.
    template <class Convert> auto map(Convert&& convert) const
    {
        using U = std::remove_cvref_t<std::invoke_result_t<Convert&, const T&>>;
        PaginatedResponse<U> out;
        out.content.reserve(content.size());
        for (const T& record : content)
            out.content.append(convert(record));
        out.totalPages = totalPages;
        out.totalElements = totalElements;
        out.number = number;
        return out;
    }

    bool operator==(const PaginatedResponse&) const = default;
};

} // namespace zantiro
