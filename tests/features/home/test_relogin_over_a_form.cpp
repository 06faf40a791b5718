// A session that ends (every request 401) while a form dialog is open over the shell: "Se
// reconnecter" takes the shell down with the dialog in it. The app goes on to the sign-in page,
// and what was typed is said not saved there.
#include "app/my_app.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"
#include "core/network/dio_client.h"
#include "core/network/reauth_interceptor.h"
#include "core/notifications/notification_sse_service.h"
#include "core/notifications/notification_stream_provider.h"
#include "core/ui/widget_relogin_prompt.h"
#include "features/app_context/public/providers.h"
#include "features/auth/presentation/auth_page.h"
#include "features/auth/presentation/splash_router.h"
#include "features/home/presentation/home_layout_page.h"
#include "support/app_fixture.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The whole application on top of the fixture. Members are built in the order declared and
// destroyed in reverse, so the fixture must stay first: the stream, the window and the app are
// made from it or used beside it.
struct App {
    AppFixture f;
    NotificationSseService stream { NotificationSseService::Dependencies {
        .client = *f.client,
        .preferences = f.preferences,
        .secureStore = f.secureStore,
        .scheduler = f.scheduler,
    } };
    QMainWindow window;
    std::unique_ptr<MyApp> app;

    App()
    {
        // The stream override, the sign-in and the prompt are put in place before MyApp is built,
        // so that the app starts with them.
        f.container->overrideWithValue(notificationStreamProvider, &stream);
        f.signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") });
        f.client->reauthInterceptor().setPrompt(std::make_shared<WidgetReloginPrompt>(f.navigation));
        window.resize(1366, 768);
        app = std::make_unique<MyApp>(*f.container, window);
        window.show();
    }
    // The app goes first, while the window and the container it was given still exist.
    ~App() { app.reset(); }

    // The splash router is itself a page of the navigator and hosts another one, so it is looked
    // through to reach the page the user sees.
    QWidget* onTop() const
    {
        QWidget* current = app->navigator().currentPage();
        if (auto* router = qobject_cast<SplashRouter*>(current))
            current = router->currentPage();
        return current;
    }
    // Looks among the children of the top-level widgets as well as the widgets themselves, since
    // findChildren leaves out the widget it is called on. Hidden dialogs are skipped, and the
    // result is null when none matches.
    static QDialog* shownDialog(const QString& title)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            QList<QDialog*> dialogs = top->findChildren<QDialog*>();
            if (auto* own = qobject_cast<QDialog*>(top))
                dialogs.append(own);
            for (QDialog* dialog : dialogs) {
                if (dialog->isVisible() && dialog->windowTitle() == title)
                    return dialog;
            }
        }
        return nullptr;
    }
    // isVisibleTo asks whether the button would show once its window does, so one inside a hidden
    // part of the page is not picked.
    static QPushButton* button(QWidget* in, const QString& text)
    {
        for (QPushButton* found : in->findChildren<QPushButton*>()) {
            if (found->text() == text && found->isVisibleTo(in->window()))
                return found;
        }
        return nullptr;
    }
};

const standin::Answer kExpired = standin::Answer::problem(
    401, QStringLiteral("Unauthorized"), QStringLiteral("expired"), QStringLiteral("INVALID_TOKEN"));

} // namespace

class TestReloginOverAForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The locale is fixed rather than taken from the machine, since the test types an amount with
    // a decimal comma.
    void initTestCase() { applyUiLocale(QLocale(QLocale::French, QLocale::France)); }

    void signingInAgainOverAFormSaysWhatWasNotSaved_data()
    {
        QTest::addColumn<bool>("typed");
        // An empty message selects the looser check at the end of the test: something is said, but
        // not that an entry was lost.
        QTest::addColumn<QString>("message");
        QTest::newRow("typed") << true
                               << QStringLiteral(
                                      "Ce que vous aviez saisi dans « Nouvelle dépense » n'a pas été "
                                      "enregistré : la session a pris fin. Saisissez-le à nouveau une "
                                      "fois reconnecté.");
        // The logout's own words, whatever they are.
        QTest::newRow("nothing typed") << false << QString();
    }

    void signingInAgainOverAFormSaysWhatWasNotSaved()
    {
        QFETCH(bool, typed);
        QFETCH(QString, message);
        App a;
        QTRY_VERIFY(qobject_cast<HomeLayoutPage*>(a.onTop()));
        const QVariantMap cashTab { { QStringLiteral("tabIndex"), 4 } };
        // pushRoute is tried once, so the test first waits until the route may be opened.
        QTRY_VERIFY(a.f.navigation.canOpenRoute(QStringLiteral("finance"), cashTab));
        QVERIFY(a.f.navigation.pushRoute(QStringLiteral("finance"), cashTab));
        QWidget* finance = a.app->navigator().currentPage();
        QPushButton* add = nullptr;
        // QTRY_VERIFY evaluates its expression repeatedly, so the assignment inside it repeats the
        // search until the button exists.
        QTRY_VERIFY((add = App::button(finance, QStringLiteral("Nouvelle dépense"))));
        QTRY_VERIFY(add->isEnabled());
        add->click();
        // A QPointer turns null when the dialog is destroyed, which is how the test later sees
        // that the form went down with the shell.
        QPointer<QDialog> form;
        QTRY_VERIFY((form = App::shownDialog(QStringLiteral("Nouvelle dépense"))));
        if (typed) {
            const QList<QLineEdit*> fields = form->findChildren<QLineEdit*>();
            QVERIFY(!fields.isEmpty());
            QLineEdit* amount = fields.first();
            amount->setFocus();
            // Key events are sent instead of calling setText, so the form sees the entry as typing
            // by the user.
            QTest::keyClicks(amount, QStringLiteral("12,5"));
        }

        // Every request of the session now ends 401: the save, or a reload beneath the form.
        a.f.server.answerWith("POST", QStringLiteral("/api/company-expenses"), kExpired);
        a.f.server.answerWith("GET", QStringLiteral("/api/me/context"), kExpired);
        // The two rows meet the 401 by different ways: the typed one by saving the form, the other
        // by having the app context read again with the form left untouched.
        if (typed)
            App::button(form, QStringLiteral("Enregistrer"))->click();
        else
            a.f.container->invalidate(appContextProvider);
        QDialog* relogin = nullptr;
        QTRY_VERIFY((relogin = App::shownDialog(QStringLiteral("Session expirée"))));
        QTest::mouseClick(relogin->findChild<QPushButton*>(QStringLiteral("reloginButton")), Qt::LeftButton);

        QTRY_VERIFY(qobject_cast<AuthPage*>(a.onTop()));
        // Reaching the sign-in page is not enough: the dialog object itself must be gone.
        QTRY_VERIFY(!form);
        if (!message.isEmpty()) {
            QTRY_COMPARE(shownSnackbar(a.onTop()), message);
            return;
        }
        // Waiting for some message first matters, because an empty text would pass the next check
        // without proving anything.
        QTRY_VERIFY(!shownSnackbar(a.onTop()).isEmpty());
        QVERIFY(!shownSnackbar(a.onTop()).contains(QStringLiteral("n'a pas été enregistré")));
    }
};

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestReloginOverAForm)
#include "test_relogin_over_a_form.moc"
