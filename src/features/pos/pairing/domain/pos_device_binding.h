#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace zantiro {

// This computer as a till: its device id, its store and the register it is paired with.
struct PosDeviceBinding {
    QString deviceUuid;
    qint64 storeId = 0;
    std::optional<qint64> cashRegisterId; // none: not paired
    std::optional<QString> cashRegisterCode;
    std::optional<QString> cashRegisterName;
    std::optional<QString> pairedAtIso;

    bool isPaired() const { return cashRegisterId.has_value(); }
    // The same device and store, without a register.
    PosDeviceBinding withoutRegister() const { return { deviceUuid, storeId, {}, {}, {}, {} }; }

    friend bool operator==(const PosDeviceBinding&, const PosDeviceBinding&) = default;
};

// A check of the till's own (nothing was sent); its text reads "Exception: " and the message.
class PosCheckError : public std::runtime_error {
public:
    explicit PosCheckError(const QString& message)
        : std::runtime_error(QString(QStringLiteral("Exception: ") + message).toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace zantiro
