#pragma once

#include "features/purchase/public/fournisseur.h"

#include <QJsonObject>

namespace zantiro {

// A supplier as the supplier routes answer it and as receipt and purchase orders nest it. Strict
// for types (a JsonTypeError names the member), lenient for the withholding rate, and tolerant of
// alternative keys: "name" for the company name, "telephone" for the phone, and the withholding
// values either flat or inside a "withholdingTaxType" object, member by member.
struct FournisseurModel : Fournisseur {
    static FournisseurModel fromJson(const QJsonObject& json);
    static FournisseurModel fromEntity(const Fournisseur& fournisseur)
    {
        return FournisseurModel { fournisseur };
    }
    Fournisseur toEntity() const { return *this; }
};

} // namespace zantiro
