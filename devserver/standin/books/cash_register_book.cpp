/*
 * Holds the tills of all tenants in one list and runs their pairing with devices. A register first
 * receives a code with an expiry, the code typed on a device leads back to that register while it
 * is fresh, and pairing then stores the device and clears the code. Lookups and additions hand out
 * pointers or references into the list, so none should be kept across an addition, which may move
 * the elements.
 */
#include "standin/books/cash_register_book.h"

#include "standin/demo_data.h"

namespace zantiro::standin {

CashRegisterBook::CashRegisterBook()
{
    const QString tenant = demo::companyCode.toString();
    StandinCashRegister& main
        = add(tenant, QStringLiteral("POS1"), QStringLiteral("Caisse principale"), 1, true);
    // The first register is completed before the second is added, since that append may invalidate
    // this reference.
    main.deviceUuid = kDemoDevice;
    main.pairedAt = QStringLiteral("2026-01-05T09:00:00Z");
    add(tenant, QStringLiteral("POS2"), QStringLiteral("Caisse secondaire"), 1, false);
}

QList<StandinCashRegister> CashRegisterBook::registers(const QString& tenant) const
{
    QList<StandinCashRegister> kept;
    for (const StandinCashRegister& r : m_registers) {
        if (r.tenant == tenant)
            kept.append(r);
    }
    return kept;
}

StandinCashRegister* CashRegisterBook::find(const QString& tenant, qint64 id)
{
    for (StandinCashRegister& r : m_registers) {
        if (r.tenant == tenant && r.id == id)
            return &r;
    }
    return nullptr;
}

const StandinCashRegister* CashRegisterBook::findByCode(const QString& tenant, const QString& code) const
{
    for (const StandinCashRegister& r : m_registers) {
        // Case is ignored, so "pos1" finds "POS1"; if several match, the one added first is
        // returned.
        if (r.tenant == tenant && r.code.compare(code, Qt::CaseInsensitive) == 0)
            return &r;
    }
    return nullptr;
}

StandinCashRegister& CashRegisterBook::add(
    const QString& tenant, const QString& code, const QString& name, qint64 storeId, bool active)
{
    StandinCashRegister r;
    r.id = m_nextId++;
    r.tenant = tenant;
    r.code = code;
    r.name = name;
    r.storeId = storeId;
    r.active = active;
    m_registers.append(r);
    return m_registers.last();
}

const StandinCashRegister& CashRegisterBook::newPairingCode(
    StandinCashRegister& cashRegister, const QDateTime& now)
{
    // Four letters or digits, a dash, two digits, as an operator reads them out.
    static const QLatin1StringView alphabet("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    // The code depends only on the counter and the register id, so the same sequence of calls
    // yields the same codes. The unsigned arithmetic wraps on overflow.
    quint32 n = (++m_codeSeed) * 2654435761u + quint32(cashRegister.id) * 40503u;
    QString code;
    for (int i = 0; i < 4; ++i) {
        code.append(alphabet.at(n % alphabet.size()));
        n /= alphabet.size();
    }
    // Padded to two digits: counter 1 and id 65 give 102, hence "02".
    code
        += QStringLiteral("-%1").arg(int((m_codeSeed * 37 + cashRegister.id) % 100), 2, 10, QLatin1Char('0'));
    cashRegister.pairingCode = code;
    cashRegister.pairingExpiresAt = now.addSecs(kPairingCodeMinutes * 60);
    return cashRegister;
}

const StandinCashRegister& CashRegisterBook::demoPairing(const QDateTime& now)
{
    const QString tenant = demo::companyCode.toString();
    StandinCashRegister* demo = nullptr;
    for (StandinCashRegister& r : m_registers)
        if (r.tenant == tenant && r.code == kDemoPairingRegister)
            demo = &r;
    if (!demo)
        demo = &add(tenant, kDemoPairingRegister, QStringLiteral("Caisse démo"), 1, true);
    // The code is renewed at the very instant byPairingCode stops accepting it. pair() empties it,
    // so a used code is replaced here as well.
    if (demo->pairingCode.isEmpty() || now >= demo->pairingExpiresAt) {
        newPairingCode(*demo, now);
        // Must follow newPairingCode, which has just set the short expiry.
        demo->pairingExpiresAt = now.addDays(kDemoPairingCodeDays);
    }
    return *demo;
}

StandinCashRegister* CashRegisterBook::byPairingCode(
    const QString& tenant, const QString& code, const QDateTime& now)
{
    for (StandinCashRegister& r : m_registers) {
        // Registers without a code are skipped, otherwise blank input would match them.
        if (r.tenant == tenant && !r.pairingCode.isEmpty()
            && r.pairingCode.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return now < r.pairingExpiresAt ? &r : nullptr;
    }
    return nullptr;
}

void CashRegisterBook::pair(
    StandinCashRegister& cashRegister, const QString& deviceUuid, const QDateTime& now)
{
    // Runs before the new binding is stored, or it would erase that too. Bindings in other tenants
    // are left alone.
    for (StandinCashRegister& r : m_registers) {
        if (r.tenant == cashRegister.tenant && r.deviceUuid == deviceUuid)
            r.deviceUuid.reset();
    }
    cashRegister.deviceUuid = deviceUuid;
    cashRegister.pairedAt = now.toUTC().toString(Qt::ISODate);
    cashRegister.pairingCode.clear();
}

const StandinCashRegister* CashRegisterBook::registerOfDevice(
    const QString& tenant, const QString& deviceUuid) const
{
    for (const StandinCashRegister& r : m_registers) {
        if (r.tenant == tenant && r.deviceUuid == deviceUuid)
            return &r;
    }
    return nullptr;
}

} // namespace zantiro::standin
