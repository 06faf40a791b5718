#include "page_gallery.h"

#include "app/my_app.h"
#include "common/widgets/custom_text_field.h"
#include "common/widgets/generic_list/generic_list_layouts.h"
#include "common/widgets/language_selector.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/snackbar_util.h"
#include "core/navigation/navigator.h"
#include "core/session/session_service.h"
#include "core/theme/app_theme.h"
#include "features/auth/presentation/auth_page.h"
#include "features/auth/presentation/splash_router.h"
#include "features/home/presentation/home_layout_page.h"
#include "figure_forms.h"
#include "focus_marks.h"
#include "gallery.h"
#include "page_checks.h"
#include "standin/books/article_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/offscreen_screens.h"
#include "support/snackbar_probe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <algorithm>

namespace zantiro::test {

namespace {

constexpr int kLoadMs = 20000;
// A page is taken as loaded once the stand-in has answered everything and nothing new was asked
// for this long, the time a page takes to send the next request after an answer.
constexpr qint64 kQuietMs = 150;
constexpr QSize kLaptop(1366, 768);
// Shots taken until two in a row are the same, at most this many times more.
constexpr int kStableRounds = 6;
// A key that leaves a page has done so once its events ran; this is only how long a page left open
// is given.
constexpr int kLeaveMs = 2000;

QString galleryDir()
{
    const QString dir = testOutputDir() + QStringLiteral("/gallery");
    QDir().mkpath(dir);
    return dir;
}

// Nothing fades in and nothing says it is loading (a part dimmed for good is no fade).
bool pageSettled(const QWidget* page)
{
    const auto* fade = qobject_cast<const QGraphicsOpacityEffect*>(page->graphicsEffect());
    return !(fade && fade->opacity() < 1.0) && !showsLoading(page);
}

// What still says it is loading, for the finding.
QString loadingWidget(const QWidget* page)
{
    for (const CircularProgressIndicator* ring : page->findChildren<CircularProgressIndicator*>()) {
        if (ring->isVisible())
            return describe(ring);
    }
    for (const QProgressBar* bar : page->findChildren<QProgressBar*>()) {
        if (bar->isVisible() && bar->maximum() == 0)
            return describe(bar);
    }
    for (const QWidget* cover : page->findChildren<QWidget*>(QStringLiteral("generic_list_veil"))) {
        if (cover->isVisible())
            return describe(cover);
    }
    return QStringLiteral("the page fading in, or the stand-in still answering");
}

// Each kind of message raised by the page (by the dialog, for a dialog), as its own code raises
// one: in a strip of its own, over none of its buttons, fields, figures or texts, its last rows
// still scrolled into view above it. The long one and the one with an action are shot as
// "<scene>_<lang>_message_<kind>.png".
QStringList messagesClear(QWidget& window, QWidget* page, const QString& shot, Language language)
{
    const bool arabic = language == Language::arabic;
    const QString brief = arabic ? QStringLiteral(u"تم الحفظ.") : QStringLiteral("Devis enregistré.");
    const QString longer = arabic
        ? QStringLiteral(
            u"رفض الخادم التسجيل: الكمية المطلوبة تتجاوز مخزون المستودع المختار، اختر مستودعا آخر "
            u"أو خفض الكمية قبل تسجيل هذه الوثيقة من جديد، ثم أعد المحاولة.")
        : QStringLiteral("Le serveur a refusé l'enregistrement : la quantité demandée dépasse le stock du "
                         "dépôt choisi ; choisissez un autre dépôt ou réduisez la quantité avant "
                         "d'enregistrer de nouveau ce document.");
    const QString conflict = arabic ? QStringLiteral(u"تم تعديل هذه الوثيقة في مكان آخر.")
                                    : QStringLiteral("Ce document a été modifié ailleurs.");
    const QList<std::pair<QString, std::function<void()>>> kinds {
        { QStringLiteral("short"), [&] { SnackbarUtil::showSuccess(page, brief); } },
        { QStringLiteral("long"), [&] { SnackbarUtil::showError(page, longer); } },
        { QStringLiteral("action"), [&] { SnackbarUtil::showConflict(page, conflict, [] {}); } },
    };
    const QSize size = window.size();
    QStringList problems;
    for (const auto& [kind, show] : kinds) {
        show();
        // Once its page has laid itself out in the room left.
        QStringList found;
        // What is still covered after the wait is in `found`, said below.
        [[maybe_unused]] const bool clear = QTest::qWaitFor(
            [&] {
                found = coveredBySnackbar(page) + outOfReachUnderSnackbar(page);
                return found.isEmpty();
            },
            1000);
        if (kind != QLatin1String("short"))
            screenOf(window).save(shot + QStringLiteral("_message_") + kind + QStringLiteral(".png"));
        for (const QString& problem : std::as_const(found))
            problems.append(kind + QStringLiteral(": ") + problem);
        SnackbarHost::of(page)->dismiss();
    }
    // A page that could not give the room grew the window: the next shots are at the laptop's size.
    if (window.size() != size)
        window.resize(size);
    QCoreApplication::processEvents();
    return problems;
}

// Findings alike but for their text and figures (every cell of a column) told once, with their
// number.
QStringList summarized(const QStringList& problems)
{
    static const QRegularExpression variable(QStringLiteral(u"«[^»]*»|\\d+"));
    QStringList kept;
    QList<int> alike;
    QStringList keys;
    for (const QString& problem : problems) {
        const QString key = QString(problem).replace(variable, QString());
        const qsizetype at = keys.indexOf(key);
        if (at >= 0) {
            ++alike[at];
            continue;
        }
        keys << key;
        kept << problem;
        alike << 0;
    }
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (alike[i] > 0)
            kept[i] += QStringLiteral(" (and %1 more alike)").arg(alike[i]);
    }
    return kept;
}

// The keyboard put, at the first press of the opening, on what a keyboard user would hold to open
// the same (the control pressed, a row's first stop), so the way back is the keyboard's.
class KeyboardOpener final : public QObject {
public:
    KeyboardOpener(QWidget* page)
        : m_page(page)
    {
        qApp->installEventFilter(this);
    }
    ~KeyboardOpener() override { qApp->removeEventFilter(this); }
    QPointer<QWidget> opener;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* pressed = qobject_cast<QWidget*>(watched);
        if (opener || event->type() != QEvent::MouseButtonPress || !pressed || !m_page
            || !m_page->isAncestorOf(pressed))
            return false;
        opener = openerOf(pressed, m_page);
        if (opener)
            opener->setFocus(Qt::TabFocusReason);
        return false;
    }

private:
    QPointer<QWidget> m_page;
};

} // namespace

QString SceneContext::tenant() const { return standin::demo::companyCode.toString(); }

std::unique_ptr<QWidget> SceneContext::route(const QString& name, const QVariantMap& arguments) const
{
    return fixture.navigation.routes().create(name, arguments);
}

Scene shellScene(const QString& name, const QString& key)
{
    Scene scene;
    scene.name = name;
    scene.shellKey = key;
    return scene;
}

Scene pushedScene(const QString& name, std::function<std::unique_ptr<QWidget>(SceneContext&)> page)
{
    Scene scene;
    scene.name = name;
    scene.page = std::move(page);
    return scene;
}

Scene openedScene(const QString& name, const QString& key, std::function<bool(QWidget* shellPage)> open)
{
    Scene scene = shellScene(name, key);
    scene.open = std::move(open);
    return scene;
}

Scene firstOf(const QString& name, const QString& key) { return openedScene(name, key, openFirstRow); }

Scene newOf(const QString& name, const QString& key) { return openedScene(name, key, openNew); }

QString sceneSlug(const QString& title)
{
    QString slug;
    for (const QChar c : title.normalized(QString::NormalizationForm_D).toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.isDigit())
            slug += c;
        else if (c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('/'))
            slug += QLatin1Char('_');
    }
    while (slug.contains(QLatin1String("__")))
        slug.replace(QLatin1String("__"), QLatin1String("_"));
    return slug;
}

Scene routeScene(
    const QString& name, const QString& route, std::function<QVariantMap(SceneContext&)> arguments)
{
    return pushedScene(name, [route, arguments = std::move(arguments)](SceneContext& context) {
        return context.route(route, arguments ? arguments(context) : QVariantMap());
    });
}

struct PageGallery::Session {
    Language language;
    QString user;
    QMainWindow window;
    std::unique_ptr<MyApp> app;

    HomeLayoutPage* shell() const { return qobject_cast<HomeLayoutPage*>(app->navigator().widget(0)); }
    AuthPage* authPage() const
    {
        auto* router = qobject_cast<SplashRouter*>(app->navigator().currentPage());
        return router ? qobject_cast<AuthPage*>(router->currentPage()) : nullptr;
    }
};

PageGallery::PageGallery()
    : m_fixture(std::make_unique<AppFixture>())
{
    AppTheme::apply(*qApp);
    // No caret blinking: two shots of a still page are the same.
    QApplication::setCursorFlashTime(0);
    QObject::connect(&m_fixture->server, &standin::StandinServer::requestAnswered, [this] { ++m_answered; });
    // Every name the server sends ends with a right-to-left override: shown as typed, it changes
    // nothing drawn; left in, it turns what follows it round (directionControls).
    m_fixture->server.faults().add(*standin::Fault::parse(QStringLiteral("* /api/** names=override 0")));
    // No picture from outside the stand-in: its host would be looked up for seconds.
    for (standin::StandinFamily& family : m_fixture->server.book<standin::ArticleBook>()
                                              .catalogue(standin::demo::companyCode.toString())
                                              .families) {
        if (family.imageUrl.startsWith(QLatin1String("http")))
            family.imageUrl.clear();
    }
}

PageGallery::~PageGallery()
{
    m_session.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PageGallery::addRows(const QList<Scene>& scenes)
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("language");
    for (const Language language : { Language::french, Language::arabic }) {
        for (const Scene& scene : scenes) {
            QTest::newRow(qPrintable(scene.name + QLatin1Char(' ') + languageTag(language)))
                << scene.name << int(language);
        }
    }
}

bool PageGallery::signIn(Language language, const QString& user)
{
    if (m_session && m_session->language == language && m_session->user == user && m_session->shell())
        return true;
    m_session.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The next app finds no stored session: its sign-in page shows.
    awaitTask(m_fixture->secureStore.remove(SessionService::kAccessToken));
    ProviderContainer& container = m_fixture->newContainer();
    m_session = std::make_unique<Session>();
    m_session->language = language;
    m_session->user = user;
    m_session->app = std::make_unique<MyApp>(container, m_session->window);
    QMainWindow& window = m_session->window;
    window.resize(kLaptop);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        qWarning("gallery: the window never became active");
        return false;
    }
    if (!QTest::qWaitFor(
            [&] { return m_session->authPage() != nullptr && QApplication::focusWidget(); }, kLoadMs)) {
        qWarning("gallery: no sign-in page took the focus");
        return false;
    }
    auto* selector = m_session->authPage()->findChild<LanguageSelector*>();
    selector->menu()->actions().at(language == Language::arabic ? 2 : 0)->trigger();
    const Qt::LayoutDirection direction = language == Language::arabic ? Qt::RightToLeft : Qt::LeftToRight;
    if (!QTest::qWaitFor([&] { return QGuiApplication::layoutDirection() == direction; }, kLoadMs)) {
        qWarning("gallery: the language did not change");
        return false;
    }
    // Typed into each field, which may keep what the last sign-in typed.
    const auto typeInto = [&](const char* name, const QString& text) {
        auto* field = m_session->authPage()->findChild<CustomTextField*>(QString::fromLatin1(name));
        if (!field)
            return false;
        field->lineEdit()->setFocus(Qt::TabFocusReason);
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), text);
        return true;
    };
    if (!typeInto("companyCodeField", standin::demo::companyCode.toString())
        || !typeInto("usernameField", user)
        || !typeInto("passwordField", m_fixture->server.settings().demoPassword)) {
        qWarning("gallery: the sign-in page has not its fields");
        return false;
    }
    pressInFocus(Qt::Key_Return);
    const bool home = QTest::qWaitFor(
        [&] {
            HomeLayoutPage* shell = m_session->shell();
            const QWidget* body = shell ? shell->findChild<QWidget*>(QStringLiteral("homeBody")) : nullptr;
            return body && body->isVisible() && settled(shell);
        },
        kLoadMs);
    if (!home) {
        qWarning("gallery: %s never reached the home page", qPrintable(user));
        screenOf(window).save(galleryDir() + QStringLiteral("/sign_in_failed.png"));
        return false;
    }
    SnackbarHost::of(&window)->dismiss(); // the welcome would stand over every shot
    return true;
}

bool PageGallery::backToShell()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != &m_session->window && top->isVisible())
            top->close();
    }
    Navigator& navigator = m_session->app->navigator();
    while (navigator.canPop())
        navigator.pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SnackbarHost::of(&m_session->window)->dismiss();
    // A closed dialog hands the keyboard back to its window on a desktop; the offscreen platform
    // leaves no window active, and every later page would be shot with no field holding the focus.
    m_session->window.activateWindow();
    return QTest::qWaitForWindowActive(&m_session->window);
}

SceneContext PageGallery::context()
{
    return SceneContext { *m_fixture, *m_fixture->container, m_session->app->navigator(),
        *m_session->shell() };
}

bool PageGallery::waitLoaded(const QPointer<QWidget>& page, const std::function<bool(QWidget*)>& shows)
{
    m_sinceChange.start();
    return QTest::qWaitFor(
        [&] {
            // Every condition is read at each try, so the quiet time counts from the last request.
            const bool calm = quiet();
            return page && pageSettled(page) && calm && (!shows || shows(page));
        },
        kLoadMs);
}

bool PageGallery::quiet()
{
    const qsizetype asked = m_fixture->server.requests().size();
    if (asked != m_lastAsked || m_answered != m_lastAnswered) {
        m_lastAsked = asked;
        m_lastAnswered = m_answered;
        m_sinceChange.start();
        return false;
    }
    return m_answered >= asked && m_sinceChange.elapsed() >= kQuietMs;
}

void PageGallery::visit(const QList<Scene>& scenes)
{
    QFETCH(QString, scene);
    QFETCH(int, language);
    const auto found
        = std::find_if(scenes.cbegin(), scenes.cend(), [&](const Scene& s) { return s.name == scene; });
    QVERIFY(found != scenes.cend());
    const Language shownIn = Language(language);
    if (found->arrange)
        found->arrange(*m_fixture);
    QVERIFY2(signIn(shownIn, found->user), "the sign-in did not reach the home page");
    QVERIFY2(backToShell(), "the window did not become active again");
    SceneContext here = context();
    Navigator& navigator = here.navigator;

    // Opened as a user opens it: from the menu, from a page of the menu, or pushed over the shell;
    // what went wrong, empty when the page is open.
    QPointer<QWidget> page;
    bool dialog = false;
    bool loaded = false;
    // The page it was opened from, and what held the keyboard to open it.
    QPointer<QWidget> openedFrom;
    QPointer<QWidget> opener;
    const auto openPage = [&]() -> QString {
        page = nullptr;
        dialog = false;
        openedFrom = nullptr;
        opener = nullptr;
        if (found->page) {
            std::unique_ptr<QWidget> made = found->page(here);
            if (!made)
                return QStringLiteral("the scene made no page");
            page = made.get();
            navigator.push(std::move(made));
        } else {
            here.shell.navigateFromPageKey(found->shellKey);
            if (here.shell.shownPage() != found->shellKey)
                return QStringLiteral("the shell did not show the page");
            page = here.shell.currentPageWidget();
        }
        if (found->open) {
            if (!waitLoaded(page, {}))
                return QStringLiteral("the page it is opened from never loaded");
            QWidget* from = navigator.currentPage();
            openedFrom = page;
            KeyboardOpener keys(page);
            if (!found->open(page))
                return QStringLiteral("the page it is opened from has not the control that opens it");
            opener = keys.opener;
            if (!opener && QApplication::focusWidget() && page->isAncestorOf(QApplication::focusWidget()))
                opener = QApplication::focusWidget(); // opened by the keyboard
            QWidget* over = nullptr;
            if (!QTest::qWaitFor(
                    [&] {
                        over = anyShownWindow(m_session->window);
                        return over || navigator.currentPage() != from;
                    },
                    kLoadMs))
                return QStringLiteral("nothing opened");
            dialog = over != nullptr;
            page = over ? over : navigator.currentPage();
        }
        if (!page)
            return QStringLiteral("the page went");
        loaded = waitLoaded(page, found->loaded);
        if (!page)
            return QStringLiteral("the page went");
        if (found->prepare) {
            found->prepare(here, page);
            loaded = waitLoaded(page, {}) && loaded;
        }
        return {};
    };
    const QString notOpened = openPage();
    QVERIFY2(notOpened.isEmpty(), qPrintable(notOpened));
    const bool pushed = !dialog && page != here.shell.currentPageWidget();
    SnackbarHost::of(&m_session->window)->dismiss();
    // Shot once two shots in a row are the same: what lays itself out after its answers (a table
    // sizing its columns, a chart) has done so, and the checks read the page the shot shows.
    QImage shown = screenOf(m_session->window).toImage();
    for (int round = 0; round < kStableRounds && page && loaded; ++round) {
        loaded = waitLoaded(page, found->loaded) && loaded;
        QImage again = screenOf(m_session->window).toImage();
        if (again == shown)
            break;
        shown = std::move(again);
    }
    QVERIFY(page);
    const QString shot = galleryDir() + QLatin1Char('/') + scene + QLatin1Char('_') + languageTag(shownIn)
        + QStringLiteral(".png");
    QVERIFY2(shown.save(shot), qPrintable(shot));

    QList<std::pair<PageCheck, QStringList>> results {
        { PageCheck::settles,
            loaded ? QStringList()
                   : QStringList { QStringLiteral("still loading after %1 s: %2")
                                       .arg(kLoadMs / 1000)
                                       .arg(loadingWidget(page)) } },
        { PageCheck::scrollBar, horizontalScrollBars(page) },
        { PageCheck::tooWide, widgetsTooWide(page) },
        { PageCheck::figureCut, cutFigures(page) },
        { PageCheck::figureForm, foreignFigures(page, scene) },
        { PageCheck::textCut, cutTexts(page) },
        { PageCheck::statusColumn, hiddenStatusColumns(page) },
        { PageCheck::rowActions, hiddenRowActions(page) },
        { PageCheck::directionControl, directionControls(page) },
        { PageCheck::tabOrder, tabOrderProblems(page) },
    };
    if (pushed)
        results.append({ PageCheck::backButton, backButtonProblems(page) });
    if (pushed || dialog)
        results.append({ PageCheck::keyboard, keyboardProblems(page) });
    if (shownIn == Language::arabic)
        results.append({ PageCheck::rightToLeft, rightToLeftProblems(page) });
    results.append({ PageCheck::focusMark, unmarkedStops(page) });
    results.append({ PageCheck::message,
        messagesClear(m_session->window, page,
            galleryDir() + QLatin1Char('/') + scene + QLatin1Char('_') + languageTag(shownIn), shownIn) });
    // A hint of the page's own, raised before each way out: gone once the page is left.
    const QString hint = QStringLiteral("Sélectionnez le dépôt d'où sortent les matériaux.");
    QStringList outlived;
    QStringList notBack;
    // Once the page it was opened from has settled (a list read again), the keyboard on its opener.
    const auto backOnOpener = [&](const QString& way) {
        if (!openedFrom)
            return;
        // The window a dialog gave the keyboard back to is active again, as on a desktop.
        if (dialog)
            m_session->window.activateWindow();
        m_sinceChange.start();
        const bool calm = QTest::qWaitFor(
            [&] { return quiet() && openedFrom && pageSettled(openedFrom) && QApplication::activeWindow(); },
            kLoadMs);
        Q_UNUSED(calm); // what did not settle is found below
        QCoreApplication::processEvents();
        if (!openedFrom)
            return;
        for (const QString& problem : openerProblems(openedFrom, opener, opener && opener->isVisible()))
            notBack.append(way + QStringLiteral(": ") + problem);
        // A pushed page it was opened from takes the keys at once: Escape where the keyboard is
        // leaves it too, with no Tab first.
        if (dialog || openedFrom == here.shell.currentPageWidget() || navigator.currentPage() != openedFrom)
            return;
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &m_session->window, Qt::Key_Escape);
        if (!QTest::qWaitFor([&] { return !openedFrom || navigator.currentPage() != openedFrom; }, kLeaveMs))
            notBack.append(way + QStringLiteral(": then Escape leaves the page it was opened from open"));
    };
    // As the user leaves: the key where the focus is.
    const auto leaves = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus && (focus == page || page->isAncestorOf(focus)) ? focus : page.data();
        QTest::keyClick(target, key, modifiers);
        return QTest::qWaitFor(
            [&] { return !page || (dialog ? !page->isVisible() : navigator.currentPage() != page); },
            kLeaveMs);
    };
    if (pushed) {
        SnackbarUtil::showInfo(page, hint);
        const bool left = leaves(Qt::Key_Left, Qt::AltModifier);
        if (left && shownSnackbar(&m_session->window) == hint)
            outlived.append(QStringLiteral("the page's message stays after Alt+Left"));
        results.append({ PageCheck::altLeft,
            left ? QStringList() : QStringList { QStringLiteral("Alt+Left leaves the page open") } });
        if (left)
            backOnOpener(QStringLiteral("Alt+Left"));
        // Opened again the same way for Escape.
        if (left) {
            QVERIFY2(backToShell(), "the window did not become active again");
            const QString notAgain = openPage();
            QVERIFY2(notAgain.isEmpty(), qPrintable(QStringLiteral("opened again: ") + notAgain));
        }
    }
    if (pushed || dialog) {
        SnackbarUtil::showInfo(page, hint);
        const bool left = leaves(Qt::Key_Escape, Qt::NoModifier);
        if (left && shownSnackbar(&m_session->window) == hint)
            outlived.append(QStringLiteral("the page's message stays after Escape"));
        results.append({ PageCheck::escape,
            left ? QStringList() : QStringList { QStringLiteral("Escape leaves the page open") } });
        if (left)
            backOnOpener(QStringLiteral("Escape"));
    }
    if (pushed || dialog)
        results.append({ PageCheck::messageEnds, outlived });
    if (openedFrom)
        results.append({ PageCheck::backToOpener, notBack });
    // Everything found is logged before the first failure stops the row.
    for (auto& [check, problems] : results)
        problems = summarized(problems);
    for (const auto& [check, problems] : std::as_const(results)) {
        for (const QString& problem : problems)
            qInfo("gallery: %s %s | %s | %s", qPrintable(scene), qPrintable(languageTag(shownIn)),
                qPrintable(checkName(check)), qPrintable(problem));
    }
    for (const auto& [check, problems] : std::as_const(results)) {
        const std::optional<QString> known = knownFault(scene, check, shownIn);
        if (known)
            QEXPECT_FAIL(QTest::currentDataTag(), qPrintable(*known), Continue);
        QVERIFY2(problems.isEmpty(),
            qPrintable(checkName(check) + QStringLiteral(": ") + problems.join(QStringLiteral("; "))));
    }
}

namespace {

template <class W> W* firstShown(QWidget* root, const std::function<bool(W*)>& matches = {})
{
    for (W* widget : root->findChildren<W*>()) {
        if (widget->isVisible() && (!matches || matches(widget)))
            return widget;
    }
    return nullptr;
}

} // namespace

bool openFirstRow(QWidget* page)
{
    // A click on a row of the kit's list, on its first cell; else its row's own way in (an eye,
    // "Voir", a chevron); else a click on a row of the page's own; else on a table's first line.
    const auto named
        = [](const QString& name) { return [name](QWidget* w) { return w->objectName() == name; }; };
    if (auto* row = firstShown<QWidget>(page, named(QStringLiteral("generic_list_row")))) {
        QWidget* up = row;
        while (up && !qobject_cast<GenericListLayoutView*>(up))
            up = up->parentWidget();
        const auto* list = qobject_cast<GenericListLayoutView*>(up);
        if (list && list->shape() && list->shape()->canView) {
            QWidget* cell = firstShown<QWidget>(row, named(QStringLiteral("generic_list_cell")));
            QWidget* target = cell ? cell : row;
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
            return true;
        }
    }
    static const QRegularExpression opens(
        QStringLiteral("(view|open|detail)$|^open|view_?button"), QRegularExpression::CaseInsensitiveOption);
    if (auto* button = firstShown<QAbstractButton>(page, [](QAbstractButton* b) {
            return b->isEnabled() && opens.match(b->objectName()).hasMatch()
                && b->objectName() != QLatin1String("generic_row_view");
        })) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return true;
    }
    // A record's own row, tile or card (a card by its record's id: "newsCard_12").
    static const QRegularExpression rows(QStringLiteral("(^|_)row$|Row$|Tile$|_tile$|[Cc]ard_\\d+$"));
    if (auto* row = firstShown<QWidget>(page, [](QWidget* w) {
            return rows.match(w->objectName()).hasMatch() && !qobject_cast<QAbstractButton*>(w);
        })) {
        const QPoint at(row->isRightToLeft() ? row->width() - 24 : 24, row->height() / 2);
        QTest::mouseClick(row, Qt::LeftButton, {}, at);
        return true;
    }
    auto* view = firstShown<QAbstractItemView>(page, [](QAbstractItemView* v) {
        return v->model() && v->model()->rowCount() > 0
            && (qobject_cast<QTableView*>(v) || qobject_cast<QTreeView*>(v));
    });
    if (!view)
        return false;
    const QRect cell = view->visualRect(view->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    return true;
}

bool openNew(QWidget* page)
{
    static const QRegularExpression named(
        QStringLiteral("generic_list_add|(new|add|create)$|^(new|add|create)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression says(QStringLiteral("^\\+?\\s*(nouveau|nouvelle|ajouter|créer)"),
        QRegularExpression::CaseInsensitiveOption);
    auto* button = firstShown<QAbstractButton>(page, [](QAbstractButton* b) {
        return b->isEnabled()
            && (named.match(b->objectName()).hasMatch()
                || says.match(b->text().remove(QLatin1Char('&')).trimmed()).hasMatch());
    });
    if (button)
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    return button != nullptr;
}

bool clickButton(QWidget* page, const QString& objectName)
{
    auto* button = firstShown<QAbstractButton>(
        page, [&](QAbstractButton* b) { return b->objectName() == objectName; });
    if (button)
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    return button != nullptr;
}

bool clickButtonText(QWidget* page, const QString& text)
{
    // Its text, or the name it is read by when it draws its label itself.
    auto* button = firstShown<QAbstractButton>(page, [&](QAbstractButton* b) {
        return b->text().remove(QLatin1Char('&')).trimmed() == text
            || (b->text().isEmpty() && b->accessibleName() == text);
    });
    if (button)
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    return button != nullptr;
}

bool pickFirst(QWidget* page, const QString& objectName)
{
    auto* box = firstShown<QComboBox>(page, [&](QComboBox* b) { return b->objectName() == objectName; });
    if (!box || box->count() == 0)
        return false;
    // Down from no choice lands on the first entry, as from the placeholder.
    box->setFocus(Qt::TabFocusReason);
    if (box->currentIndex() < 0)
        QTest::keyClick(box, Qt::Key_Down);
    return box->currentIndex() >= 0;
}

bool once(QWidget* page, const std::function<bool(QWidget*)>& action)
{
    return QTest::qWaitFor([&] { return action(page); }, kLoadMs);
}

bool clickWidget(QWidget* page, const QString& objectName)
{
    auto* widget = firstShown<QWidget>(page, [&](QWidget* w) { return w->objectName() == objectName; });
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    return widget != nullptr;
}

bool chooseTab(QWidget* page, int index)
{
    auto* bar = firstShown<QTabBar>(page);
    if (!bar || index >= bar->count())
        return false;
    bar->setCurrentIndex(index);
    return true;
}

void useLaptopScreen() { useOffscreenScreens({ QRect(QPoint(0, 0), kLaptop) }); }

GallerySuite::GallerySuite(const QList<Scene>& (*scenes)())
    : m_scenes(scenes)
{
}

GallerySuite::~GallerySuite() = default;

void GallerySuite::initTestCase() { m_gallery = std::make_unique<PageGallery>(); }

void GallerySuite::pages_data() { PageGallery::addRows(m_scenes()); }

void GallerySuite::pages() { m_gallery->visit(m_scenes()); }

void GallerySuite::cleanupTestCase() { m_gallery.reset(); }

} // namespace zantiro::test
