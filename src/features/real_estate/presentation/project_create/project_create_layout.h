#pragma once

#include "core/theme/app_theme.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QGridLayout;

namespace zantiro::project_create {

inline constexpr int kSpacing = 12;
// The wizard's blue, the units' sold blue.
inline const QColor& kAccent = AppTheme::colors().statusBlue;

// Equal columns chosen by the width: 1 below 420, at most 2 below 700, at most 3 below 980. It
// asks no more width than its widest child: a narrower room takes fewer columns, it never
// pushes the page wider.
class ColumnsGrid final : public QWidget {
public:
    ColumnsGrid(QList<QWidget*> children, int columns, QWidget* parent);
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int n);

    QList<QWidget*> m_children;
    int m_columns;
    int m_placed = 0;
    QGridLayout* m_grid = nullptr;
};

// Side by side with the given weights from 720 wide; stacked below. As narrow as its widest child.
class FlexRow final : public QWidget {
public:
    FlexRow(QList<QWidget*> children, QList<int> weights, QWidget* parent);
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QWidget*> m_children;
    QList<int> m_weights;
    QBoxLayout* m_box = nullptr;
};

// The children one under the other, 12 apart.
QWidget* column(QList<QWidget*> children, QWidget* parent);
// A form card of the wizard in its accent colour.
QWidget* card(
    const QString& icon, const QString& title, const QString& subtitle, QWidget* content, QWidget* parent);

} // namespace zantiro::project_create
