// Scrolling a form with the wheel passes over its drop-downs: only one the user went into (a
// click, Tab) takes the wheel and changes its value.
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

using zantiro::AppTheme;

class TestDropDownWheel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }
    void wheelOverADropDown_data();
    void wheelOverADropDown();
    void theWheelGivesNoFocus();
};

void TestDropDownWheel::wheelOverADropDown_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<bool>("passedOn");
    // One notch down from the first entry.
    QTest::newRow("unfocused") << false << false << 0 << true;
    QTest::newRow("unfocused editable") << true << false << 0 << true;
    QTest::newRow("focused") << false << true << 1 << false;
    QTest::newRow("focused editable") << true << true << 1 << false;
}

void TestDropDownWheel::wheelOverADropDown()
{
    QFETCH(bool, editable);
    QFETCH(bool, focused);
    QFETCH(int, expectedIndex);
    QFETCH(bool, passedOn);

    QScrollArea page;
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    auto* combo = new QComboBox(form);
    combo->setEditable(editable);
    combo->addItems({ QStringLiteral("Mensuel"), QStringLiteral("Trimestriel"), QStringLiteral("Annuel") });
    column->addWidget(combo);
    column->addSpacing(2000);
    page.setWidget(form);
    page.resize(400, 300);
    page.show();
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    if (focused) {
        combo->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(combo->hasFocus());
    } else {
        page.setFocus();
        QVERIFY(!combo->hasFocus());
    }

    const QPointF at(combo->rect().center());
    QWheelEvent notch(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    // Qt hands a real wheel to each widget unaccepted, and on to its parent while nobody takes it.
    notch.ignore();
    QApplication::sendEvent(combo, &notch);

    QCOMPARE(combo->currentIndex(), expectedIndex);
    // Not taken: Qt hands it on to the page around, which scrolls.
    QCOMPARE(!notch.isAccepted(), passedOn);
}

// The wheel passing over a drop-down does not make it the focused one (which would then let the
// next notch change it).
void TestDropDownWheel::theWheelGivesNoFocus()
{
    QComboBox combo;
    combo.ensurePolished();
    QVERIFY((combo.focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);
    QVERIFY((combo.focusPolicy() & Qt::StrongFocus) == Qt::StrongFocus);
}

QTEST_MAIN(TestDropDownWheel)
#include "test_drop_down_wheel.moc"
