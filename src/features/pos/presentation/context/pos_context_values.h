#pragma once

#include "features/cash/public/cash_models.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace zantiro {

class Preferences;

// What this computer's preferences say of the till, under the older key names the context bar
// reads (pairing writes the newer ones, which the bar leaves alone).
struct PosLocalContext {
    std::optional<qint64> storeId;
    qint64 cashRegisterId = 0;
    std::optional<qint64> sessionId;
    std::optional<QString> deviceId;

    // `cashRegisterId`: the till state's register, used when no register is stored.
    static PosLocalContext read(const Preferences& preferences, qint64 cashRegisterId);
};

// The context bar's texts, ready to draw.
struct PosContextTexts {
    QString store;
    QString cashRegister;
    QString session;
    QString device;
    QString source;
    bool sessionOpen = false;

    friend bool operator==(const PosContextTexts&, const PosContextTexts&) = default;
};

// The values shown: the server's answer replaces the local store, session (when it has one),
// device (when not empty) and open flag; the register always comes from the local side. Without a
// local read yet every local value counts as absent.
PosContextTexts posContextTexts(
    const std::optional<PosLocalContext>& local, const std::optional<MeContextModel>& server);

// "-" for none or blanks; longer than 14 characters, its first 6, "…" and its last 6.
QString posContextDeviceText(const std::optional<QString>& device);

} // namespace zantiro
