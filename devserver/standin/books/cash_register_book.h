#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

// A tenant's till register; deviceUuid is the computer paired with it.
struct StandinCashRegister {
    qint64 id = 0;
    QString tenant;
    QString code;
    QString name;
    qint64 storeId = 1;
    bool active = true;
    std::optional<QString> deviceUuid;
    QString pairedAt;
    // The one-time code handed out last, until it is used or expires.
    QString pairingCode;
    QDateTime pairingExpiresAt;
};

// The registers of every tenant and which device each is paired with. The demo company has "POS1"
// (paired to kDemoDevice) and the inactive "POS2".
class CashRegisterBook {
public:
    static inline const QString kDemoDevice = QStringLiteral("5f0c6b0e-1d2a-4c3b-9e8f-000000000001");
    static constexpr qint64 kPairingCodeMinutes = 10;
    // The register the stand-in's banner offers a fresh computer, and how long its code lasts.
    static inline const QString kDemoPairingRegister = QStringLiteral("POS3");
    static constexpr qint64 kDemoPairingCodeDays = 30;

    CashRegisterBook();

    QList<StandinCashRegister> registers(const QString& tenant) const;
    StandinCashRegister* find(const QString& tenant, qint64 id);
    const StandinCashRegister* findByCode(const QString& tenant, const QString& code) const;
    StandinCashRegister& add(
        const QString& tenant, const QString& code, const QString& name, qint64 storeId, bool active);
    // A new one-time code for the register, valid kPairingCodeMinutes from now.
    const StandinCashRegister& newPairingCode(StandinCashRegister& cashRegister, const QDateTime& now);
    // The demo company's register for a computer that was never paired ("POS3", active, store 1),
    // made on first use, with a one-time code that lasts kDemoPairingCodeDays; the same code until
    // it is used. For the banner: a fresh computer pairs with it following the README.
    const StandinCashRegister& demoPairing(const QDateTime& now);
    // The register whose unexpired code this is; none for a wrong, used or expired code.
    StandinCashRegister* byPairingCode(const QString& tenant, const QString& code, const QDateTime& now);
    // Binds the device to the register, unbinding it from any other; the code is used up.
    void pair(StandinCashRegister& cashRegister, const QString& deviceUuid, const QDateTime& now);
    // The register the device is paired with, if any.
    const StandinCashRegister* registerOfDevice(const QString& tenant, const QString& deviceUuid) const;

private:
    QList<StandinCashRegister> m_registers;
    qint64 m_nextId = 1;
    quint32 m_codeSeed = 0;
};

} // namespace zantiro::standin
