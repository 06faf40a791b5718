/*
 * Turns stored preferences and the server's context into the strings the bar displays.
 * PosLocalContext::read collects the local values, falling back to other key names for the store
 * and device, and posContextTexts merges them with the server's answer if there is one. Missing
 * values become a dash through idText and posContextDeviceText.
 */
#include "features/pos/presentation/context/pos_context_values.h"

#include "core/platform/preferences.h"

namespace zantiro {

namespace {

constexpr int kDeviceShownWhole = 14;
constexpr int kDeviceEnds = 6;

QString idText(const std::optional<qint64>& id) { return id ? QString::number(*id) : QStringLiteral("-"); }

// Tries the keys in the order given; the first for which getString returns a value wins, whatever
// its text.
std::optional<QString> firstText(const Preferences& preferences, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        if (std::optional<QString> text = preferences.getString(QString::fromLatin1(key)))
            return text;
    return std::nullopt;
}

} // namespace

PosLocalContext PosLocalContext::read(const Preferences& preferences, qint64 cashRegisterId)
{
    PosLocalContext local;
    local.storeId = preferences.getInt(QStringLiteral("pos.storeId"));
    if (!local.storeId)
        local.storeId = preferences.getInt(QStringLiteral("storeId"));
    local.cashRegisterId
        = preferences.getInt(QStringLiteral("pos.cash_register_id")).value_or(cashRegisterId);
    local.sessionId
        = preferences.getInt(QStringLiteral("pos.cash.session.register_") + QString::number(cashRegisterId));
    local.deviceId = firstText(preferences, { "pos.deviceUuid", "deviceUuid", "pos.device.uuid" });
    return local;
}

QString posContextDeviceText(const std::optional<QString>& device)
{
    if (!device || device->trimmed().isEmpty())
        return QStringLiteral("-");
    if (device->size() <= kDeviceShownWhole)
        return *device;
    // An id of 20 characters becomes 13: six, the ellipsis, six. Since 14 is still shown whole,
    // cutting always shortens the text.
    return device->left(kDeviceEnds) + QStringLiteral("…") + device->right(kDeviceEnds);
}

PosContextTexts posContextTexts(
    const std::optional<PosLocalContext>& local, const std::optional<MeContextModel>& server)
{
    const PosLocalContext none;
    const PosLocalContext& here = local ? *local : none;
    const std::optional<qint64> registerId
        = local ? std::optional<qint64>(here.cashRegisterId) : std::nullopt;
    PosContextTexts texts;
    texts.cashRegister = idText(registerId);
    if (!server) {
        texts.store = idText(here.storeId);
        texts.session = idText(here.sessionId);
        texts.device = posContextDeviceText(here.deviceId);
        texts.sessionOpen = here.sessionId.has_value();
        texts.source = QStringLiteral("local");
        return texts;
    }
    texts.store = QString::number(server->storeId);
    texts.session = idText(server->sessionId ? server->sessionId : here.sessionId);
    texts.device = posContextDeviceText(server->deviceUuid.isEmpty() ? here.deviceId : server->deviceUuid);
    // The server's flag counts even when the session number came from the local side, so a locally
    // stored session 12 can be shown as closed.
    texts.sessionOpen = server->sessionOpen;
    texts.source = QStringLiteral("/pos/me/context");
    return texts;
}

} // namespace zantiro
