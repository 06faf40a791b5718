#pragma once

#include "standin/pdf/document_pdf_writer.h"

#include <QJsonObject>

namespace zantiro::standin {

// A sales document of the sales book (as it reads it, with its customer record) as printed: its
// kind ("Facture", "Bon de livraison", "Ticket", "Avoir" for a return), its number ("Brouillon n° id"
// before validation), its counter customer when it has none, its lines' own amounts and its stamp.
PrintedDocument printedSale(const QJsonObject& sale);
// A quotation of the quotations' book: its number, date, client and lines as the book counted them.
PrintedDocument printedQuotation(const QJsonObject& quotation);

} // namespace zantiro::standin
