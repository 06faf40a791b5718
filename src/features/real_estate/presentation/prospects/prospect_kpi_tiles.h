#pragma once

#include "common/widgets/kit/tap_area.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace zantiro {

// One key figure of the pipeline; a tile with an action filters the list and shows it.
class ProspectKpiTile final : public TapArea {
    Q_OBJECT

public:
    ProspectKpiTile(const QString& iconName, const QColor& color, const QString& label,
        const QString& explanation, std::function<void()> onTap, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QString valueText() const;
    void setValueText(const QString& value);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isTappable() const { return m_tappable; }

private:
    void restyle();

    QString m_label;
    QColor m_color;
    bool m_tappable;
    bool m_selected = false;
    QLabel* m_value;
    QLabel* m_filterIcon = nullptr;
};

// The tiles four to a line from 900, two from 460, else one, with 12-pixel gaps.
class ProspectKpiRow final : public QWidget {
public:
    explicit ProspectKpiRow(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("prospect_kpi_row"));
    }
    void add(QWidget* tile) { m_tiles.append(tile); }
    static int perLine(int width) { return width >= 900 ? 4 : width >= 460 ? 2 : 1; }
    void place();

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    QList<QWidget*> m_tiles;
};

} // namespace zantiro
