#pragma once

namespace zantiro {

struct CurrentUser;

// The shared catalogue of known products is the super-administrator's alone.
class ReferenceCatalogFeature {
public:
    static bool isVisibleFor(const CurrentUser& user);
};

// Its administration page, opened by route without arguments. Until the catalogue's
// administration is built, the application shows a page that only names it.
inline constexpr char kReferenceCatalogAdminRoute[] = "referenceCatalogAdmin";

} // namespace zantiro
