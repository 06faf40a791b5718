/*
 * Holds a supplier payment being edited as three linked parts: lines with text keys, amounts per
 * receipt order under each line key, and historical amounts tied to no line. A load or a prefill
 * fills them, the operator's edits and the automatic allocation change them, and buildRequest
 * turns them back into a request. Totals are summed from these parts on demand, so an edit needs
 * no refresh step. The key is the only link between a line and its amounts, so both have to be
 * removed or replaced together.
 */
#include "features/purchase/supplier_payment/domain/supplier_payment_editor_state.h"

#include "common/money/receipt_math.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

namespace zantiro {

namespace {

double r3(double value) { return ReceiptMath::r3(value); }

// One thousandth, the smallest step of a 3-decimal amount: a gap that small still counts as
// settled.
constexpr double kTolerance = 0.001;

} // namespace

bool AmountsByOrder::contains(qint64 id) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [id](const auto& item) { return item.first == id; });
}

double AmountsByOrder::value(qint64 id) const
{
    for (const auto& [orderId, amount] : m_items) {
        if (orderId == id)
            return amount;
    }
    return 0;
}

// Updating in place keeps the order's position, and that position decides the sequence of
// allocations in the built request.
void AmountsByOrder::set(qint64 id, double amount)
{
    for (auto& item : m_items) {
        if (item.first == id) {
            item.second = amount;
            return;
        }
    }
    m_items.append({ id, amount });
}

void AmountsByOrder::remove(qint64 id)
{
    m_items.removeIf([id](const auto& item) { return item.first == id; });
}

// The sum is not rounded here; callers round once they have their full total.
double AmountsByOrder::sum() const
{
    double total = 0;
    for (const auto& item : m_items)
        total += item.second;
    return total;
}

SupplierPaymentEditorState::SupplierPaymentEditorState(
    bool readOnly, std::optional<qint64> targetedReceiptOrderId)
    : m_readOnly(readOnly)
    , m_targeted(targetedReceiptOrderId)
{
}

// Touches the supplier only, which lets the loaders call it after filling the lines;
// chooseSupplier is the one that also clears them.
void SupplierPaymentEditorState::setSupplier(std::optional<qint64> id, const std::optional<QString>& name)
{
    m_supplierId = id;
    const QString given = name.value_or(QString());
    m_supplierName = given.isEmpty() && id ? QStringLiteral("Fournisseur #%1").arg(*id) : given;
}

void SupplierPaymentEditorState::chooseSupplier(std::optional<qint64> id, const std::optional<QString>& name)
{
    setSupplier(id, name);
    m_allocByLine.clear();
    m_historical = {};
    m_lines.clear();
}

AmountsByOrder SupplierPaymentEditorState::allocationsOf(const QString& lineKey) const
{
    for (const auto& [key, amounts] : m_allocByLine) {
        if (key == lineKey)
            return amounts;
    }
    return {};
}

// Tells a line with an empty entry from one with no entry, which allocationsOf cannot do. After
// autoAllocate even a line that took nothing has an entry.
bool SupplierPaymentEditorState::hasAllocationEntry(const QString& lineKey) const
{
    return std::any_of(m_allocByLine.cbegin(), m_allocByLine.cend(),
        [&lineKey](const auto& e) { return e.first == lineKey; });
}

// Creates the entry when the key has none, so reading through it would change the state. The
// pointer leads into the list and must not be kept once another entry is added or removed.
AmountsByOrder* SupplierPaymentEditorState::entryOf(const QString& lineKey)
{
    for (auto& entry : m_allocByLine) {
        if (entry.first == lineKey)
            return &entry.second;
    }
    m_allocByLine.append({ lineKey, AmountsByOrder() });
    return &m_allocByLine.last().second;
}

void SupplierPaymentEditorState::setEntry(const QString& lineKey, AmountsByOrder amounts)
{
    *entryOf(lineKey) = std::move(amounts);
}

// The counter is not wound back when lines are removed or cleared, so a key is not handed out
// twice: "ln-0", then "ln-1", and so on.
QString SupplierPaymentEditorState::newLineKey() { return QStringLiteral("ln-%1").arg(m_lineCounter++); }

void SupplierPaymentEditorState::loadFrom(const SupplierPayment& payment)
{
    m_allocByLine.clear();
    m_historical = {};
    m_lines.clear();
    // Maps the stored line ids to editor keys. It has to be complete before the allocations are
    // read, because they name their line by id.
    QHash<qint64, QString> keyOfId;
    for (const SupplierPaymentLine& loaded : payment.paymentLines) {
        const QString key = loaded.id ? QStringLiteral("id-%1").arg(*loaded.id) : newLineKey();
        if (loaded.id)
            keyOfId.insert(*loaded.id, key);
        SupplierPaymentLineRequestModel line;
        line.lineKey = key;
        line.paymentType = loaded.paymentType;
        line.amount = loaded.amount;
        line.givenAmount = loaded.givenAmount;
        line.renderedAmount = loaded.renderedAmount;
        line.bank = loaded.bank;
        line.numberInstrument = loaded.numberInstrument;
        line.dueDate = loaded.dueDate;
        m_lines.append(line);
    }
    // With a line of id 7, an allocation naming 7 goes under "id-7". One naming an id not loaded
    // goes to history, even if there is a single line; only an allocation naming no line falls to
    // that single line.
    for (const SupplierPaymentAllocation& allocation : payment.allocations) {
        const double amount = r3(allocation.allocatedAmount);
        const std::optional<qint64> lineId = allocation.supplierPaymentLineId;
        if (lineId && keyOfId.contains(*lineId))
            entryOf(keyOfId.value(*lineId))->set(allocation.receiptOrderId, amount);
        else if (!lineId && m_lines.size() == 1)
            entryOf(*m_lines.first().lineKey)->set(allocation.receiptOrderId, amount);
        else
            m_historical.set(allocation.receiptOrderId, amount);
    }
    setSupplier(payment.supplierId, payment.supplierName);
}

void SupplierPaymentEditorState::loadRequest(
    const SupplierPaymentRequestModel& request, const std::optional<QString>& supplierName)
{
    m_allocByLine.clear();
    m_historical = {};
    m_lines = request.paymentLines;
    m_retained.reset();
    // Moves the counter past the keys already used: with "ln-4" in the body the next new key is
    // "ln-5" at least. Other keys, such as "id-7", cannot clash with the "ln-" form and are passed
    // over.
    for (const SupplierPaymentLineRequestModel& line : m_lines) {
        const QString key = line.lineKey.value_or(QString());
        bool numbered = false;
        const int n = key.startsWith(QLatin1String("ln-")) ? key.mid(3).toInt(&numbered) : 0;
        if (numbered)
            m_lineCounter = std::max(m_lineCounter, n + 1);
    }
    for (const SupplierPaymentAllocationRequestModel& allocation : request.allocations) {
        // Amounts are held by receipt order id, so an allocation without one has no place here.
        if (!allocation.receiptOrderId)
            continue;
        if (allocation.paymentLineKey)
            entryOf(*allocation.paymentLineKey)
                ->set(*allocation.receiptOrderId, r3(allocation.allocatedAmount));
        else
            m_historical.set(*allocation.receiptOrderId, r3(allocation.allocatedAmount));
    }
    setSupplier(request.supplierId, supplierName);
}

// Adds to the lines without clearing them. An amount that is not above 0 sets the supplier and
// adds no line.
void SupplierPaymentEditorState::prefill(qint64 supplierId, const std::optional<QString>& supplierName,
    std::optional<qint64> receiptOrderId, double initialAmount)
{
    setSupplier(supplierId, supplierName);
    const double amount = r3(initialAmount);
    if (!(amount > 0))
        return;
    SupplierPaymentLineRequestModel line;
    line.lineKey = newLineKey();
    line.paymentType = QStringLiteral("CASH");
    line.amount = amount;
    line.givenAmount = amount;
    line.renderedAmount = 0.0;
    m_lines.append(line);
    if (receiptOrderId) {
        AmountsByOrder only;
        only.set(*receiptOrderId, amount);
        setEntry(*line.lineKey, only);
    }
}

// A retained amount wins over the computed rest, so replacing the only line of a targeted payment
// proposes the former amount again.
std::optional<double> SupplierPaymentEditorState::proposedAmount() const
{
    if (m_retained)
        return m_retained;
    const double rest = remainingToAllocate();
    return rest > 0 ? std::optional<double>(rest) : std::nullopt;
}

QString SupplierPaymentEditorState::addLine(SupplierPaymentLineRequestModel line)
{
    const QString key = newLineKey();
    line.lineKey = key;
    const std::optional<double> retained = m_retained;
    m_lines.append(line);
    // The new line takes the smaller of the two: with 80 retained, a line of 50 allocates 50 and a
    // line of 100 allocates 80, leaving 20 free.
    if (retained && m_targeted) {
        const double kept = std::min(line.amount, *retained);
        if (kept > 0) {
            AmountsByOrder only;
            only.set(*m_targeted, r3(kept));
            setEntry(key, only);
        }
    }
    // Cleared after any added line, so the retained amount serves only once.
    m_retained.reset();
    return key;
}

bool SupplierPaymentEditorState::isReplacement(int index) const
{
    return m_targeted && m_lines.size() == 1 && index == 0;
}

void SupplierPaymentEditorState::removeLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    // Asked before the removal, since the test needs the line to be still in the list.
    const bool replacement = isReplacement(index);
    const SupplierPaymentLineRequestModel line = m_lines.at(index);
    const QString key = line.lineKey.value_or(QString());
    // Also read before the entry is erased. A line of 100 with 60 allocated keeps 60; with nothing
    // allocated it keeps the full 100.
    double kept = lineAllocated(key);
    if (!(kept > 0))
        kept = line.amount;
    m_lines.removeAt(index);
    m_allocByLine.removeIf([&key](const auto& entry) { return entry.first == key; });
    if (replacement) {
        if (kept > 0)
            m_retained = kept;
        else
            m_retained.reset();
    }
}

// A remaining amount of 0 or less is not taken at its word but worked out again: total 100 and
// paid 40 give 60. The result never goes below 0.
double SupplierPaymentEditorState::remainingSafe(const OpenReceiptOrder& order)
{
    if (order.remainingAmount > 0)
        return r3(order.remainingAmount);
    return r3(std::max(order.totalAmount - order.paidAmount, 0.0));
}

// For an order with 100 remaining, 20 in history and 30 on other lines, this line may take 50,
// whatever it holds already.
double SupplierPaymentEditorState::remainingForBeExcludingLine(
    const OpenReceiptOrder& order, const QString& lineKey) const
{
    double taken = m_historical.value(order.id);
    for (const auto& [key, amounts] : m_allocByLine) {
        if (key != lineKey)
            taken += amounts.value(order.id);
    }
    return r3(std::max(remainingSafe(order) - taken, 0.0));
}

SupplierPaymentEditorState::Row SupplierPaymentEditorState::row(
    const QString& lineKey, const OpenReceiptOrder& order) const
{
    Row row;
    row.current = allocationsOf(lineKey).value(order.id);
    row.available = remainingForBeExcludingLine(order, lineKey);
    // available already leaves this line's own amount out: adding current would count it twice.
    row.cap = row.available;
    // With 50 available, a current amount of 50 reads solde and 20 reads partiel; 0 keeps the
    // default nonAffecte.
    if (row.current > 0)
        row.status = row.current >= row.available - kTolerance ? RowStatus::solde : RowStatus::partiel;
    return row;
}

double SupplierPaymentEditorState::setManual(
    const QString& lineKey, const OpenReceiptOrder& order, double value)
{
    const double typed = r3(value);
    const double cap = row(lineKey, order).cap;
    AmountsByOrder* amounts = entryOf(lineKey);
    // Written as a negation so that NaN is removed too, instead of being stored.
    if (!(typed > 0)) {
        amounts->remove(order.id);
        return 0;
    }
    const double stored = std::min(typed, cap);
    amounts->set(order.id, stored);
    return stored;
}

// Replaces every line's allocations, typed ones included, and leaves the history alone. Take lines
// of 100 and 50, order A with 70 remaining of which history takes 20, and order B with 90. The
// first line takes 50 on A and 50 on B, the second takes the last 40 of B, and its other 10 stay
// unallocated.
bool SupplierPaymentEditorState::autoAllocate(const QList<OpenReceiptOrder>& orders)
{
    if (m_readOnly || m_lines.isEmpty() || orders.isEmpty())
        return false;
    AmountsByOrder rest;
    for (const OpenReceiptOrder& order : orders)
        rest.set(order.id, remainingSafe(order));
    for (const auto& [orderId, amount] : m_historical.items()) {
        if (rest.contains(orderId))
            rest.set(orderId, r3(std::max(rest.value(orderId) - amount, 0.0)));
    }
    QList<std::pair<QString, AmountsByOrder>> next;
    for (const SupplierPaymentLineRequestModel& line : std::as_const(m_lines)) {
        double left = line.amount;
        AmountsByOrder taken;
        for (const OpenReceiptOrder& order : orders) {
            if (!(left > 0))
                break;
            const double available = rest.value(order.id);
            if (!(available > 0))
                continue;
            const double take = std::min(left, available);
            taken.set(order.id, r3(take));
            // Lowered at once, so the next line sees only what this one left.
            rest.set(order.id, r3(available - take));
            left = r3(left - take);
        }
        next.append({ line.lineKey.value_or(QString()), taken });
    }
    m_allocByLine = next;
    return true;
}

double SupplierPaymentEditorState::paymentAmount() const
{
    double total = 0;
    for (const SupplierPaymentLineRequestModel& line : m_lines)
        total += line.amount;
    return r3(total);
}

double SupplierPaymentEditorState::allocatedAmount() const
{
    double total = m_historical.sum();
    for (const auto& entry : m_allocByLine)
        total += entry.second.sum();
    return r3(total);
}

double SupplierPaymentEditorState::remainingToAllocate() const
{
    return r3(std::max(paymentAmount() - allocatedAmount(), 0.0));
}

// Both totals are rounded before they are compared, so binary drift in the sums does not read as
// an overflow.
bool SupplierPaymentEditorState::hasAllocationOverflow() const { return allocatedAmount() > paymentAmount(); }

// An over-allocated payment also passes, because the remainder stops at 0; hasAllocationOverflow
// tells the two apart.
bool SupplierPaymentEditorState::allocationComplete() const
{
    return paymentAmount() > 0 && remainingToAllocate() <= kTolerance;
}

// Money left unallocated does not prevent saving, but allocating more than the lines pay does.
bool SupplierPaymentEditorState::canSave() const
{
    return !m_readOnly && m_supplierId && !m_lines.isEmpty() && paymentAmount() > 0
        && !(allocatedAmount() > paymentAmount());
}

// A chosen supplier alone does not count as input.
bool SupplierPaymentEditorState::hasUnsavedInput(const QString& note, bool saving) const
{
    if (m_readOnly || saving)
        return false;
    return !m_lines.isEmpty() || !note.trimmed().isEmpty();
}

double SupplierPaymentEditorState::lineAllocated(const QString& lineKey) const
{
    return r3(allocationsOf(lineKey).sum());
}

double SupplierPaymentEditorState::lineRemaining(const SupplierPaymentLineRequestModel& line) const
{
    return r3(std::max(line.amount - lineAllocated(line.lineKey.value_or(QString())), 0.0));
}

// The amount is the sum of the lines, so the two cannot disagree. Zero amounts, which setManual
// stores when the cap is 0, are left out.
SupplierPaymentRequestModel SupplierPaymentEditorState::buildRequest(const QString& note) const
{
    if (!m_supplierId)
        throw std::runtime_error("Fournisseur obligatoire.");
    SupplierPaymentRequestModel request;
    request.supplierId = *m_supplierId;
    request.amount = paymentAmount();
    request.note = note;
    request.paymentLines = m_lines;
    for (const SupplierPaymentLineRequestModel& line : m_lines) {
        const QString key = line.lineKey.value_or(QString());
        // A named copy: the loop would otherwise run over a list of a temporary already gone.
        const AmountsByOrder allocations = allocationsOf(key);
        for (const auto& [orderId, amount] : allocations.items()) {
            if (amount > 0)
                request.allocations.append(
                    SupplierPaymentAllocationRequestModel { orderId, std::nullopt, amount, key });
        }
    }
    // Allocations tied to no line count on the page, so they travel too, still tied to none.
    for (const auto& [orderId, amount] : m_historical.items()) {
        if (amount > 0)
            request.allocations.append(
                SupplierPaymentAllocationRequestModel { orderId, std::nullopt, amount, std::nullopt });
    }
    return request;
}

} // namespace zantiro
