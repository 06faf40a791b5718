// The app ends with a page open above the one that opened it: the pages go before the window,
// so the page below, which awaits the other's close, resumes among live widgets.
#include "app/my_app.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
#include "support/app_fixture.h"

#include <QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// As a list does once the record it opened is closed: it redraws itself.
QCoro::Task<> redrawOnceClosed(Navigator* navigator, QWidget* opened, QPointer<QWidget> list, bool* redrawn)
{
    QCoro::Task<> closing = untilPopped(navigator, opened);
    co_await closing;
    if (!list)
        co_return;
    auto* reload = new QPushButton(QStringLiteral("Recharger"), list);
    reload->setFocus();
    *redrawn = true;
}

} // namespace

class TestAppEnd : public QObject {
    Q_OBJECT

private slots:
    void aPageAwaitingThePageAboveOutlivesTheApp()
    {
        AppFixture f;
        auto window = std::make_unique<QMainWindow>();
        auto app = std::make_unique<MyApp>(*f.container, *window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        Navigator& navigator = app->navigator();
        auto list = std::make_unique<QWidget>();
        QPointer<QWidget> shownList = list.get();
        auto* search = new QLineEdit(list.get());
        navigator.push(std::move(list));
        search->setFocus();
        auto record = std::make_unique<QLabel>(QStringLiteral("Fiche"));
        QWidget* opened = record.get();
        navigator.push(std::move(record));
        bool redrawn = false;
        QCoro::Task<> waiting = redrawOnceClosed(&navigator, opened, shownList, &redrawn);

        // As main() ends: the app, then the window.
        app.reset();
        QVERIFY(redrawn);
        window.reset();
        QVERIFY(!shownList);
    }
};

QTEST_MAIN(TestAppEnd)
#include "test_app_end.moc"
