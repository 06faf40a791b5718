/*
 * Turns printer settings into JSON and back, and keeps that JSON as one text under a single
 * preference key. Reading goes from load through fromJson, where small helpers settle an absent
 * mode or a port held as text. Writing goes from save through toJsonText, which takes its values
 * from toJson and puts them in a fixed key order. A key added to one side has to be added to the
 * other, and to the order list as well.
 */
#include "features/printing/public/printer_prefs.h"

#include "core/platform/preferences.h"
#include "core/util/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace zantiro {

namespace {

const QString kMode = QStringLiteral("mode");
const QString kWindowsShareName = QStringLiteral("windowsShareName");
const QString kLinuxQueue = QStringLiteral("linuxQueue");
const QString kLinuxDevice = QStringLiteral("linuxDevice");
const QString kAndroidVendorId = QStringLiteral("androidVendorId");
const QString kAndroidProductId = QStringLiteral("androidProductId");
const QString kTcpHost = QStringLiteral("tcpHost");
const QString kTcpPort = QStringLiteral("tcpPort");
const QString kShowSuccessSnack = QStringLiteral("showSuccessSnack");

// The mode is stored as its position in the enum, so reordering PrinterMode changes the meaning of
// settings already saved. Without an index the mode is networkTcp.
PrinterMode modeOf(const QJsonObject& json)
{
    const std::optional<qint64> index = json::optInt(json, kMode);
    if (!index)
        return PrinterMode::networkTcp;
    // The upper bound is the position of mock: a mode placed after it would be refused here.
    if (*index < 0 || *index > int(PrinterMode::mock))
        throw JsonTypeError(QStringLiteral("\"mode\": %1 is not a printer mode").arg(*index));
    return PrinterMode(*index);
}

std::optional<qint64> portOf(const QJsonValue& value)
{
    if (const std::optional<qint64> whole = json::integralValue(value))
        return whole;
    if (value.isUndefined() || value.isNull() || value.isDouble())
        return std::nullopt; // a fraction is no port
    // What is left may be a port held as text: "9100" reads as 9100, while "91x" leaves ok false
    // and gives no port. The flag is needed because toLongLong answers 0 on failure, the same as
    // for a real "0".
    const std::optional<QString> text = json::lenientText(value);
    bool ok = false;
    const qint64 parsed = text ? text->toLongLong(&ok) : 0;
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

// A default QJsonValue is JSON null, so an unset field keeps its key in the object with null as
// its value.
QJsonValue orNull(const std::optional<QString>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
QJsonValue orNull(const std::optional<qint64>& v) { return v ? QJsonValue(*v) : QJsonValue(); }

QByteArray quoted(const QJsonValue& value)
{
    // A one-element array is the only way Qt writes a lone scalar.
    const QByteArray array = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    // Strips the array's two brackets: ["a"] is 5 bytes, and the 3 from position 1 are "a" with
    // its quotes.
    return array.mid(1, array.size() - 2);
}

} // namespace

PrinterPrefs PrinterPrefs::fromJson(const QJsonObject& json)
{
    PrinterPrefs prefs;
    prefs.mode = modeOf(json);
    prefs.windowsShareName = json::optText(json, kWindowsShareName);
    prefs.linuxQueue = json::optText(json, kLinuxQueue);
    prefs.linuxDevice = json::optText(json, kLinuxDevice);
    prefs.androidVendorId = json::optInt(json, kAndroidVendorId);
    prefs.androidProductId = json::optInt(json, kAndroidProductId);
    prefs.tcpHost = json::optText(json, kTcpHost);
    prefs.tcpPort = portOf(json.value(kTcpPort));
    prefs.showSuccessSnack = json::optBool(json, kShowSuccessSnack).value_or(true);
    return prefs;
}

QJsonObject PrinterPrefs::toJson() const
{
    return QJsonObject {
        { kMode, int(mode) },
        { kWindowsShareName, orNull(windowsShareName) },
        { kLinuxQueue, orNull(linuxQueue) },
        { kLinuxDevice, orNull(linuxDevice) },
        { kAndroidVendorId, orNull(androidVendorId) },
        { kAndroidProductId, orNull(androidProductId) },
        { kTcpHost, orNull(tcpHost) },
        { kTcpPort, orNull(tcpPort) },
        { kShowSuccessSnack, showSuccessSnack },
    };
}

QByteArray PrinterPrefs::toJsonText() const
{
    // QJsonObject sorts its keys; the stored text keeps the order above.
    const QJsonObject json = toJson();
    // A key that toJson writes but this list lacks would be left out of the stored text.
    const QString keys[] = { kMode, kWindowsShareName, kLinuxQueue, kLinuxDevice, kAndroidVendorId,
        kAndroidProductId, kTcpHost, kTcpPort, kShowSuccessSnack };
    QByteArray text = "{";
    for (const QString& key : keys) {
        // The size is 1 while the opening brace stands alone, so no comma comes before the first
        // key.
        if (text.size() > 1)
            text += ',';
        text += quoted(key) + ':' + quoted(json.value(key));
    }
    return text + '}';
}

// Nothing stored gives no settings, which the caller can tell from a stored value of the wrong
// shape: that one throws.
std::optional<PrinterPrefs> PrinterPrefs::load(const Preferences& preferences)
{
    if (!preferences.contains(kPreferenceKey))
        return std::nullopt;
    const std::optional<QString> text = preferences.getString(kPreferenceKey);
    if (!text)
        throw JsonTypeError(QStringLiteral("\"%1\": the stored value is not a text").arg(kPreferenceKey));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    // A text that does not parse yields a null document, so this test catches bad syntax as well
    // as a top-level array.
    if (!document.isObject())
        throw JsonTypeError(QStringLiteral("\"%1\": not a JSON object").arg(kPreferenceKey));
    return fromJson(document.object());
}

void PrinterPrefs::save(Preferences& preferences, const PrinterPrefs& prefs)
{
    preferences.setString(kPreferenceKey, QString::fromUtf8(prefs.toJsonText()));
}

} // namespace zantiro
