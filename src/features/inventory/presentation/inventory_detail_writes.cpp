// The count sheet's line writes (a scan counted, a quantity set, a line deleted): each one intent
// under its key, kept for the retry of one whose outcome stayed unknown; a failure is said in
// words and a conflict offers to read the count again.
#include "features/inventory/presentation/inventory_detail_page.h"

#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "common/writes/validation_settled.h"
#include "core/network/failure_words.h"
#include "core/network/write_intent.h"
#include "features/inventory/controllers/inventory_detail_controller.h"

namespace zantiro {

QCoro::Task<> InventoryDetailPage::saveQuantity(qint64 productId, double quantity)
{
    if (!m_controller)
        co_return;
    QCoro::Task<bool> saving = changeOnce(QStringLiteral("set:%1").arg(productId), QString::number(quantity),
        [controller = m_controller.data(), productId, quantity](
            WriteIntent intent) { return controller->setRealQty(productId, quantity, std::move(intent)); });
    co_await saving;
}

QCoro::Task<> InventoryDetailPage::removeLine(qint64 productId)
{
    if (!m_controller)
        co_return;
    QCoro::Task<bool> removing = changeOnce(
        QStringLiteral("delete:%1").arg(productId), QString(),
        [controller = m_controller.data(), productId](
            WriteIntent intent) { return controller->deleteLine(productId, std::move(intent)); },
        QStringLiteral("La suppression n'est pas confirmée"));
    co_await removing;
}

// Each scan is one intent, so that the same article scanned twice counts twice; only the retry of
// a scan whose outcome stayed unknown (the same article and quantity) goes under its key again.
QCoro::Task<bool> InventoryDetailPage::countScan(qint64 productId, double quantity)
{
    return changeOnce(QStringLiteral("scan"),
        QString::number(productId) + QLatin1Char(':') + QString::number(quantity),
        [controller = m_controller.data(), productId, quantity](WriteIntent intent) {
            return controller->incrementByScan(productId, quantity, std::move(intent));
        });
}

// A quantity set or a deletion likewise: its retry goes under its key while its outcome is
// unknown, so a quantity typed is neither lost nor applied over a later count.
QCoro::Task<bool> InventoryDetailPage::changeOnce(
    QString what, QString detail, std::function<QCoro::Task<>(WriteIntent)> run, QString unconfirmed)
{
    QPointer<InventoryDetailPage> self = this;
    // The count may be validated already: the change would be refused, or worse counted after the
    // validation was known; it waits for "Valider" to say how the count stands.
    if (m_controller && m_controller->stepUnknown(QStringLiteral("VALIDATED"))) {
        m_editRefusedWhileValidating = true;
        SnackbarUtil::showError(this, editRefusedWhileValidating());
        co_return false;
    }
    // In the user's unconfirmed writes with what it wrote: the sheet left and opened again retries
    // the same change under its key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = QStringLiteral("inventories/%1/%2").arg(m_inventoryId).arg(what);
    if (writes.first<QString>(target) != detail)
        writes.forget(target);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<bool> changing = change(run(intent), std::move(unconfirmed));
    const bool done = co_await changing;
    if (intent.isPending())
        writes.keep(target, detail);
    else
        writes.forget(target);
    co_return done;
}

QCoro::Task<bool> InventoryDetailPage::change(QCoro::Task<> running, QString unconfirmed)
{
    QPointer<InventoryDetailPage> self = this;
    try {
        co_await running;
    } catch (const std::exception&) {
        if (self)
            showFailure(std::current_exception(), unconfirmed);
        co_return false;
    }
    co_return true;
}

// A conflict offers to read the count again; any failure is said in words (a key still being
// answered is no conflict: its outcome is unknown).
void InventoryDetailPage::showFailure(const std::exception_ptr& error, const QString& unconfirmed)
{
    if (SnackbarUtil::isConflict(error) && classifyWriteFailure(error) != WriteFailure::unknown)
        SnackbarUtil::showConflict(this, failureWords(error), [this] { reload(); });
    else
        SnackbarUtil::showError(
            this, unconfirmed.isEmpty() ? writeFailureWords(error) : writeFailureWords(error, unconfirmed));
}

} // namespace zantiro
