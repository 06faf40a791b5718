#pragma once

#include "core/state/providers.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

// A product as the count sheet finds and shows it.
struct CountableProduct {
    std::optional<qint64> id;
    QString code;
    QString name;
    QString reference;
    std::optional<double> sellingPriceTtc;
};

// The catalogue search the count sheet scans and picks with: the first `size` products whose
// reference, code or name match. The product feature provides it (counting sits below it).
class CountableProductSearch {
public:
    virtual ~CountableProductSearch() = default;
    virtual QCoro::Task<QList<CountableProduct>> search(QString value, int size) = 0;
};

// Overridden by the product feature when it registers; read without it, it throws.
extern const Provider<std::shared_ptr<CountableProductSearch>> countableProductSearchProvider;

} // namespace zantiro
