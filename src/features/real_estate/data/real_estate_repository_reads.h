#pragma once

#include "features/real_estate/data/real_estate_json.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <type_traits>

namespace zantiro::rejson {

template <class Read> using ReadResult = std::invoke_result_t<Read&, const QJsonObject&>;

// Every item read, in order; one that does not read refuses the whole list.
template <class Read>
QCoro::Task<QList<ReadResult<Read>>> readList(QCoro::Task<QJsonArray> request, Read read)
{
    const QJsonArray items = co_await request;
    co_return readItems(items, read);
}

// The one object answered, read.
template <class Read> QCoro::Task<ReadResult<Read>> readObject(QCoro::Task<QJsonObject> request, Read read)
{
    const QJsonObject json = co_await request;
    co_return read(json);
}

} // namespace zantiro::rejson
