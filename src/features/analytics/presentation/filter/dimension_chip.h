#pragma once

#include "core/state/providers.h"
#include "features/analytics/public/analytics_filter.h"

#include <QFrame>
#include <QString>

class QPushButton;
class QToolButton;

namespace zantiro {

class ProviderContainer;

// One dimension of the filter: its name while unset; once set, the chosen entry's label (or
// "Dépôt #12" while the list has no such entry) and a delete mark that clears it alone.
class DimensionChip : public QFrame {
    Q_OBJECT

public:
    DimensionChip(ProviderContainer& container, AnalyticsDimension dimension, const QString& baseLabel,
        QWidget* parent = nullptr);
    ~DimensionChip() override;

    void showFilter(const AnalyticsFilter& filter);
    QString text() const;
    bool isActive() const { return m_id.has_value(); }
    QPushButton* button() const { return m_button; }
    QToolButton* clearButton() const { return m_clear; }

    // The bundled glyph of each dimension.
    static QString iconFor(AnalyticsDimension dimension);

private:
    void showLabel();
    void openPicker();

    ProviderContainer& m_container;
    AnalyticsDimension m_dimension;
    QString m_baseLabel;
    std::optional<qint64> m_id;
    QPushButton* m_button;
    QToolButton* m_clear;
    // Watched only while the chip names an entry.
    ProviderSubscription m_list;
};

} // namespace zantiro
