#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

class Preferences;

// The transport of the receipt printer. The index is what is stored: the order is fixed.
enum class PrinterMode {
    androidUsb = 0,
    windowsShare = 1,
    linuxCups = 2,
    linuxDevice = 3,
    networkTcp = 4,
    mock = 5
};

// This workstation's receipt printer: which transport and where the printer is. Every field is
// kept whatever the mode, so switching modes loses nothing typed before.
struct PrinterPrefs {
    static inline const QString kPreferenceKey = QStringLiteral("printer_prefs_v1");
    static constexpr int kDefaultTcpPort = 9100;

    PrinterMode mode = PrinterMode::networkTcp;
    std::optional<QString> windowsShareName;
    std::optional<QString> linuxQueue;
    std::optional<QString> linuxDevice;
    std::optional<qint64> androidVendorId;
    std::optional<qint64> androidProductId;
    std::optional<QString> tcpHost;
    std::optional<qint64> tcpPort;
    bool showSuccessSnack = true; // false silences every message of the printer service

    // Strict but for "tcpPort" (an integer, or a text of one; anything else reads as absent).
    // A mode outside 0 to 5 or a member of another type throws JsonTypeError.
    static PrinterPrefs fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // The JSON text as stored, its keys in a fixed order.
    QByteArray toJsonText() const;

    // Nothing when the preference is absent; a stored text that does not read throws JsonTypeError.
    static std::optional<PrinterPrefs> load(const Preferences& preferences);
    static void save(Preferences& preferences, const PrinterPrefs& prefs);

    friend bool operator==(const PrinterPrefs&, const PrinterPrefs&) = default;
};

} // namespace zantiro
