#pragma once

#include "features/real_estate/domain/real_estate_dashboard.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;

namespace zantiro {

// A card frame of the overview: white, a pale border, rounded corners.
QFrame* overviewCard(const QString& objectName, QWidget* parent = nullptr);
// The same look on a card of its own class.
void styleOverviewCard(QFrame* frame, const QString& objectName);
// A heading in bold dark type.
QLabel* overviewTitle(const QString& text, QWidget* parent);
// The bundled glyph `icon` on a disc tinted with `color`, `side` across.
QWidget* tintedDisc(const QString& icon, const QColor& color, int side, int glyph, QWidget* parent);

// One key figure: its label in small grey type, the value in large extra-bold type in its colour
// (dark slate without one), the detail in that colour, and a thin bar filled to the progress.
class KpiTile : public QFrame {
    Q_OBJECT

public:
    struct Params {
        QString label;
        QString value;
        std::optional<QString> detail {};
        std::optional<QColor> color {};
        std::optional<double> progress {}; // 0..1, clamped
    };

    explicit KpiTile(Params params, QWidget* parent = nullptr);

    const Params& params() const { return m_params; }
    // The filled part of the bar (0..1); none without a bar.
    std::optional<double> barFill() const;

private:
    Params m_params;
};

struct MiniStatRow {
    QString label;
    QString value;
};

// A summary that leads to another tab: its icon in a tinted circle, the title, label and value
// lines, and a link at the bottom.
class MiniStatCard : public QFrame {
    Q_OBJECT

public:
    struct Params {
        QString icon;
        QColor color;
        QString title;
        QList<MiniStatRow> rows;
        std::function<void()> onTap;
        QString linkLabel;
    };

    explicit MiniStatCard(Params params, QWidget* parent = nullptr);
};

// A ring filled to the percent (clamped to 0..100) with the percent written in its middle.
class ProgressRing : public QWidget {
    Q_OBJECT

public:
    explicit ProgressRing(int percent, QWidget* parent = nullptr);

    int shownPercent() const { return m_percent; }
    QString centreText() const { return QString::number(m_percent) + QLatin1Char('%'); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_percent;
};

// One line of a project's activity: its kind's icon and colour, the date and time, the
// description and who did it.
class ActivityTile : public QWidget {
    Q_OBJECT

public:
    explicit ActivityTile(const RealEstateActivity& activity, QWidget* parent = nullptr);

    // "UNITE" a building, "PAIEMENT" payments, "DOCUMENT" a document, "COUT" a cart; else grey.
    static QString iconOf(const QString& type);
    static QColor colorOf(const QString& type);
};

} // namespace zantiro
