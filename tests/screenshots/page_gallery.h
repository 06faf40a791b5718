#pragma once

#include "known_faults.h"
#include "support/app_fixture.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

class QMainWindow;

namespace zantiro {
class HomeLayoutPage;
class MyApp;
class Navigator;
} // namespace zantiro

namespace zantiro::test {

// What a scene's opener may use: the stand-in's records and the signed-in app.
struct SceneContext {
    AppFixture& fixture;
    ProviderContainer& container;
    Navigator& navigator;
    HomeLayoutPage& shell;

    QString tenant() const;
    // The page of a named route, as another page opens it.
    std::unique_ptr<QWidget> route(const QString& name, const QVariantMap& arguments = {}) const;
};

// One page of the gallery.
struct Scene {
    // The screenshot's name, and the known faults' key.
    QString name;
    // A page of the work shell, by its menu key, opened as the menu opens it...
    QString shellKey;
    // ...then, on that page, what the user does to open another (a row, a button): false when
    // the control is not there. What opens is the scene, a pushed page or a dialog...
    std::function<bool(QWidget* shellPage)> open;
    // ...or a page pushed over the shell.
    std::function<std::unique_ptr<QWidget>(SceneContext&)> page;
    // Who signs in: the demo administrator, unless the page is root's.
    QString user = QStringLiteral("admin");
    // Done to the app's world before the user signs in (this computer's preferences, what the
    // stand-in holds).
    std::function<void(AppFixture&)> arrange = {};
    // What says the page has loaded, beside a settled page and a stand-in that answered
    // everything it was asked.
    std::function<bool(QWidget* page)> loaded = {};
    // Done once the page has loaded, before it is shot (a tab chosen, a section opened).
    std::function<void(SceneContext&, QWidget* page)> prepare = {};
};

Scene shellScene(const QString& name, const QString& key);
Scene pushedScene(const QString& name, std::function<std::unique_ptr<QWidget>(SceneContext&)> page);
Scene openedScene(const QString& name, const QString& key, std::function<bool(QWidget* shellPage)> open);
// The page its list's first record opens, and the one its "Nouveau" opens.
Scene firstOf(const QString& name, const QString& key);
Scene newOf(const QString& name, const QString& key);
// A name for a screenshot made of a tab's title: "Trésorerie" gives "tresorerie".
QString sceneSlug(const QString& title);
Scene routeScene(
    const QString& name, const QString& route, std::function<QVariantMap(SceneContext&)> arguments = {});

// The pages of one suite, each opened in the app at 1366 x 768 with the sidebar open, in French
// and in Arabic, against one stand-in with its demo data: shot into "gallery/<scene>_<fr|ar>.png"
// of the test output and checked (page_checks.h). The faults known today (known_faults.cpp) are
// expected failures.
class PageGallery {
public:
    PageGallery();
    ~PageGallery();
    PageGallery(const PageGallery&) = delete;
    PageGallery& operator=(const PageGallery&) = delete;

    AppFixture& fixture() { return *m_fixture; }

    // A row per scene and language, every scene in French first, then in Arabic, so each
    // language signs in once.
    static void addRows(const QList<Scene>& scenes);
    // The current row's scene opened, shot, checked and left. It fails with QVERIFY: call it as the
    // last statement of the test function.
    void visit(const QList<Scene>& scenes);

private:
    struct Session;

    // Signed in as the user in the language, by the sign-in page, with a fresh app when another
    // user or language was signed in.
    bool signIn(Language language, const QString& user);
    // Back to the work shell alone: pushed pages popped, dialogs and messages closed, and its
    // window active again; false when it does not become so.
    bool backToShell();
    SceneContext context();
    // The page is there, settled, the stand-in quiet, and it shows what it should.
    bool waitLoaded(const QPointer<QWidget>& page, const std::function<bool(QWidget*)>& shows);
    // The stand-in has answered all it was asked, and nothing new came for a moment.
    bool quiet();

    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<Session> m_session;
    int m_answered = 0;
    int m_lastAnswered = -1;
    qsizetype m_lastAsked = -1;
    QElapsedTimer m_sinceChange;
};

// What a user does on a page to open another: false when the control is not there.
// The first record of the page's list, as a click on its row opens it.
bool openFirstRow(QWidget* page);
// Its button for a new record ("Nouveau", "+ Ajouter"...), clicked.
bool openNew(QWidget* page);
// The shown button with this object name, clicked.
bool clickButton(QWidget* page, const QString& objectName);
// The shown button that reads this text, clicked.
bool clickButtonText(QWidget* page, const QString& text);
// The first entry of the shown drop-down with this object name chosen by the keyboard, as a user
// picks a project.
bool pickFirst(QWidget* page, const QString& objectName);
// The action tried until it finds its control (a list that loads after a choice), for a while.
bool once(QWidget* page, const std::function<bool(QWidget*)>& action);
// The shown widget with this object name clicked (a row's name, a tile).
bool clickWidget(QWidget* page, const QString& objectName);
// The tab at this index of the page's first shown tab bar, chosen.
bool chooseTab(QWidget* page, int index);

// Windows, dialogs and pop-up lists placed as on a 1366 x 768 laptop; call before the application
// is made (a suite's initMain).
void useLaptopScreen();

// A suite of the gallery: a row per scene and language, each visited on one gallery, the screen a
// laptop's.
class GallerySuite : public QObject {
    Q_OBJECT

public:
    static void initMain() { useLaptopScreen(); }

protected:
    explicit GallerySuite(const QList<Scene>& (*scenes)());
    ~GallerySuite() override;

private slots:
    void initTestCase();
    void pages_data();
    void pages();
    void cleanupTestCase();

private:
    const QList<Scene>& (*m_scenes)();
    std::unique_ptr<PageGallery> m_gallery;
};

} // namespace zantiro::test
