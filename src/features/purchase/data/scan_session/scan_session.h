#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

// Where a phone scan of a receipt order stands, as the server writes it (case counts).
enum class ScanSessionStatus { pending, completed, expired, unknown };

// "PENDING", "COMPLETED", "EXPIRED"; any other text, and null, are unknown. Another kind of value
// throws JsonTypeError.
ScanSessionStatus scanSessionStatusFromJson(const QJsonValue& value);

// A short-lived session the server opened for one receipt order: the phone reaches it through
// the QR code and uploads the picture there.
struct ScanSession {
    QString token;
    QString qrCodePngBase64; // a PNG in standard Base64
    std::optional<QDateTime> expiresAt; // informative: only the server says when it expired
    ScanSessionStatus status = ScanSessionStatus::unknown;

    // "token", "uploadUrl" and "qrCodePngBase64" take the text form of any scalar ("" otherwise);
    // "status" must be text or null.
    static ScanSession fromJson(const QJsonObject& json);
};

struct ScanSessionPollResult {
    ScanSessionStatus status = ScanSessionStatus::unknown;

    // "status" as above; "attachmentId" must be a number or null.
    static ScanSessionPollResult fromJson(const QJsonObject& json);
};

} // namespace zantiro
