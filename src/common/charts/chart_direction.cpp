#include "common/charts/chart_direction.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGraphicsLayout>
#include <QMargins>
#include <QPointer>

namespace zantiro::charts {

namespace {

// Lives as the view's child and watches that view only, so it never outlives what it asks.
class AxisDirection : public QObject {
public:
    AxisDirection(QChartView* view, QAbstractAxis* values, QAbstractAxis* along)
        : QObject(view)
        , m_view(view)
        , m_values(values)
        , m_along(along)
        , m_margins(view->chart()->margins())
    {
        view->installEventFilter(this);
    }

    void place(bool first)
    {
        QChart* chart = m_view->chart();
        if (!chart || !m_values || !m_along)
            return;
        const bool rtl = m_view->layoutDirection() == Qt::RightToLeft;
        const Qt::Alignment side = rtl ? Qt::AlignRight : Qt::AlignLeft;
        if (first) {
            chart->addAxis(m_values, side);
            chart->addAxis(m_along, Qt::AlignBottom);
        } else if (m_values->alignment() != side) {
            // An axis keeps its side once added: take it out and add it again, with its series.
            QList<QAbstractSeries*> shown;
            for (QAbstractSeries* series : chart->series()) {
                if (series->attachedAxes().contains(m_values))
                    shown.append(series);
            }
            chart->removeAxis(m_values);
            chart->addAxis(m_values, side);
            for (QAbstractSeries* series : std::as_const(shown))
                series->attachAxis(m_values);
        }
        m_along->setReverse(rtl);
        chart->setMargins(rtl
                ? QMargins(m_margins.right(), m_margins.top(), m_margins.left(), m_margins.bottom())
                : m_margins);
        if (!first) {
            // The chart lays its axes out again on a resize only.
            chart->layout()->invalidate();
            chart->layout()->activate();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::LayoutDirectionChange)
            place(false);
        return QObject::eventFilter(watched, event);
    }

private:
    QChartView* m_view;
    QPointer<QAbstractAxis> m_values;
    QPointer<QAbstractAxis> m_along;
    QMargins m_margins;
};

} // namespace

void addDirectedAxes(QChartView* view, QAbstractAxis* values, QAbstractAxis* along)
{
    auto* direction = new AxisDirection(view, values, along);
    direction->place(true);
}

} // namespace zantiro::charts
