#pragma once

#include "core/theme/app_theme.h"

#include <QColor>
#include <QFrame>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace zantiro {

class ProviderContainer;

// The dashboard's own colours, named by the theme.
inline const QColor kDashGreen = AppTheme::colors().statusGreen;
inline const QColor kDashRed = AppTheme::colors().statusRed;
inline const QColor kDashGrey = AppTheme::colors().slate;
inline const QColor kDashAmber = AppTheme::colors().statusAmber;
inline const QColor kDashBlue = AppTheme::colors().statusBlue;
inline const QColor kDashViolet = AppTheme::colors().figureViolet;

// A wrapping plain text in its role.
QLabel* dashboardWords(const QString& text, QWidget* parent, Role role = Role::none);
// What a card shows when it has nothing.
QLabel* dashboardNote(const QString& text, QWidget* parent);
// A white card: its title above `content`, which it takes.
QWidget* dashboardCard(const QString& title, QWidget* content, QWidget* parent);

// One key figure: its title, the amount and, when the server gave one, the trend against last
// month; a neutral figure draws its trend in grey.
class RealEstateKpiCard : public QFrame {
    Q_OBJECT

public:
    struct Params {
        QString title {};
        QString value {};
        std::optional<double> delta {};
        bool neutral = false;
        QString explanation {}; // empty: none
    };
    RealEstateKpiCard(Params params, ProviderContainer& container, QWidget* parent = nullptr);

    const Params& params() const { return m_params; }
    // "↑ 4.8 % vs mois dernier" without its arrow; empty without a delta.
    QString trendText() const;
    QColor trendColour() const;
    bool trendsUp() const { return m_params.delta && *m_params.delta >= 0; }
    QLabel* infoIcon() const { return m_info; }

private:
    Params m_params;
    QLabel* m_info = nullptr;
};

// A dot of its colour, the label and " : " in grey, the count in bold.
class MiniCount : public QWidget {
    Q_OBJECT

public:
    MiniCount(const QString& label, int count, const QColor& colour, QWidget* parent = nullptr);
    QString label() const { return m_label; }
    int count() const { return m_count; }

private:
    QString m_label;
    int m_count;
};

} // namespace zantiro
