#include "common/charts/chart_direction.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>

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
        auto* chart = new QChart;
        chart->legend()->hide();
        chart->setMargins(QMargins(0, 0, 24, 0));
        const QStringList months { QStringLiteral("Jan"), QStringLiteral("Fév"), QStringLiteral("Mar"),
            QStringLiteral("Avr") };
        auto* left = new QValueAxis(chart);
        left->setRange(0, 100000);
        values = left;
        QAbstractAxis* along = nullptr;
        if (kind == Kind::bars) {
            auto* set = new QBarSet(QStringLiteral("CA"));
            *set << 10000 << 20000 << 30000 << 40000;
            auto* bars = new QBarSeries(chart);
            bars->append(set);
            series = bars;
            // Each month's label under its bar, the axis half a month beyond each end.
            auto* axis = new QCategoryAxis(chart);
            axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
            axis->setRange(-0.5, 3.5);
            for (int i = 0; i < months.size(); ++i)
                axis->append(months.at(i), i);
            along = axis;
        } else {
            auto* line = new QLineSeries(chart);
            for (int i = 0; i < months.size(); ++i)
                line->append(i, 10000.0 * (i + 1));
            series = line;
            auto* axis = new QCategoryAxis(chart);
            axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
            axis->setStartValue(0);
            axis->setRange(0, 3);
            for (int i = 0; i < months.size(); ++i)
                axis->append(months.at(i), i);
            along = axis;
        }
        chart->addSeries(series);
        view = new QChartView(chart, &window);
        charts::addDirectedAxes(view, left, along);
        series->attachAxis(left);
        series->attachAxis(along);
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
