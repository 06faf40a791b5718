#pragma once

#include "features/analytics/public/analytics_models.h"

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QString>

namespace zantiro {

// The period-over-period pill of a figure: the tone and arrow follow the direction alone, the
// sign of the text the variation (the two are not reconciled: a rise of costs is green too).
class TrendBadge : public QFrame {
    Q_OBJECT

public:
    struct Look {
        QColor tone;
        QString icon; // a bundled glyph name
        QString text;
    };
    static Look lookOf(const Trend& trend);

    explicit TrendBadge(const Trend& trend, QWidget* parent = nullptr);

    QString text() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Drawn by itself (a tinted pill, the arrow, the figure): three widgets and a style of their
    // own in every key figure cost the analytics' first frame more than drawing them.
    QFont textFont() const;

    Look m_look;
    QPixmap m_icon;
};

} // namespace zantiro
