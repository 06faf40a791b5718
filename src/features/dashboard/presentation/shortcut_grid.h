#pragma once

#include "features/dashboard/domain/cockpit_rules.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QWidget>

namespace zantiro {

// One quick-access tile: its icon on a tinted square, its label below on one line.
class ShortcutTile : public QAbstractButton {
    Q_OBJECT

public:
    ShortcutTile(const QString& label, const QString& iconName, const QColor& accent, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_iconName;
    QColor m_accent;
};

// The tiles in rows of 6, 4 or 3 as the grid is wide (CockpitRules::shortcutsPerRow), 10 apart.
class ShortcutGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTileHeight = 92;

    explicit ShortcutGrid(QWidget* parent = nullptr);

    void setTiles(const QList<ShortcutTile*>& tiles);
    int tilesPerRow() const { return CockpitRules::shortcutsPerRow(width()); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTiles();

    QList<ShortcutTile*> m_tiles;
};

} // namespace zantiro
