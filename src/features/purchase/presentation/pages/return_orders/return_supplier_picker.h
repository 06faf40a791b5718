#pragma once

#include "common/widgets/picker/searchable_picker.h"
#include "features/purchase/public/fournisseur.h"

namespace zantiro {

class ProviderContainer;
class Scheduler;

// The suppliers of both return pages: the first 50 when the list opens, then the first 50 that
// match, asked 400 ms after the last key; shown as code and company name.
class ReturnSupplierPicker final {
public:
    static constexpr int kPageSize = 50;
    static constexpr std::chrono::milliseconds kDebounce { 400 };
    static constexpr int kListHeight = 320;

    static SearchablePicker<Fournisseur>* make(
        ProviderContainer& container, Scheduler& scheduler, const QString& placeholder, QWidget* parent);
    // The code, " - " and the company name; the name alone without a code.
    static QString label(const Fournisseur& fournisseur);
};

} // namespace zantiro
