#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

#include "core/theme/theme_roles.h"

namespace zantiro {

// An icon on a rounded square tinted with its colour: a section card's, a key figure's, a shell
// badge's. Painted: the accent is the caller's (a tone's, or the colour a Part gives), and no style
// sheet is set per tile.
class IconTile : public QWidget {
    Q_OBJECT

public:
    // The bundled glyph `icon` drawn in `accent` on `accent` at `fill` opacity.
    IconTile(const QString& icon, const QColor& accent, int side, int glyph, double fill = 0.12,
        QWidget* parent = nullptr);
    IconTile(
        const QString& icon, Tone tone, int side, int glyph, double fill = 0.12, QWidget* parent = nullptr);

    QColor accent() const { return m_accent; }
    // Another glyph or colour, as a status changes.
    void setIcon(const QString& icon, const QColor& accent);

    QSize sizeHint() const override { return { m_side, m_side }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QColor m_accent;
    int m_side;
    int m_glyph;
    double m_fill;
    QPixmap m_pixmap;
};

} // namespace zantiro
