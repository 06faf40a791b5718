#pragma once

#include "features/analytics/public/analytics_models.h"

#include <QColor>
#include <QFrame>
#include <QString>

#include <optional>

namespace zantiro {

class ElidedLabel;
class TrendBadge;

// The tile of one key figure: its tinted icon, the figure (already formatted) above its name, an
// optional third line and, with a trend, the trend's badge. Each text keeps to one line.
class KpiCard : public QFrame {
    Q_OBJECT

public:
    struct Content {
        QString label;
        QString value;
        QString icon; // a bundled glyph name
        QColor color;
        std::optional<Trend> trend;
        std::optional<QString> caption;
    };

    explicit KpiCard(const Content& content, QWidget* parent = nullptr);

    ElidedLabel* valueLabel() const { return m_value; }
    ElidedLabel* nameLabel() const { return m_label; }
    // Null without a caption, or without a trend.
    ElidedLabel* captionLabel() const { return m_caption; }
    TrendBadge* badge() const { return m_badge; }
    // The figure's font size: smaller than the usual one where the tile is too narrow for it.
    int valuePixelSize() const { return m_valuePx; }

    static constexpr int kValuePx = 20;
    static constexpr int kSmallestValuePx = 12;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitValue();

    ElidedLabel* m_value;
    ElidedLabel* m_label;
    ElidedLabel* m_caption = nullptr;
    TrendBadge* m_badge = nullptr;
    int m_valuePx = kValuePx;
};

} // namespace zantiro
