#pragma once

#include "core/state/providers.h"
#include "core/state/state_notifier.h"
#include "features/reference_catalog/public/reference_product_model.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace zantiro {

class ReferenceCatalogRemoteDatasource;

// Where a barcode lookup in the reference catalogue stands; only `found` holds a product.
struct ReferenceLookupState {
    enum class Kind { idle, loading, found, notFound, ineligible, unavailable };
    Kind kind = Kind::idle;
    std::optional<ReferenceProductModel> product;

    bool operator==(const ReferenceLookupState&) const = default;
};

// One lookup at a time: a new lookup or a reset supersedes the pending one, whose answer then
// changes nothing.
class ReferenceLookupController final : public StateNotifier<ReferenceLookupState> {
public:
    explicit ReferenceLookupController(std::shared_ptr<ReferenceCatalogRemoteDatasource> datasource);

    // A blank barcode sets idle and, as a reset, drops the answer in flight: the banner never
    // describes a barcode no longer in the field. Never fails: 404 is not found, 400 ineligible,
    // anything else unavailable.
    QCoro::Task<> lookup(QString barcode);
    void reset();

private:
    std::shared_ptr<ReferenceCatalogRemoteDatasource> m_datasource;
    std::uint64_t m_generation = 0;
};

// Released when no page watches it, so each opening of a page starts idle.
extern const StateNotifierProvider<ReferenceLookupController> referenceLookupControllerProvider;

} // namespace zantiro
