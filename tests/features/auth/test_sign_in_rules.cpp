#include "running_app.h"

#include "app/my_app.h"
#include "common/widgets/custom_text_field.h"
#include "common/widgets/language_selector.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "core/theme/sign_in_rules.h"
#include "features/auth/presentation/auth_page.h"
#include "features/auth/presentation/splash_router.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMetaProperty>
#include <QPushButton>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// A property as a style sheet reads it: an enumeration by its key, a flag as true or false.
QString propertyText(const QWidget* widget, const QString& name)
{
    const QByteArray key = name.toLatin1();
    const int index = widget->metaObject()->indexOfProperty(key.constData());
    if (index >= 0) {
        const QMetaProperty property = widget->metaObject()->property(index);
        const QVariant value = property.read(widget);
        if (property.isEnumType())
            return QString::fromLatin1(property.enumerator().valueToKey(value.toInt()));
        return value.toString();
    }
    return widget->property(key.constData()).toString();
}

bool hasProperty(const QWidget* widget, const QString& name)
{
    const QByteArray key = name.toLatin1();
    return widget->metaObject()->indexOfProperty(key.constData()) >= 0
        || widget->property(key.constData()).isValid();
}

// Whether a compound selector (a class, object names, properties; its pseudo-states and
// sub-controls left aside, as they only choose among the widget's states) describes the widget, as
// Qt matches it: a class by inheritance, or exactly after a dot; names of ours with "--".
bool compoundDescribes(QStringView compound, const QWidget* widget)
{
    qsizetype i = compound.startsWith(u'.') ? 1 : 0;
    const bool exact = i == 1;
    qsizetype end = i;
    while (end < compound.size()
        && (compound[end].isLetterOrNumber() || compound[end] == u'_' || compound[end] == u'-'))
        ++end;
    if (end > i) {
        const QString type = compound.sliced(i, end - i).toString();
        bool found = false;
        for (const QMetaObject* meta = widget->metaObject(); meta && !found; meta = meta->superClass()) {
            const QString name
                = QString::fromLatin1(meta->className()).replace(QStringLiteral("::"), QStringLiteral("--"));
            found
                = name == type || (type == QStringLiteral("QToolTip") && name == QStringLiteral("QTipLabel"));
            if (exact)
                break;
        }
        if (!found)
            return false;
    }
    i = end;
    while (i < compound.size()) {
        if (compound[i] == u'#') {
            qsizetype nameEnd = i + 1;
            while (nameEnd < compound.size()
                && (compound[nameEnd].isLetterOrNumber() || compound[nameEnd] == u'_'
                    || compound[nameEnd] == u'-'))
                ++nameEnd;
            if (widget->objectName() != compound.sliced(i + 1, nameEnd - i - 1))
                return false;
            i = nameEnd;
        } else if (compound[i] == u'[') {
            const qsizetype close = compound.indexOf(u']', i);
            const QStringView inside = compound.sliced(i + 1, close - i - 1);
            const qsizetype equals = inside.indexOf(u'=');
            if (equals < 0) {
                if (!hasProperty(widget, inside.toString()))
                    return false;
            } else {
                QString value = inside.sliced(equals + 1).toString();
                value.remove(u'"');
                if (propertyText(widget, inside.first(equals).toString()) != value)
                    return false;
            }
            i = close + 1;
        } else {
            ++i;
        }
    }
    return true;
}

// Whether the compounds up to `last` describe the widget and, through their combinators, its
// parents.
bool describes(const QList<QStringView>& compounds, const QList<QChar>& combinators, qsizetype last,
    const QWidget* widget)
{
    if (!compoundDescribes(compounds[last], widget))
        return false;
    if (last == 0)
        return true;
    const QWidget* parent = widget->parentWidget();
    if (combinators[last - 1] == u'>')
        return parent && describes(compounds, combinators, last - 1, parent);
    for (; parent; parent = parent->parentWidget()) {
        if (describes(compounds, combinators, last - 1, parent))
            return true;
    }
    return false;
}

bool selectorDescribes(QStringView selector, const QWidget* widget)
{
    QList<QStringView> compounds;
    QList<QChar> combinators;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= selector.size(); ++i) {
        if (i < selector.size() && selector[i] != u' ' && selector[i] != u'>')
            continue;
        if (i > start) {
            compounds.append(selector.sliced(start, i - start));
        }
        if (i < selector.size()) {
            if (compounds.size() > combinators.size())
                combinators.append(selector[i]);
            else if (selector[i] == u'>' && !combinators.isEmpty())
                combinators.last() = u'>';
        }
        start = i + 1;
    }
    return !compounds.isEmpty() && describes(compounds, combinators, compounds.size() - 1, widget);
}

// Every rule of the whole sheet that styles one of the widgets alive now must be among the
// sign-in rules.
void checkRulesOfTheWidgets(const QString& whole, const QString& signIn)
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (const CssRule& rule : cssRules(whole)) {
        for (QStringView selector : rule.selectors.tokenize(u',')) {
            for (const QWidget* widget : widgets) {
                if (!selectorDescribes(selector.trimmed(), widget))
                    continue;
                QVERIFY2(signIn.contains(rule.text),
                    qPrintable(
                        QStringLiteral("%1 styles %2 \"%3\" but is not kept")
                            .arg(rule.text.toString(), QString::fromLatin1(widget->metaObject()->className()),
                                widget->objectName())));
            }
        }
    }
}

enum class SignInState { booting, shown, arabic, fieldsRefused, busy, refused, languageMenu };

} // namespace

Q_DECLARE_METATYPE(SignInState)

class TestSignInRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setCursorFlashTime(0); }
    void cleanup()
    {
        QLocale::setDefault(QLocale(QLocale::French));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        AppTheme::apply(*qApp);
    }
    void keepsWhatMayStyleTheSignInScreens_data();
    void keepsWhatMayStyleTheSignInScreens();
    void keepsEveryRuleOfTheirWidgets_data();
    void keepsEveryRuleOfTheirWidgets();
    void drawsThePageAsTheWholeSheetDoes_data();
    void drawsThePageAsTheWholeSheetDoes();
    void theWholeSheetComesOnceAfterTheSignInRules();
};

void TestSignInRules::keepsWhatMayStyleTheSignInScreens_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a class of theirs") << QStringLiteral("QPushButton{color:red;}") << true;
    QTest::newRow("its states") << QStringLiteral("QPushButton:hover:!pressed{color:red;}") << true;
    QTest::newRow("a sub-control") << QStringLiteral("QCheckBox::indicator:checked{image:url(/a/b.svg);}")
                                   << true;
    QTest::newRow("everything") << QStringLiteral("*{color:red;}") << true;
    QTest::newRow("a class they lack") << QStringLiteral("QTableView{color:red;}") << false;
    QTest::newRow("exactly a class they lack") << QStringLiteral(".QTextEdit:read-only{color:red;}") << false;
    QTest::newRow("a class of ours elsewhere")
        << QStringLiteral("zantiro--PrintActionButton QLabel{color:red;}") << false;
    QTest::newRow("their role") << QStringLiteral("QToolButton[themeRole=\"dropDown\"]{color:red;}") << true;
    QTest::newRow("another role") << QStringLiteral("QWidget[themeRole=\"chip\"]{color:red;}") << false;
    QTest::newRow("their role with a tone")
        << QStringLiteral("QWidget[themeRole=\"card\"][tone=\"info\"]{color:red;}") << false;
    QTest::newRow("a state property") << QStringLiteral("QPushButton[flat=\"true\"]{color:red;}") << true;
    QTest::newRow("a property they lack") << QStringLiteral("QWidget[printStyle]{color:red;}") << false;
    QTest::newRow("their name") << QStringLiteral("QLabel#brandTitle{color:red;}") << true;
    QTest::newRow("another page's name") << QStringLiteral("#homeBanner QLabel{color:red;}") << false;
    QTest::newRow("inside another role")
        << QStringLiteral("QWidget[themeRole=\"appBar\"] QToolButton{color:red;}") << false;
    QTest::newRow("a child of another role")
        << QStringLiteral("QScrollArea[themeRole=\"plainScroll\"]>#qt_scrollarea_viewport{color:red;}")
        << false;
    QTest::newRow("one selector of theirs")
        << QStringLiteral("QLabel#numberFieldLabel,QLabel[themeRole=\"fieldLabel\"]{color:red;}") << true;
}

void TestSignInRules::keepsWhatMayStyleTheSignInScreens()
{
    QFETCH(QString, rule);
    QFETCH(bool, kept);
    const QString around = QStringLiteral("QLabel{color:blue;}");
    const QString sheet = around + rule + around;
    QCOMPARE(signInRules(sheet), kept ? sheet : around + around);
}

void TestSignInRules::keepsEveryRuleOfTheirWidgets_data()
{
    QTest::addColumn<SignInState>("state");
    QTest::newRow("the boot's wait") << SignInState::booting;
    QTest::newRow("the sign-in page") << SignInState::shown;
    QTest::newRow("in Arabic") << SignInState::arabic;
    QTest::newRow("empty fields refused") << SignInState::fieldsRefused;
    QTest::newRow("signing in") << SignInState::busy;
    QTest::newRow("sign-in refused") << SignInState::refused;
    QTest::newRow("the language menu") << SignInState::languageMenu;
}

void TestSignInRules::keepsEveryRuleOfTheirWidgets()
{
    QFETCH(SignInState, state);
    const QString whole = AppTheme::light().styleSheet;
    const QString signIn = signInRules(whole);
    QVERIFY(signIn.size() < whole.size() / 2);
    AppTheme::applyForSignIn(*qApp);
    AuthFixture f;
    if (state == SignInState::busy)
        f.server.holdAnswers("POST", QStringLiteral("/api/auth/signin"));
    RunningApp running(f);
    if (state == SignInState::booting) {
        QVERIFY(running.app.navigator().currentPage()->findChild<QWidget*>("loadingAnimation"));
        checkRulesOfTheWidgets(whole, signIn);
        return;
    }
    QTRY_VERIFY(running.authPage());
    QPushButton* signInButton = running.authPage()->findChild<QPushButton*>("signInButton");
    switch (state) {
    case SignInState::booting:
    case SignInState::shown:
        break;
    case SignInState::arabic:
        choose(running.languageSelector(), 2);
        QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        break;
    case SignInState::fieldsRefused:
        QTest::mouseClick(signInButton, Qt::LeftButton);
        QTRY_VERIFY(running.window.findChild<QWidget*>("snackbar"));
        break;
    case SignInState::busy:
        running.field("companyCodeField")->setText(QStringLiteral("demo"));
        running.field("usernameField")->setText(QStringLiteral("admin"));
        running.field("passwordField")->setText(QStringLiteral("secret"));
        QTest::mouseClick(signInButton, Qt::LeftButton);
        QTRY_COMPARE(f.server.heldCount(), 1);
        QVERIFY(!signInButton->isEnabled());
        break;
    case SignInState::refused:
        running.field("companyCodeField")->setText(QStringLiteral("demo"));
        running.field("usernameField")->setText(QStringLiteral("admin"));
        running.field("passwordField")->setText(QStringLiteral("wrong"));
        QTest::mouseClick(signInButton, Qt::LeftButton);
        QTRY_VERIFY(running.window.findChild<QWidget*>("snackbar"));
        break;
    case SignInState::languageMenu:
        running.languageSelector()->menu()->popup(running.languageSelector()->mapToGlobal(QPoint(0, 0)));
        QTRY_VERIFY(running.languageSelector()->menu()->isVisible());
        break;
    }
    checkRulesOfTheWidgets(whole, signIn);
    if (state == SignInState::busy)
        f.server.releaseHeld(
            standin::Answer::problem(401, QStringLiteral("Unauthorized"), QStringLiteral("no")));
    if (state == SignInState::languageMenu)
        running.languageSelector()->menu()->hide();
    if (state == SignInState::arabic)
        choose(running.languageSelector(), 0);
}

void TestSignInRules::drawsThePageAsTheWholeSheetDoes_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("size");
    QTest::newRow("French, two panes") << 0 << QSize(1280, 800);
    QTest::newRow("Arabic, two panes") << 2 << QSize(1280, 800);
    QTest::newRow("Arabic, narrow") << 2 << QSize(520, 860);
}

void TestSignInRules::drawsThePageAsTheWholeSheetDoes()
{
    QFETCH(int, language);
    QFETCH(QSize, size);
    const auto shot = [&](bool signInOnly) {
        if (signInOnly)
            AppTheme::applyForSignIn(*qApp);
        else
            AppTheme::apply(*qApp);
        AuthFixture f;
        RunningApp running(f, size);
        return signInPageShot(running, language);
    };
    const QImage whole = shot(false);
    const QImage signIn = shot(true);
    QVERIFY(!whole.isNull());
    QCOMPARE(signIn, whole);
}

void TestSignInRules::theWholeSheetComesOnceAfterTheSignInRules()
{
    const QString whole = AppTheme::light().styleSheet;
    AppTheme::applyForSignIn(*qApp);
    QCOMPARE(qApp->styleSheet(), signInRules(whole));
    AppTheme::completeStyleSheet();
    QCOMPARE(qApp->styleSheet(), whole);
    qApp->setStyleSheet(QStringLiteral("QLabel{color:red;}"));
    // Once whole, the sheet is the app's own business again.
    AppTheme::completeStyleSheet();
    QCOMPARE(qApp->styleSheet(), QStringLiteral("QLabel{color:red;}"));
    AppTheme::apply(*qApp);
    AppTheme::completeStyleSheet();
    QCOMPARE(qApp->styleSheet(), whole);
}

QTEST_MAIN(TestSignInRules)
#include "test_sign_in_rules.moc"
