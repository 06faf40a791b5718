/*
 * Plays both sides of scanning a document with a phone. A POST opens a session for a receipt order
 * and returns a token with a QR-like picture; GETs on that token then report its status. No timer
 * or real upload is involved: a session moves on when it is polled, and completing it stores a
 * generated picture in the AttachmentBook. Both handlers share the ScanSessionBook, keyed by
 * token.
 */
#include "standin/routes/routes.h"

#include "standin/books/attachment_book.h"
#include "standin/books/receipt_order_book.h"
#include "standin/png_bytes.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QUuid>

#include <optional>

namespace zantiro::standin {

namespace {

const QString kSessions = QStringLiteral("/api/receipt-orders/{id}/scan-sessions");
constexpr int kPollsToComplete = 3;
constexpr int kLifeSeconds = 5 * 60;

// The phone-scan sessions of every company. The "phone" sends its picture at the session's third
// poll, which then answers COMPLETED.
struct ScanSessionBook {
    // The tenant and receipt order are fixed at creation and compared on later polls, so a token
    // works only for the company and order it was made for.
    struct Session {
        QString tenant;
        qint64 receiptOrderId = 0;
        QDateTime expiresAt;
        int polls = 0;
        // Doubles as the completion mark: once set, the session stays COMPLETED and keeps
        // answering this id.
        std::optional<qint64> attachmentId;
    };
    QHash<QString, Session> byToken;
};

// A QR-like picture: the three finder squares and modules drawn from the token (it is not meant
// to be read by a phone).
QByteArray qrPicture(const QString& token)
{
    // 29 modules of 8 pixels make a picture 232 pixels wide and high.
    constexpr int kModules = 29;
    constexpr int kScale = 8;
    QImage image(kModules * kScale, kModules * kScale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const auto finder = [&painter](int x, int y) {
        painter.fillRect(x * kScale, y * kScale, 7 * kScale, 7 * kScale, Qt::black);
        painter.fillRect((x + 1) * kScale, (y + 1) * kScale, 5 * kScale, 5 * kScale, Qt::white);
        painter.fillRect((x + 2) * kScale, (y + 2) * kScale, 3 * kScale, 3 * kScale, Qt::black);
    };
    // Keeps 8 modules free per corner: the 7 of the finder square and one white module separating
    // it from the pattern.
    const auto inFinder = [](int x, int y) {
        return (x < 8 && y < 8) || (x >= kModules - 8 && y < 8) || (x < 8 && y >= kModules - 8);
    };
    quint32 seed = qHash(token);
    for (int y = 0; y < kModules; ++y) {
        for (int x = 0; x < kModules; ++x) {
            // The generator advances for skipped modules too, so a module's colour depends on its
            // position and the token alone. The arithmetic wraps at 32 bits, and bit 16 is used
            // because the lowest bits of such a generator repeat quickly.
            seed = seed * 1103515245u + 12345u;
            if (!inFinder(x, y) && (seed >> 16) % 2)
                painter.fillRect(x * kScale, y * kScale, kScale, kScale, Qt::black);
        }
    }
    finder(0, 0);
    // The far squares start at module 22, that is 29 - 7, so they end flush with the edge.
    finder(kModules - 7, 0);
    finder(0, kModules - 7);
    painter.end();
    return pngBytes(image);
}

// What the phone took: a small page-like picture.
QByteArray phonePicture()
{
    QImage image(120, 160, QImage::Format_RGB32);
    image.fill(QColor(0xF4, 0xF1, 0xEA));
    QPainter painter(&image);
    for (int line = 0; line < 8; ++line)
        painter.fillRect(14, 20 + line * 16, line % 3 == 2 ? 60 : 92, 5, QColor(0x90, 0x90, 0x90));
    painter.end();
    return pngBytes(image);
}

std::optional<qint64> orderIdOf(const HttpRequest& request)
{
    bool ok = false;
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

void registerScanSessionRoutes(StandinServer& server)
{
    ScanSessionBook& sessions = server.book<ScanSessionBook>();
    ReceiptOrderBook& orders = server.book<ReceiptOrderBook>();
    AttachmentBook& attachments = server.book<AttachmentBook>();

    server.route("POST", kSessions, [&sessions, &orders, &server](const HttpRequest& request) {
        const std::optional<qint64> id = orderIdOf(request);
        // The lookup uses the caller's tenant, so another company's receipt order answers 404 like
        // an unknown one.
        if (!id || !orders.find(tenantOf(request), *id))
            return notFound(request, QStringLiteral("Bon d'entrée introuvable."));
        const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QDateTime expiresAt = QDateTime::currentDateTimeUtc().addSecs(kLifeSeconds);
        // The values follow the declaration order of Session's fields, so reordering those means
        // changing this line.
        sessions.byToken.insert(token, { tenantOf(request), *id, expiresAt, 0, std::nullopt });
        return Answer::json(201,
            QJsonObject {
                { QStringLiteral("token"), token },
                { QStringLiteral("qrCodePngBase64"), QString::fromLatin1(qrPicture(token).toBase64()) },
                { QStringLiteral("expiresAt"), expiresAt.toString(Qt::ISODate) },
                { QStringLiteral("status"), QStringLiteral("PENDING") },
                { QStringLiteral("uploadUrl"), server.url(QStringLiteral("/scan/%1").arg(token)).toString() },
            });
    });

    server.route(
        "GET", kSessions + QStringLiteral("/{token}"), [&sessions, &attachments](const HttpRequest& request) {
            const std::optional<qint64> id = orderIdOf(request);
            const QString token = request.pathParams.value(QStringLiteral("token"));
            const auto found = sessions.byToken.find(token);
            // An unknown token, a wrong company and a wrong order give the same answer, and none
            // of them counts as a poll.
            if (!id || found == sessions.byToken.end() || found->tenant != tenantOf(request)
                || found->receiptOrderId != *id)
                return notFound(request, QStringLiteral("Session de scan introuvable."));
            ScanSessionBook::Session& session = *found;
            ++session.polls;
            QString status = QStringLiteral("PENDING");
            // The order of these tests matters. A finished session stays COMPLETED after its five
            // minutes, while a third poll that comes too late gives EXPIRED and stores no picture.
            // Within the time, polls 1 and 2 answer PENDING and poll 3 COMPLETED.
            if (session.attachmentId) {
                status = QStringLiteral("COMPLETED");
            } else if (QDateTime::currentDateTimeUtc() >= session.expiresAt) {
                status = QStringLiteral("EXPIRED");
            } else if (session.polls >= kPollsToComplete) {
                AttachmentBook::Version picture;
                picture.entityType = QStringLiteral("RECEIPT_ORDER");
                picture.entityId = *id;
                picture.fileName = QStringLiteral("scan-telephone-%1.png").arg(token.left(8));
                picture.contentType = "image/png";
                picture.bytes = phonePicture();
                picture.addedBy = request.session ? request.session->username : QString();
                picture.addedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
                // Keeping the id makes a fourth poll take the first branch instead of adding a
                // second picture.
                session.attachmentId = attachments.add(picture).id;
                status = QStringLiteral("COMPLETED");
            }
            return Answer::json(200,
                QJsonObject { { QStringLiteral("status"), status },
                    { QStringLiteral("attachmentId"),
                        session.attachmentId ? QJsonValue(*session.attachmentId) : QJsonValue() } });
        });
}

} // namespace zantiro::standin
