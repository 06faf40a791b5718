#pragma once

#include <QLayout>
#include <QList>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace zantiro {

// The fields of one section of the article form: stacked one per line, 10 apart, or (at the
// expanded width) side by side at a fixed width, 12 apart, wrapping onto lines 10 apart.
class ArticleFormGrid : public QLayout {
public:
    ArticleFormGrid(int fieldWidth, QWidget* parent);
    ~ArticleFormGrid() override;

    void setWrapped(bool wrapped);
    bool isWrapped() const { return m_wrapped; }
    int fieldWidth() const { return m_fieldWidth; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_fieldWidth;
    bool m_wrapped = false;
};

// A rounded card with its title in bold above a grid of fields.
QWidget* articleSectionCard(
    const QString& title, const QString& objectName, int fieldWidth, QWidget* parent, ArticleFormGrid*& grid);

// Makes `card` such a section; gives its grid.
ArticleFormGrid* shapeSectionCard(
    QFrame* card, const QString& title, const QString& objectName, int fieldWidth);

// A caption above one control, as one field of a grid (the caption in the subtitle style).
QWidget* gridField(const QString& caption, QWidget* control, QWidget* parent);

// A field of several pieces (a caption, a progress bar, an error text, a box) kept together.
QWidget* fieldColumn(QWidget* parent, QVBoxLayout*& column);

} // namespace zantiro
