#include "core/ui/delayed_tool_tip.h"

#include <QElapsedTimer>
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
    DelayedToolTip::install(&widget, std::chrono::milliseconds(150));

    // The style's own tooltip event is swallowed.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&widget, &help);
    QVERIFY(!QToolTip::isVisible());

    QElapsedTimer clock;
    clock.start();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&widget, &enter);
    QVERIFY(!QToolTip::isVisible());
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(clock.elapsed() >= 140);
    QCOMPARE(QToolTip::text(), QStringLiteral("Articles"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &leave);
    QTRY_VERIFY(!QToolTip::isVisible());
}

QTEST_MAIN(TestDelayedToolTip)
#include "test_delayed_tool_tip.moc"
