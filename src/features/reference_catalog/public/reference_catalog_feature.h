#pragma once

namespace zantiro {

struct CurrentUser;

// The shared catalogue of known products is the super-administrator's alone: the role decides,
// never the user name (any company may name a user "root").
class ReferenceCatalogFeature {
public:
    static bool isVisibleFor(const CurrentUser& user);
};

// Its administration page, opened by route without arguments.
inline constexpr char kReferenceCatalogAdminRoute[] = "referenceCatalogAdmin";
// The review sheet of one product, argument "id".
inline constexpr char kReferenceProductDetailRoute[] = "referenceProductDetail";

} // namespace zantiro
