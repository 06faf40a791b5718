#include "auth_fixture.h"
#include "support/snackbar_probe.h"

#include "common/widgets/custom_text_field.h"
#include "common/widgets/ui_locale.h"
#include "features/auth/presentation/login_form.h"
#include "gen_l10n/app_localizations.h"

#include <QJsonObject>
#include <QPushButton>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;
using standin::Answer;

namespace {

const QString kSignIn = QStringLiteral("/api/auth/signin");

const AppLocalizations& fr() { return appLocalizationsFor(QLocale(QLocale::French)); }

QJsonObject answerWithToken(const QJsonValue& token)
{
    QJsonObject answer { { QStringLiteral("username"), QStringLiteral("admin") },
        { QStringLiteral("companyName"), QStringLiteral("Boutique Démo") } };
    if (!token.isUndefined())
        answer.insert(QStringLiteral("accessToken"), token);
    return answer;
}

} // namespace

// Sign-in answers that must not open a session: whatever a hostile or broken server says, the
// form shows the usual failure and nothing is kept.
class TestSignInAnswers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusedAnswers_data();
    void refusedAnswers();
};

void TestSignInAnswers::refusedAnswers_data()
{
    QTest::addColumn<QJsonValue>("token"); // answered by the server itself; undefined: no such key
    QTest::addColumn<int>("redirect"); // else a redirect with this status to target
    QTest::addColumn<QString>("target"); // "other server" (a full stand-in that would sign in) or "file"

    const QJsonValue none = QJsonValue(QJsonValue::Undefined);
    const QString other = QStringLiteral("other server");
    QTest::newRow("no token") << none << 0 << QString();
    QTest::newRow("null token") << QJsonValue(QJsonValue::Null) << 0 << QString();
    QTest::newRow("empty token") << QJsonValue(QString()) << 0 << QString();
    QTest::newRow("blank token") << QJsonValue(QStringLiteral("   ")) << 0 << QString();
    QTest::newRow("CR LF in the token")
        << QJsonValue(QStringLiteral("tok\r\nX-Injected: 1")) << 0 << QString();
    QTest::newRow("LF ending the token") << QJsonValue(QStringLiteral("tok\n")) << 0 << QString();
    QTest::newRow("NUL in the token")
        << QJsonValue(QStringLiteral("tok") + QChar(0) + QStringLiteral("x")) << 0 << QString();
    QTest::newRow("tab in the token") << QJsonValue(QStringLiteral("to\tk")) << 0 << QString();
    QTest::newRow("307 to another server") << none << 307 << other;
    QTest::newRow("308 to another server") << none << 308 << other;
    QTest::newRow("303 to another server") << none << 303 << other;
    QTest::newRow("302 to another server") << none << 302 << other;
    QTest::newRow("307 to a file") << none << 307 << QStringLiteral("file");
}

void TestSignInAnswers::refusedAnswers()
{
    QFETCH(QJsonValue, token);
    QFETCH(int, redirect);
    QFETCH(QString, target);
    AuthFixture f;
    standin::StandinServer other;
    QVERIFY(other.listen());
    if (redirect) {
        const QByteArray location = target == QLatin1StringView("file")
            ? QByteArrayLiteral("file:///etc/hostname")
            : other.url(kSignIn).toEncoded();
        f.server.answerWith("POST", kSignIn, Answer::redirect(redirect, location));
    } else {
        f.server.answerWith("POST", kSignIn, Answer::json(200, answerWithToken(token)));
    }

    applyUiLocale(QLocale(QLocale::French));
    QWidget window;
    window.resize(800, 600);
    auto* form = new LoginForm(*f.container, &window);
    window.show();
    form->findChild<CustomTextField*>("companyCodeField")->setText(QStringLiteral("demo"));
    form->findChild<CustomTextField*>("usernameField")->setText(QStringLiteral("admin"));
    form->findChild<CustomTextField*>("passwordField")->setText(standin::StandinSettings().demoPassword);
    QTest::mouseClick(form->findChild<QPushButton*>("signInButton"), Qt::LeftButton);

    QTRY_COMPARE(shownSnackbar(&window), fr().loginFailed());
    QTRY_VERIFY(!form->isBusy());
    // The password went to this server only, once.
    QCOMPARE(f.server.requestsTo(kSignIn).size(), 1);
    QVERIFY(other.requests().isEmpty());
    // Nothing of a session is kept.
    QVERIFY(!f.hasToken());
    for (const QString& key : { SessionService::kTenantId, SessionService::kUsername,
             SessionService::kCompanyName, SessionService::kUser })
        QVERIFY2(!f.preferences.contains(key), qPrintable(key));
    QCOMPARE(f.relogin->shown, 0);
}

QTEST_MAIN(TestSignInAnswers)
#include "test_sign_in_answers.moc"
