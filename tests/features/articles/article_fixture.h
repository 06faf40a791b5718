#pragma once

#include "support/app_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace zantiro::test {

// The app's fixture signed in as the demo administrator, over a manual clock.
struct ArticleFixture : AppFixture {
    ArticleFixture()
        : AppFixture({ .manualClock = true })
    {
        storeDemoAdminToken();
    }

    QList<standin::HttpRequest> requests(const QString& path, QByteArrayView method = {}) const
    {
        return server.requestsTo(path, method);
    }
};

// A product as a search answer lists it.
inline QJsonObject productJson(int id, const QString& name = QStringLiteral("Article"))
{
    return QJsonObject { { "id", id }, { "code", QStringLiteral("ART%1").arg(id) }, { "name", name } };
}

// The question a page asks before a second write ("secondWrite"), once shown, answered with its
// "Enregistrer aussi" or its "Non"; empty when none comes.
inline QString answerSecondWrite(bool again, QString* confirmLabel = nullptr)
{
    QDialog* shown = nullptr;
    const bool asked = QTest::qWaitFor([&] {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget);
                dialog && dialog->isVisible() && dialog->objectName() == u"secondWrite")
                shown = dialog;
        return shown != nullptr;
    });
    if (!asked)
        return {};
    const QString question = shown->findChild<QLabel*>(QStringLiteral("secondWrite_text"))->text();
    if (confirmLabel)
        *confirmLabel = shown->findChild<QPushButton*>(QStringLiteral("secondWrite_confirm"))->text();
    QTest::mouseClick(shown->findChild<QPushButton*>(again ? QStringLiteral("secondWrite_confirm")
                                                           : QStringLiteral("secondWrite_cancel")),
        Qt::LeftButton);
    return question;
}

} // namespace zantiro::test
