#pragma once

#include "features/selling/public/sale.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// What the editor's form holds when it is saved.
struct SaleForm {
    QString code; // "N° Document"
    QString dateText; // YYYY-MM-DD
    DocType docType = DocType::deliveryNote;
    std::optional<Client> client;
    std::optional<Depot> depot;
    QList<Saleligne> lines; // as entered
};

// YYYY-MM-DD.
QString saleDateText(const QDate& date);

// The first failing check's message, in order: a client, a line, an article on each line, no
// quantity of 0, and for a correction at least one positive quantity. None when all pass.
std::optional<QString> saleFormError(const SaleForm& form, bool correction);

// The draft as the editor sends it: the form over what the server last answered (`saved`, none
// for a document never saved); numbers, origins and the stamp are the server's.
SalePtr draftBody(const SaleForm& form, const SalePtr& saved);
// A correction: the form's own fields, positive quantities, nothing of the corrected document.
SalePtr correctionBody(const SaleForm& form);

} // namespace zantiro
