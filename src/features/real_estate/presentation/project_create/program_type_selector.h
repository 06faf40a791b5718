#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;

namespace zantiro {

// One project type: its icon above its label (two lines at most); the chosen one in blue.
class ProgramTypeTile final : public QAbstractButton {
    Q_OBJECT

public:
    ProgramTypeTile(const QString& type, const QString& icon, QWidget* parent = nullptr);

    QString type() const { return m_type; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_type;
    QString m_icon;
    bool m_selected = false;
};

// The project types as tiles: 2 a row below 420 px, 3 below 760, else 6, 10 px apart. A tap names
// its type, also the one already chosen.
class ProgramTypeSelector final : public QWidget {
    Q_OBJECT

public:
    explicit ProgramTypeSelector(QWidget* parent = nullptr);

    static int tilesPerRow(int width);
    void setSelected(const QString& type);
    const QList<ProgramTypeTile*>& tiles() const { return m_tiles; }

signals:
    void tapped(const QString& type);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int perRow);

    QList<ProgramTypeTile*> m_tiles;
    QGridLayout* m_grid = nullptr;
    int m_perRow = 0;
};

} // namespace zantiro
