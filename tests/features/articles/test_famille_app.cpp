// The family screens as the running application reaches them: from the shell's menu key, with the
// form pushed on the window's navigator. Lists, searches, creates with the proposed code, edits with
// an uploaded picture and deletes, on the stand-in.
#include "famille_fixture.h"

#include "app/my_app.h"
#include "common/widgets/custom_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "core/navigation/navigator.h"
#include "core/notifications/notification_sse_service.h"
#include "core/notifications/notification_stream_provider.h"
#include "core/theme/app_theme.h"
#include "features/articles/presentation/detail_famille_page.h"
#include "features/articles/presentation/famille_image_preview.h"
#include "features/articles/presentation/famille_page.h"
#include "features/auth/presentation/splash_router.h"
#include "features/home/presentation/home_layout_page.h"
#include "standin/demo_data.h"
#include "support/list_probe.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <chrono>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

// Runs one long session in a single slot, because each stage needs what the one before left
// behind: 12 demo families, 13 after the creation, the thirteenth edited, then 12 again once it is
// deleted. Reordering the stages changes the expected counts.
class TestFamilleApp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    void theFamilyScreensFromTheMenu();
};

void TestFamilleApp::theFamilyScreensFromTheMenu()
{
    FamilleFixture f;
    // The notification stream waits on the fixture's timers: it never holds a request open here.
    NotificationSseService stream { NotificationSseService::Dependencies {
        .client = *f.client,
        .preferences = f.preferences,
        .secureStore = f.secureStore,
        .scheduler = f.scheduler,
    } };
    // The container gets the address of a local object. The stream is declared before the window
    // and the app, so both of them are destroyed while it still exists.
    f.container->overrideWithValue(notificationStreamProvider, &stream);
    f.signInAs(standin::demo::adminUser.toString(), { QStringLiteral("ROLE_ADMIN") });
    QMainWindow window;
    window.resize(1366, 768);
    MyApp app(*f.container, window);
    window.show();
    // Booted with a stored session: the shell opens inside the start-up router.
    const auto shellShown = [&app] {
        // Two levels have to be in place: the router as the navigator's page, then the shell as
        // the router's page. Until then the result is null, which lets the lambda serve as a
        // waiting condition.
        auto* router = qobject_cast<SplashRouter*>(app.navigator().currentPage());
        return router ? qobject_cast<HomeLayoutPage*>(router->currentPage()) : nullptr;
    };
    QTRY_VERIFY(shellShown());
    HomeLayoutPage* shell = shellShown();
    // This is the router's page, which holds the shell. A pushed form takes its place as current
    // page, so finding top there again means the form was popped.
    QWidget* top = app.navigator().currentPage();
    QTRY_VERIFY(shell->findChild<QWidget*>(QStringLiteral("shellFrame"))->isVisible()); // the menu has come

    shell->navigateFromPageKey(QStringLiteral("familles"));
    QTRY_VERIFY(qobject_cast<FamillePage*>(shell->currentPageWidget()));
    auto* page = qobject_cast<FamillePage*>(shell->currentPageWidget());
    // list() is tested first because it is null until the families have been read.
    QTRY_VERIFY(page->list() && page->list()->items().size() == 12);
    QTRY_VERIFY(page->canManage());
    const auto probe = [page] { return ListProbe { *page->list() }; };

    // Search.
    probe().type(QStringLiteral("FAM00"));
    // The search waits on the fixture's scheduler, so the test moves that clock by hand instead of
    // sleeping.
    f.scheduler.advance(1s);
    // FAM001 to FAM009 match; FAM010, FAM011 and FAM012 do not, hence 12 - 3 = 9.
    QTRY_COMPARE(page->list()->items().size(), 9);
    page->findChild<QAction*>("generic_search_clear")->trigger();
    f.scheduler.advance(1s);
    QTRY_COMPARE(page->list()->items().size(), 12);

    // Create with the proposed code.
    QTest::mouseClick(page->findChild<QWidget*>("generic_list_add"), Qt::LeftButton);
    auto* form = qobject_cast<DetailFamillePage*>(app.navigator().currentPage());
    QVERIFY(form);
    // The code arrives by a request after the form opens; a save pressed before it came would stop
    // on a blank required field.
    QTRY_COMPARE(form->codeField()->text(), QStringLiteral("FAM013"));
    QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral("Épices"));
    QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(app.navigator().currentPage(), top);
    QTRY_VERIFY(probe().rowOf(QStringLiteral("FAM013")) >= 0);

    // Edit with an uploaded picture.
    f.picker.next = PickedFile { QStringLiteral("epices.png"), pngBytes() };
    QTest::mouseClick(
        probe().row(probe().rowOf(QStringLiteral("FAM013")))->findChild<QToolButton*>("generic_row_edit"),
        Qt::LeftButton);
    form = qobject_cast<DetailFamillePage*>(app.navigator().currentPage());
    QVERIFY(form);
    QTest::mouseClick(form->uploadButton(), Qt::LeftButton);
    // A picture in the preview means that the upload was answered and its file read back, so the
    // save below carries the new address.
    QTRY_VERIFY(form->preview()->hasPicture());
    QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(app.navigator().currentPage(), top);
    QTRY_COMPARE(f.controller()->state().value()->page.content.size(), 13);
    QCOMPARE(f.controller()->state().value()->page.content.last().imageUrl,
        QStringLiteral("/uploads/images/familles/1-epices.png"));

    // Delete.
    QTRY_VERIFY(probe().rowOf(QStringLiteral("FAM013")) >= 0);
    QTest::mouseClick(
        probe().row(probe().rowOf(QStringLiteral("FAM013")))->findChild<QToolButton*>("generic_row_delete"),
        Qt::LeftButton);
    QDialog* dialog = nullptr;
    // The dialog is looked up again at each try, and the assignment keeps the one found for the
    // click that follows.
    QTRY_VERIFY((dialog = window.findChild<QDialog*>("famille_delete_dialog")) && dialog->isVisible());
    QTest::mouseClick(dialog->findChild<QPushButton*>("famille_delete_confirm"), Qt::LeftButton);
    QTRY_COMPARE(probe().rowOf(QStringLiteral("FAM013")), -1);
    QCOMPARE(page->list()->items().size(), 12);
    // Status 0 marks a request still without an answer. Waiting until none is left keeps one from
    // being open when the fixture goes.
    QTRY_VERIFY(std::ranges::all_of(f.server.requests(), [](const auto& r) { return r.status != 0; }));
}

QTEST_MAIN(TestFamilleApp)
#include "test_famille_app.moc"
