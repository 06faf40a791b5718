#include "app/window_geometry.h"
#include "support/offscreen_screens.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

using namespace zantiro;

class TestWindowGeometry : public QObject {
    Q_OBJECT

private slots:
    void staysWithinTheScreen_data();
    void staysWithinTheScreen();
    void aShownWindowKeepsItsFrameOnTheScreen_data();
    void aShownWindowKeepsItsFrameOnTheScreen();
};

void TestWindowGeometry::staysWithinTheScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("minimum");
    // A laptop with a task bar below, a laptop with a title bar of 30 pixels, a netbook with a top
    // panel, a large screen.
    QTest::newRow("1366x768 task bar")
        << QRect(0, 0, 1366, 728) << QMargins() << QSize(1280, 728) << QSize(1024, 700);
    QTest::newRow("1366x768 framed") << QRect(0, 0, 1366, 768) << QMargins(1, 30, 1, 1) << QSize(1280, 737)
                                     << QSize(1024, 700);
    QTest::newRow("1024x600 top panel")
        << QRect(0, 24, 1024, 576) << QMargins() << QSize(1024, 576) << QSize(1024, 576);
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1040) << QMargins(1, 30, 1, 1) << QSize(1280, 800)
                               << QSize(1024, 700);
}

void TestWindowGeometry::staysWithinTheScreen()
{
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QSize, size);
    QFETCH(QSize, minimum);
    const WindowPlacement placement = placeWindow(available, frame);
    QCOMPARE(placement.geometry.size(), size);
    QCOMPARE(placement.minimumSize, minimum);
    const QRect withFrame = placement.geometry.marginsAdded(frame);
    QVERIFY2(available.contains(withFrame),
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(withFrame.x())
                       .arg(withFrame.y())
                       .arg(withFrame.width())
                       .arg(withFrame.height())));
    // Centred: as much room on each side, give or take the odd pixel.
    QVERIFY(qAbs((withFrame.left() - available.left()) - (available.right() - withFrame.right())) <= 1);
    QVERIFY(qAbs((withFrame.top() - available.top()) - (available.bottom() - withFrame.bottom())) <= 1);
}

void TestWindowGeometry::aShownWindowKeepsItsFrameOnTheScreen_data()
{
    QTest::addColumn<int>("screen");
    QTest::newRow("1366x768") << 0;
    QTest::newRow("1024x600") << 1;
}

// On each screen of the test platform (see main below), the window as main() prepares it.
void TestWindowGeometry::aShownWindowKeepsItsFrameOnTheScreen()
{
    QFETCH(int, screen);
    const QList<QScreen*> screens = QGuiApplication::screens();
    QVERIFY(screen < screens.size());
    QMainWindow window;
    window.setScreen(screens.at(screen));
    window.move(screens.at(screen)->geometry().topLeft());
    fitWindowToScreen(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    keepWindowOnScreen(window);
    const QRect available = screens.at(screen)->availableGeometry();
    QVERIFY(available.contains(window.frameGeometry()));
    // The platform draws a frame of its own around the window: the window is what is left.
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(),
        frame.right() - inside.right(), frame.bottom() - inside.bottom());
    QCOMPARE(window.size(), QSize(1280, 800).boundedTo(available.marginsRemoved(margins).size()));
    QVERIFY(window.minimumWidth() <= available.width() && window.minimumHeight() <= available.height());
}

int main(int argc, char** argv)
{
    // A laptop screen and a netbook screen beside it.
    zantiro::test::useOffscreenScreens({ QRect(0, 0, 1366, 768), QRect(1366, 0, 1024, 600) });
    QApplication app(argc, argv);
    TestWindowGeometry test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_geometry.moc"
