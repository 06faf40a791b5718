#pragma once

#include "common/widgets/picker/searchable_picker.h"
#include "features/purchase/public/fournisseur.h"

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

class ProviderContainer;
class Scheduler;

// The payment editor's supplier picker: the server searches the first fifty suppliers as one types,
// with no delay; one entry per id, the choice listed last when the page lacks it.
class SupplierSelector final {
public:
    SupplierSelector() = delete;

    static constexpr int kPageSize = 50;

    static SearchablePicker<Fournisseur>* make(
        ProviderContainer& container, Scheduler* scheduler, QWidget* parent);
    // Suppliers without id dropped; a repeated id keeps its first place and its last value; the
    // selection appended when the page lacks it.
    static QList<Fournisseur> entries(
        const QList<Fournisseur>& page, const std::optional<Fournisseur>& selected);
    // The code, " - " and the name; the name alone without code; the code alone without name.
    static QString label(const Fournisseur& fournisseur);
};

} // namespace zantiro
