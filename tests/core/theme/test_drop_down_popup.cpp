// A drop-down's list shows every entry whole, however narrow the field: it opens wider, from the
// field's reading-start edge.
#include "core/theme/app_theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

using zantiro::AppTheme;

class TestDropDownPopup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }
    void theListShowsEveryEntryWhole_data();
    void theListShowsEveryEntryWhole();
};

void TestDropDownPopup::theListShowsEveryEntryWhole_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QStringList>("entries");
    const QStringList modes { QStringLiteral("MOCK (test)"), QStringLiteral("Linux — CUPS (lp)"),
        QStringLiteral("WiFi / LAN — TCP (IP:9100)") };
    QStringList many;
    for (int i = 0; i < 20; ++i)
        many.append(QStringLiteral("Dépôt %1 — Zone industrielle de Sidi Rezig").arg(i + 1));
    QTest::newRow("left to right") << Qt::LeftToRight << modes;
    QTest::newRow("right to left") << Qt::RightToLeft << modes;
    QTest::newRow("a list that scrolls") << Qt::LeftToRight << many;
    QTest::newRow("a list that scrolls, right to left") << Qt::RightToLeft << many;
}

void TestDropDownPopup::theListShowsEveryEntryWhole()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QStringList, entries);
    QWidget window;
    window.setLayoutDirection(direction);
    window.setGeometry(150, 100, 500, 300);
    auto* combo = new QComboBox(&window);
    combo->addItems(entries);
    combo->setGeometry(180, 20, 140, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    combo->showPopup();
    QWidget* popup = combo->view()->window();
    QTRY_VERIFY(popup->isVisible());
    QAbstractItemView* view = combo->view();
    const int widest = view->sizeHintForColumn(0);
    QVERIFY2(view->viewport()->width() >= widest,
        qPrintable(
            QStringLiteral("entries %1 px wide in a list of %2").arg(widest).arg(view->viewport()->width())));
    // Never narrower than the field, and hung from the edge a reader starts from.
    QVERIFY(popup->width() >= combo->width());
    const QRect field(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    if (direction == Qt::LeftToRight)
        QCOMPARE(popup->geometry().left(), field.left());
    else
        QCOMPARE(popup->geometry().right(), field.right());
    combo->hidePopup();
}

QTEST_MAIN(TestDropDownPopup)
#include "test_drop_down_popup.moc"
