#include "common/charts/chart_view.h"
#include "core/theme/app_theme.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QTest>

using namespace zantiro;

namespace {

enum class Kind { bars, line };

// Four months of a chart in a view 480 wide, with 24 px kept after the last month.
struct MonthChart {
    QWidget window;
    QChartView* view = nullptr;
    QAbstractSeries* series = nullptr;
    QAbstractAxis* values = nullptr;

    MonthChart(Kind kind, Qt::LayoutDirection direction)
    {
        window.setLayoutDirection(direction);
        charts::ChartDrawing drawing;
        drawing.margins = QMargins(0, 0, 24, 0);
        const QStringList months { QStringLiteral("Jan"), QStringLiteral("Fév"), QStringLiteral("Mar"),
            QStringLiteral("Avr") };
        drawing.values = { .kind = charts::ChartAxis::Kind::figures, .from = 0, .to = 100000 };
        for (int i = 0; i < months.size(); ++i)
            drawing.along.labels.append({ months.at(i), double(i) });
        if (kind == Kind::bars) {
            charts::ChartSeries bars { .kind = charts::ChartSeries::Kind::bars };
            bars.sets = { { QStringLiteral("CA"), Qt::blue, { 10000, 20000, 30000, 40000 } } };
            drawing.series = { bars };
            // Each month's label under its bar, the axis half a month beyond each end.
            drawing.along.from = -0.5;
            drawing.along.to = 3.5;
        } else {
            charts::ChartSeries line { .kind = charts::ChartSeries::Kind::line };
            for (int i = 0; i < months.size(); ++i)
                line.points.append({ double(i), 10000.0 * (i + 1) });
            drawing.series = { line };
            drawing.along.start = 0;
            drawing.along.to = 3;
        }
        view = qobject_cast<QChartView*>(charts::drawChart(drawing, &window));
        series = view->chart()->series().value(0);
        values = view->chart()->axes(Qt::Vertical).value(0);
        view->resize(480, 240);
        window.resize(480, 240);
    }

    // Where the month of that index stands across the view.
    qreal monthX(int index) const { return view->chart()->mapToPosition(QPointF(index, 10), series).x(); }
};

} // namespace

class TestChartDirection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void chartReadsInItsDirection_data();
    void chartReadsInItsDirection();
};

void TestChartDirection::initTestCase() { AppTheme::apply(*qApp); }

void TestChartDirection::chartReadsInItsDirection_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("switched");
    QTest::newRow("bars, left to right") << Kind::bars << Qt::LeftToRight << false;
    QTest::newRow("bars, right to left") << Kind::bars << Qt::RightToLeft << false;
    QTest::newRow("line, left to right") << Kind::line << Qt::LeftToRight << false;
    QTest::newRow("line, right to left") << Kind::line << Qt::RightToLeft << false;
    // The language changes while the chart is shown.
    QTest::newRow("bars, turned right to left") << Kind::bars << Qt::RightToLeft << true;
    QTest::newRow("line, turned back left to right") << Kind::line << Qt::LeftToRight << true;
}

void TestChartDirection::chartReadsInItsDirection()
{
    QFETCH(Kind, kind);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, switched);
    const Qt::LayoutDirection other = direction == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
    MonthChart chart(kind, switched ? other : direction);
    QVERIFY(chart.view && chart.series && chart.values);
    chart.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart.window));
    if (switched)
        chart.window.setLayoutDirection(direction);
    const bool rtl = direction == Qt::RightToLeft;

    // The first month at the start: the left, or the right in Arabic.
    QTRY_VERIFY(rtl ? chart.monthX(0) > chart.monthX(3) : chart.monthX(0) < chart.monthX(3));
    // The amounts stand at the start too, their labels between the plot and that edge.
    QCOMPARE(chart.values->alignment(), rtl ? Qt::AlignRight : Qt::AlignLeft);
    const QRectF plot = chart.view->chart()->plotArea();
    const qreal before = plot.left();
    const qreal after = chart.view->width() - plot.right();
    QTRY_VERIFY(rtl ? after > before : before > after);
    // The series still stands on the amounts, and the room after the last month moved with it.
    QVERIFY(chart.series->attachedAxes().contains(chart.values));
    QCOMPARE(chart.view->chart()->margins(), rtl ? QMargins(24, 0, 0, 0) : QMargins(0, 0, 24, 0));
}

QTEST_MAIN(TestChartDirection)
#include "test_chart_direction.moc"
