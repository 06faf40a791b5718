// A route or a shell page registered twice is a programming fault: the second registration is
// refused with a word in the log, the first one stays, and the context that was refused removes
// nothing when it goes. Registrations left for first use are there whenever they are asked for,
// and never run once their context has gone.

#include "core/navigation/feature_context.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

using namespace zantiro;

namespace {

// The text tells which registration built the page, so a test can see whose builder ran.
std::unique_ptr<QWidget> labelled(const QString& text) { return std::make_unique<QLabel>(text); }

// What the registry would build under the key now; empty for none.
QString builtText(NavService& navigation, bool shellPage, const QString& key)
{
    // A page is really built and dropped again on return. Asking for routes() or shellPages() is
    // itself a first use, so this helper also sets off registrations still waiting.
    const std::unique_ptr<QWidget> page = shellPage
        ? navigation.shellPages().create(key, ShellPageCallbacks {})
        : navigation.routes().create(key);
    // The cast gives null for a null page as well as for one that is no label, and both end as an
    // empty text.
    const auto* label = qobject_cast<const QLabel*>(page.get());
    return label ? label->text() : QString();
}

// Registers through the context, not straight into the registry, because the context is what takes
// its entries away when it goes. The builders capture the text by value, as they run after this
// function has returned.
void add(FeatureContext& context, bool shellPage, const QString& key, const QString& text)
{
    if (shellPage)
        context.addShellPage(
            key, { .title = text }, [text](const ShellPageCallbacks&) { return labelled(text); });
    else
        context.addRoute(key, [text](const QVariantMap&) { return labelled(text); });
}

} // namespace

// Each test pairs a NavService with one or more FeatureContext objects and uses inner scopes to
// end a context at a chosen moment. The container and the service are declared before the
// contexts, so they outlive them.
class TestRegistries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSecondRegistrationIsRefused_data()
    {
        QTest::addColumn<bool>("shellPage");
        QTest::newRow("a route") << false;
        QTest::newRow("a shell page") << true;
    }
    void aSecondRegistrationIsRefused()
    {
        QFETCH(bool, shellPage);
        const QString key = QStringLiteral("carriers");
        ProviderContainer container;
        NavService navigation;
        FeatureContext first(container, navigation);
        add(first, shellPage, key, QStringLiteral("first"));
        {
            // Lives in an inner scope so that its end can be observed while the first context is
            // still there.
            FeatureContext second(container, navigation);
            // A debug build says it as a failed assertion, and goes on.
#ifdef NDEBUG
            const QtMsgType level = QtWarningMsg;
#else
            const QtMsgType level = QtCriticalMsg;
#endif
            // Has to stand before the registration that logs the message; the test fails if the
            // message does not come. The expression is not anchored, so other text may surround
            // the quoted key.
            QTest::ignoreMessage(
                level, QRegularExpression(QStringLiteral("\"carriers\" is already registered")));
            // Same key, other text: had this one replaced the first, the page built next would
            // read "second".
            add(second, shellPage, key, QStringLiteral("second"));
            QCOMPARE(builtText(navigation, shellPage, key), QStringLiteral("first"));
            if (shellPage)
                QCOMPARE(navigation.shellPages().catalog().find(key)->title, QStringLiteral("first"));
        }
        // The refused context took nothing with it.
        QCOMPARE(builtText(navigation, shellPage, key), QStringLiteral("first"));
        QVERIFY(shellPage ? navigation.shellPages().contains(key) : navigation.routes().contains(key));
    }

    // Once the first registrant has gone, the key is free again.
    void aKeyRemovedMayBeRegisteredAgain()
    {
        ProviderContainer container;
        NavService navigation;
        {
            // The route and the shell page share the key "carriers" without clashing, since the
            // two registries are separate.
            FeatureContext first(container, navigation);
            add(first, false, QStringLiteral("carriers"), QStringLiteral("first"));
            add(first, true, QStringLiteral("carriers"), QStringLiteral("first"));
        }
        FeatureContext again(container, navigation);
        add(again, false, QStringLiteral("carriers"), QStringLiteral("again"));
        add(again, true, QStringLiteral("carriers"), QStringLiteral("again"));
        QCOMPARE(builtText(navigation, false, QStringLiteral("carriers")), QStringLiteral("again"));
        QCOMPARE(builtText(navigation, true, QStringLiteral("carriers")), QStringLiteral("again"));
    }

    // Each row names one way into the navigation service. The test runs afresh for each, so every
    // way has to set off the waiting registrations by itself.
    void registrationsLeftForFirstUseAreThereWhenAsked_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::newRow("the routes") << QStringLiteral("routes");
        QTest::newRow("the shell pages") << QStringLiteral("shell pages");
        QTest::newRow("the shell hooks") << QStringLiteral("shell hooks");
        QTest::newRow("a route opened") << QStringLiteral("route opened");
        QTest::newRow("the whole stack replaced") << QStringLiteral("stack replaced");
    }
    void registrationsLeftForFirstUseAreThereWhenAsked()
    {
        QFETCH(QString, asked);
        ProviderContainer container;
        NavService navigation;
        Navigator navigator;
        navigation.setNavigator(&navigator);
        FeatureContext context(container, navigation);
        // This route is registered at once, the "carriers" ones below only on first use. The pair
        // shows which lookups need the waiting work.
        add(context, false, QStringLiteral("splash"), QStringLiteral("at start"));
        bool registered = false;
        // The callback registers through the context handed to it, so the late entries belong to a
        // context just like the early ones.
        context.registerOnFirstUse([&registered](FeatureContext& later) {
            registered = true;
            add(later, false, QStringLiteral("carriers"), QStringLiteral("later"));
            add(later, true, QStringLiteral("carriers"), QStringLiteral("later"));
        });
        // A route registered at start opens without them.
        navigation.replaceAllWithRoute(QStringLiteral("splash"));
        QVERIFY(!registered);

        // Only one branch may run before the flag is checked: a second lookup would hide a first
        // one that failed to set off the callback.
        if (asked == QStringLiteral("routes")) {
            QVERIFY(navigation.routes().contains(QStringLiteral("carriers")));
        } else if (asked == QStringLiteral("shell pages")) {
            QVERIFY(navigation.shellPages().contains(QStringLiteral("carriers")));
        } else if (asked == QStringLiteral("shell hooks")) {
            // The result is not needed; the call alone has to trigger the registrations.
            navigation.shellHooks();
            QVERIFY(registered);
        } else {
            if (asked == QStringLiteral("route opened"))
                QVERIFY(navigation.pushRoute(QStringLiteral("carriers")));
            else
                navigation.replaceAllWithRoute(QStringLiteral("carriers"));
            // The label's text proves that the opened page comes from the late registration and is
            // no empty page for an unknown route.
            const auto* label = qobject_cast<const QLabel*>(navigator.currentPage());
            QVERIFY(label);
            QCOMPARE(label->text(), QStringLiteral("later"));
        }
        // Once.
        QVERIFY(registered);
        // The flag is cleared so that a second run would show. The lookup that follows finds the
        // page already registered and must leave the flag false.
        registered = false;
        QCOMPARE(builtText(navigation, true, QStringLiteral("carriers")), QStringLiteral("later"));
        QVERIFY(!registered);
    }

    void registrationsLeftForFirstUseGoWithTheirContext()
    {
        ProviderContainer container;
        NavService navigation;
        bool registered = false;
        {
            FeatureContext context(container, navigation);
            context.registerOnFirstUse([&registered](FeatureContext& later) {
                registered = true;
                add(later, false, QStringLiteral("carriers"), QStringLiteral("later"));
            });
        }
        // Asking for the routes would run a callback still waiting. The flag is declared outside
        // the inner scope, so it could still record such a run.
        QVERIFY(!navigation.routes().contains(QStringLiteral("carriers")));
        QVERIFY(!registered);
    }
};

// The pages are widgets, so this main has to create a full QApplication.
QTEST_MAIN(TestRegistries)
#include "test_registries.moc"
