/*
 * Translates document types to the server's names and back. Case does not matter when reading, so
 * "invoice" and "INVOICE" give the same type, while writing yields upper case.
 */
#include "core/models/doc_type.h"

namespace zantiro {

DocType DocTypeX::fromBackend(const QString& name)
{
    const QString upper = name.toUpper();
    if (upper == QStringLiteral("DELIVERY_NOTE"))
        return DocType::deliveryNote;
    if (upper == QStringLiteral("INVOICE"))
        return DocType::invoice;
    return DocType::receipt;
}

QString DocTypeX::toBackend(DocType type)
{
    switch (type) {
    case DocType::deliveryNote:
        return QStringLiteral("DELIVERY_NOTE");
    case DocType::invoice:
        return QStringLiteral("INVOICE");
    case DocType::receipt:
        break;
    }
    // Sits after the switch so that a value outside the enumeration still gets a name.
    return QStringLiteral("RECEIPT");
}

} // namespace zantiro
