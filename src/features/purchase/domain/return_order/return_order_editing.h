#pragma once

#include "common/money/parse_amount.h"
#include "features/purchase/public/return_order.h"

#include <QJsonArray>
#include <QList>
#include <QString>

namespace zantiro {

// A line's amounts as the return editor counts them: rates in percent, the quantity as held, no
// rounding before the display.
namespace ReturnLineMath {
double amountHt(const ReturnOrderLine& line);
double amountTtc(const ReturnOrderLine& line);
} // namespace ReturnLineMath

struct ReturnTotals {
    double ht = 0;
    double ttc = 0;
    // Taxes included minus taxes excluded: the FODEC is in it too.
    double tva() const { return ttc - ht; }

    static ReturnTotals of(const QList<ReturnOrderLine>& lines);
};

// What the fields of a line row take, and what their texts count for.
namespace ReturnLineInput {
// Digits only.
AmountRule quantityRule();
AmountRule priceRule();
AmountRule rateRule();
// The whole number typed; 1 for an empty or unreadable text.
double quantity(const QString& text);
// The number typed, a comma read as a point; 0 when unreadable.
double price(const QString& text);
double rate(const QString& text);
// A number as held, without trailing zeros: 2 gives "2", 2.5 "2.5", 7.125 "7.125".
QString heldNumber(double value);
} // namespace ReturnLineInput

// Who is at the editor, and the state of the return it shows.
struct ReturnEditorRights {
    bool mayCreate = false;
    bool mayValidate = false;
    bool mayCancel = false;
};

struct ReturnEditorState {
    bool saved = false; // the return has an id
    bool linked = false; // built from a receipt order
    QString status = QStringLiteral("DRAFT");
    bool partiesChosen = false; // a supplier with an id and a warehouse are selected
    bool busy = false; // a save, validation or cancellation is on its way

    bool isReadonly() const;
};

// What the editor offers; "shown" and "enabled" apart where a control can be both.
struct ReturnEditorActions {
    bool editable = false; // fields and lines can change; rows have their delete button
    bool addLine = false;
    bool save = false;
    bool validate = false;
    bool saveEnabled = false; // both "Enregistrer" and "Valider"
    bool cancelReturn = false;
    bool cancelEnabled = false;
    bool showParties = false; // the supplier and warehouse pickers
    bool supplierEditable = false;
    bool warehouseEditable = false; // fixed by the first save

    friend bool operator==(const ReturnEditorActions&, const ReturnEditorActions&) = default;
};

ReturnEditorActions returnEditorActions(const ReturnEditorRights& rights, const ReturnEditorState& state);

// The return from a receipt order.
namespace ReturnFromReceipt {
// Digits only.
AmountRule quantityRule();
// The whole number typed (none or unreadable: 0), kept from 0 to the returnable quantity
// without its fraction.
double quantityToReturn(const QString& text, double returnableQty);
// One request line per returnable line with a quantity above 0, in order: the receipt line, the
// quantity, and its lot and expiry only when it has them.
QJsonArray requestLines(const QList<ReturnableLine>& lines);
double totalToReturn(const QList<ReturnableLine>& lines);
} // namespace ReturnFromReceipt

} // namespace zantiro
