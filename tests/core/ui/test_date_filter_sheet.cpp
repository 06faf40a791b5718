// The date filter sheet as its hosts show it: dialog or bottom sheet by width, presets, range picker.

#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "core/ui/date_filter/date_filter_sheet.h"
#include "core/ui/date_filter/date_range_picker_dialog.h"
#include "support/test_output.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zantiro;

namespace {

// 2025-06-18, a Wednesday.
const QDateTime kNow(QDate(2025, 6, 18), QTime(14, 30));

// One call of the sheet's callback. hostStillOpen has to be noted inside the call, because the
// dialog is already destroyed by the time a test reads the list.
struct Choice {
    QDateTime from;
    QDateTime to;
    bool hostStillOpen = false;
};

// The calendar cell of a day of the month on show (days 10 to 20 appear once in any month view).
QRect cellOf(QTableView& view, int day)
{
    // Cells are matched by the text they display and the first hit in row order wins. A day such
    // as 30 may be met first among the last days of the month before, so the search only holds for
    // days displayed once.
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        for (int column = 0; column < view.model()->columnCount(); ++column) {
            const QModelIndex index = view.model()->index(row, column);
            if (index.data().toString() == QString::number(day))
                return view.visualRect(index);
        }
    }
    // No cell shows the day. The callers take center() of the result without checking it, so they
    // must ask for a day that is on show.
    return {};
}

} // namespace

class TestDateFilterSheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }
    void init();
    void cleanup();

    void presentationFollowsWidth_data();
    void presentationFollowsWidth();
    void chipsInTableOrder();
    void presetChoiceIsHandedOverThenCloses();
    void customRange();
    void customRangeButtonCentresItsLabel_data();
    void customRangeButtonCentresItsLabel();

private:
    QDialog* show(int width);
    DateFilterSheet* sheetOf(QDialog* dialog) const { return dialog->findChild<DateFilterSheet*>(); }

    std::unique_ptr<QWidget> m_window;
    // One clock serves the whole class and init() does not rewind it.
    // presetChoiceIsHandedOverThenCloses moves it from 14:30 to 14:35, so chipsInTableOrder, which
    // compares with kNow, has to run earlier. Qt Test runs the slots in the order they are
    // declared.
    ManualScheduler m_clock { kNow };
    QList<Choice> m_choices;
    // Turns null by itself when the dialog is destroyed, which is how the tests tell a dialog that
    // is gone from one that is merely hidden.
    QPointer<QDialog> m_dialog;
};

// Qt Test uses one object for all functions and data rows, so choices from an earlier run would
// otherwise still be counted.
void TestDateFilterSheet::init() { m_choices.clear(); }

void TestDateFilterSheet::cleanup()
{
    // Does nothing when the dialog has already gone, since the pointer is then null. After a test
    // that failed halfway it removes the modal dialog, which would otherwise still block input to
    // the next window.
    delete m_dialog.data();
    m_window.reset();
}

// Opens the sheet over a new window of the given width and returns its dialog, or null when the
// window is not exposed in time. The window is kept in m_window because the caller compares
// geometries with it.
QDialog* TestDateFilterSheet::show(int width)
{
    m_window = std::make_unique<QWidget>();
    m_window->setGeometry(40, 40, width, 760);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    m_dialog = showDateFilterSheet(
        m_window.get(),
        [this](const QDateTime& from, const QDateTime& to) {
            // Visibility is read at the moment of the call, before the dialog can close. m_dialog
            // is only set once showDateFilterSheet has returned, so a call made during it would
            // record false.
            m_choices << Choice { from, to, m_dialog && m_dialog->isVisible() };
        },
        m_clock);
    return m_dialog;
}

void TestDateFilterSheet::presentationFollowsWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("objectName");
    // 1024 and 1023 stand on the two sides of the switch: from 1024 up a dialog is expected, one
    // pixel less gives the bottom sheet.
    QTest::newRow("1280") << 1280 << "dateFilterDialog";
    QTest::newRow("1024") << 1024 << "dateFilterDialog";
    QTest::newRow("1023") << 1023 << "dateFilterBottomSheet";
    QTest::newRow("480") << 480 << "dateFilterBottomSheet";
}

void TestDateFilterSheet::presentationFollowsWidth()
{
    QFETCH(int, width);
    QFETCH(QString, objectName);
    QDialog* dialog = show(width);
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->objectName(), objectName);
    QVERIFY(dialog->isModal());
    const QRect window = m_window->geometry();
    const QRect shown = dialog->geometry();
    if (objectName == QLatin1String("dateFilterDialog")) {
        QCOMPARE(sheetOf(dialog)->width(), 500);
        // The centre of a QRect is rounded to a whole pixel, so an odd and an even width may
        // differ by one.
        QVERIFY(qAbs(shown.center().x() - window.center().x()) <= 1);
    } else {
        QCOMPARE(shown.width(), width);
        QCOMPARE(shown.bottom(), window.bottom());
    }
    // As tall as its content, and the rows as high as the aspect ratio of a column asks.
    QCOMPARE(dialog->size(), dialog->sizeHint());
    const QPushButton* chip = sheetOf(dialog)->chip(DateFilterPreset::today);
    // The height is a whole number of pixels while the division is not, hence the tolerance of one
    // pixel.
    QVERIFY(qAbs(chip->width() / DateFilterSheet::kChipAspectRatio - chip->height()) <= 1.0);
    QVERIFY(dialog->grab().save(test::testOutputDir() + QStringLiteral("/date_filter_%1.png").arg(width)));
    QTest::keyClick(dialog, Qt::Key_Escape);
    // Escape must destroy the dialog, not just hide it, and must not call the callback.
    QTRY_VERIFY(!m_dialog);
    QVERIFY(m_choices.isEmpty());
}

void TestDateFilterSheet::chipsInTableOrder()
{
    DateFilterSheet sheet({}, m_clock);
    QCOMPARE(sheet.now(), kNow);
    const auto* grid = sheet.findChild<QGridLayout*>();
    QVERIFY(grid);
    QStringList labels;
    for (int row = 0; row < grid->rowCount(); ++row) {
        // itemAtPosition gives null for an empty cell and the result is used unchecked, so the
        // eight chips have to fill the grid completely. Reading row by row makes the list follow
        // the order a user reads.
        for (int column = 0; column < grid->columnCount(); ++column)
            labels << qobject_cast<QPushButton*>(grid->itemAtPosition(row, column)->widget())->text();
    }
    QCOMPARE(labels,
        (QStringList { "Aujourd'hui", "Hier", "Cette semaine", "Semaine dernière", "Mois en cours",
            "Mois dernier", "Année en cours", "Année dernière" }));
    QCOMPARE(
        sheet.findChild<QPushButton*>("dateFilterCustomRange")->text(), QStringLiteral("Choisir deux dates"));
    QCOMPARE(sheet.findChild<QPushButton*>("dateFilterCustomRange")->height(), 45);
}

void TestDateFilterSheet::presetChoiceIsHandedOverThenCloses()
{
    QDialog* dialog = show(1280);
    QTRY_VERIFY(dialog->isVisible());
    // Time moves on while the sheet is open: the week still ends at the moment it opened.
    m_clock.advance(std::chrono::minutes(5));
    QTest::mouseClick(sheetOf(dialog)->chip(DateFilterPreset::thisWeek), Qt::LeftButton);
    QTRY_VERIFY(!m_dialog);
    QCOMPARE(m_choices.size(), 1);
    // 18 June 2025 is a Wednesday and the week starts on Monday, so it begins on the 16th at
    // midnight. The end stays 14:30 although the clock now reads 14:35.
    QCOMPARE(m_choices.first().from, QDateTime(QDate(2025, 6, 16), QTime(0, 0)));
    QCOMPARE(m_choices.first().to, kNow);
    // The callback runs first and the dialog closes after it, so a host may still rely on the
    // dialog during the call.
    QVERIFY(m_choices.first().hostStillOpen);
}

void TestDateFilterSheet::customRange()
{
    QDialog* dialog = show(1280);
    QTRY_VERIFY(dialog->isVisible());
    auto* openPicker = sheetOf(dialog)->findChild<QPushButton*>("dateFilterCustomRange");

    QTest::mouseClick(openPicker, Qt::LeftButton);
    QPointer<DateRangePickerDialog> picker = dialog->findChild<DateRangePickerDialog*>("dateRangePicker");
    // Checked without waiting: the click must create the picker and return at once, or the test
    // could not go on to drive it.
    QVERIFY(picker);
    QTRY_VERIFY(picker->isVisible());
    QCOMPARE(picker->calendar()->minimumDate(), QDate(2020, 1, 1));
    // The last selectable day is the 1st of January of the year after the clock's.
    QCOMPARE(picker->calendar()->maximumDate(), QDate(2026, 1, 1));
    QCOMPARE(picker->calendar()->yearShown(), 2025);
    QCOMPARE(picker->calendar()->monthShown(), 6);
    QVERIFY(!picker->range());
    QVERIFY(!picker->findChild<QPushButton*>("dateRangeSave")->isEnabled());

    // Cancelled: nothing chosen, the sheet stays.
    QTest::mouseClick(picker->findChild<QPushButton*>("dateRangeCancel"), Qt::LeftButton);
    // The first picker must be destroyed before the next one opens, since findChild looks it up by
    // name and could return the old one.
    QTRY_VERIFY(!picker);
    QVERIFY(m_choices.isEmpty());
    QVERIFY(m_dialog && m_dialog->isVisible());

    QTest::mouseClick(openPicker, Qt::LeftButton);
    picker = dialog->findChild<DateRangePickerDialog*>("dateRangePicker");
    QVERIFY(picker);
    QTRY_VERIFY(picker->isVisible());
    auto* view = picker->calendar()->findChild<QTableView*>();
    QVERIFY(view);
    // The end before the start starts over; then 12 to 20 June.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellOf(*view, 14).center());
    // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the view.
    // 14 is taken as the start, 12 lies before it and becomes the new start, and 20 then completes
    // the range.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellOf(*view, 12).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellOf(*view, 20).center());
    QCOMPARE(picker->range(), std::make_optional(std::make_pair(QDate(2025, 6, 12), QDate(2025, 6, 20))));
    QVERIFY(picker->grab().save(test::testOutputDir() + QStringLiteral("/date_range_picker.png")));
    QTest::mouseClick(picker->findChild<QPushButton*>("dateRangeSave"), Qt::LeftButton);

    QTRY_VERIFY(!m_dialog);
    QCOMPARE(m_choices.size(), 1);
    QCOMPARE(m_choices.first().from, QDateTime(QDate(2025, 6, 12), QTime(0, 0)));
    // The end is handed over as midnight at the start of the 20th, not as the last moment of that
    // day.
    QCOMPARE(m_choices.first().to, QDateTime(QDate(2025, 6, 20), QTime(0, 0)));
}

void TestDateFilterSheet::customRangeButtonCentresItsLabel_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

// The icon and the text stand together in the middle of the wide button, in either direction.
void TestDateFilterSheet::customRangeButtonCentresItsLabel()
{
    QFETCH(Qt::LayoutDirection, direction);
    // The direction belongs to the whole application and is set before the sheet is built, so that
    // its layout and its button take it from the start.
    QGuiApplication::setLayoutDirection(direction);
    QDialog* dialog = show(1280);
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    auto* button = sheetOf(dialog)->findChild<QPushButton*>("dateFilterCustomRange");
    QCOMPARE(button->isRightToLeft(), direction == Qt::RightToLeft);
    const QImage image = button->grab().toImage();
    // Put back as soon as the picture is taken, so that a failing check below cannot leave the
    // next test running right to left.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // The white of the glyphs on the blue fill, away from the rounded corners.
    QRect label;
    // Collects the bounding box of the light pixels. An empty QRect united with another gives that
    // other one, so the first light pixel starts the box.
    for (int y = 8; y < image.height() - 8; ++y)
        for (int x = 12; x < image.width() - 12; ++x)
            if (image.pixelColor(x, y).lightness() > 200)
                label |= QRect(x, y, 1, 1);
    QVERIFY(label.isValid());
    const int before = label.left();
    // right() is the last column inside the box, hence the 1. In a button 400 wide with glyphs
    // from column 150 to 249, both margins come to 150.
    const int after = image.width() - 1 - label.right();
    QVERIFY2(qAbs(before - after) <= 4, qPrintable(QStringLiteral("%1 | %2").arg(before).arg(after)));
    QVERIFY(image.save(test::testOutputDir()
        + QStringLiteral("/date_filter_custom_%1.png")
              .arg(direction == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"))));
}

QTEST_MAIN(TestDateFilterSheet)
#include "test_date_filter_sheet.moc"
