/*
 * Checks that a tooltip with its own delay appears only once that delay has run, and that leaving
 * the widget hides or cancels it. Events are sent straight to the widget and the delay runs on a
 * ManualScheduler moved by hand. The steps build on each other: the first tip must be gone before
 * the pointer enters again.
 */
#include "core/ui/delayed_tool_tip.h"

#include "core/platform/clock.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWidget>

using namespace zantiro;

class TestDelayedToolTip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsAfterItsOwnDelay();
};

void TestDelayedToolTip::showsAfterItsOwnDelay()
{
    QWidget widget;
    widget.setToolTip(QStringLiteral("Articles"));
    widget.resize(60, 40);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    ManualScheduler time;
    DelayedToolTip::install(&widget, time, std::chrono::milliseconds(150));

    // The style's own tooltip event is swallowed.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&widget, &help);
    QVERIFY(!QToolTip::isVisible());

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&widget, &enter);
    time.advance(std::chrono::milliseconds(149));
    QVERIFY(!QToolTip::isVisible());
    // 149 + 1 reaches the 150 ms given to install, so the tip is due on that very millisecond.
    time.advance(std::chrono::milliseconds(1));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Articles"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &leave);
    QTRY_VERIFY(!QToolTip::isVisible());

    // Leaving before the delay ends shows nothing.
    QApplication::sendEvent(&widget, &enter);
    time.advance(std::chrono::milliseconds(100));
    QApplication::sendEvent(&widget, &leave);
    // Leaving must remove the scheduled call itself.
    QCOMPARE(time.pendingCount(), 0);
    time.advance(std::chrono::milliseconds(100));
    QVERIFY(!QToolTip::isVisible());
}

QTEST_MAIN(TestDelayedToolTip)
#include "test_delayed_tool_tip.moc"
