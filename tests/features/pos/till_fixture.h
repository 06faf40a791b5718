#pragma once

#include "core/session/session_service.h"
#include "features/printing/public/printer_prefs.h"
#include "standin/books/till_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace zantiro::test {

// The app's fixture signed in as the demo cashier (user id 2) on a till device of store 1.
struct TillFixture : AppFixture {
    static constexpr qint64 kCashierId = 2;
    static inline const QString kDevice = QStringLiteral("till-device-1");

    explicit TillFixture(AppFixtureOptions options = {})
        : AppFixture(options)
    {
        storeToken(
            server.issueToken(standin::demo::companyCode.toString(), standin::demo::cashierUser.toString()));
        preferences.setString(SessionService::kUser, QStringLiteral(R"({"id":2,"username":"caissier"})"));
        preferences.setString(QStringLiteral("pos.device_uuid"), kDevice);
        preferences.setInt(QStringLiteral("pos.store_id"), 1);
    }

    standin::TillBook& book() { return server.book<standin::TillBook>(); }

    // An open session of this device, made on the stand-in's side.
    standin::TillSession& openSession(double openingCash = 100)
    {
        return book().startSession(standin::demo::companyCode.toString(), kDevice, kCashierId, openingCash,
            {}, QDateTime::currentDateTime());
    }

    QJsonObject lastBody(const QString& path) const
    {
        const QList<standin::HttpRequest> sent = server.requestsTo(path);
        return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last().body).object();
    }

    // Receipts go to a file standing for the printer's device; gives its path.
    QString useFilePrinter()
    {
        PrinterPrefs prefs;
        prefs.mode = PrinterMode::linuxDevice;
        prefs.linuxDevice = printerDir.filePath(QStringLiteral("printer"));
        prefs.showSuccessSnack = false;
        PrinterPrefs::save(preferences, prefs);
        QFile device(*prefs.linuxDevice); // a device is there before anything is written to it
        device.open(QIODevice::WriteOnly);
        return *prefs.linuxDevice;
    }
    static QByteArray printed(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir printerDir;
};

} // namespace zantiro::test
