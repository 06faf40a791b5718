#pragma once

#include "features/analytics/public/analytics_models.h"

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;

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

private:
    QLabel* m_text;
};

} // namespace zantiro
