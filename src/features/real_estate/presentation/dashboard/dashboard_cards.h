#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace zantiro {

class ProviderContainer;

// The dashboard's own colours.
inline const QString kDashGreen = QStringLiteral("#0CA30C");
inline const QString kDashRed = QStringLiteral("#D03B3B");
inline const QString kDashGrey = QStringLiteral("#64748B");
inline const QString kDashAmber = QStringLiteral("#F9A825");
inline const QString kDashBlue = QStringLiteral("#1565C0");
inline const QString kDashViolet = QStringLiteral("#7C3AED");

// A wrapping plain text.
QLabel* dashboardWords(const QString& text, QWidget* parent, const QString& style = {});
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
    QString trendColour() const;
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
