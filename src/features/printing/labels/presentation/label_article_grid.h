#pragma once

#include "features/articles/public/article.h"

#include <QFrame>
#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

namespace zantiro {

class ElidedTextLabel;

// One article of the label catalogue: its tick, its reference (or code), its name and its price.
// An article without an id keeps its place but shows nothing.
class LabelArticleTile : public QFrame {
    Q_OBJECT

public:
    LabelArticleTile(const Article& article, bool ticked, const QString& currency, QWidget* parent = nullptr);

    const Article& article() const { return m_article; }
    QCheckBox* checkBox() const { return m_check; }
    QString priceText() const;
    void setTicked(bool ticked);
    void setCurrency(const QString& currency);

signals:
    void tickChanged(qint64 id, bool ticked);

private:
    Article m_article;
    QCheckBox* m_check = nullptr;
    ElidedTextLabel* m_reference = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_price = nullptr;
};

// The tiles in rows of a chosen number of columns, 12 pixels apart, each 2.4 times as wide as high.
// It takes the height its rows need and does not scroll.
class LabelArticleGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSpacing = 12;
    static constexpr double kTileAspect = 2.4;
    static constexpr int kColumnWidth = 332;

    explicit LabelArticleGrid(QWidget* parent = nullptr);

    // floor(width / 332), from 1 to 6.
    static int columnsFor(int width);

    void setColumns(int columns);
    int columns() const { return m_columns; }
    // isTicked tells each tile whether its article's id is ticked.
    void setArticles(
        const QList<Article>& articles, const std::function<bool(qint64)>& isTicked, const QString& currency);
    void setTicked(qint64 id, bool ticked);
    void setCurrency(const QString& currency);
    const QList<LabelArticleTile*>& tiles() const { return m_tiles; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tickChanged(qint64 id, bool ticked);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int tileWidth(int width) const;
    void placeTiles();

    int m_columns = 1;
    QList<LabelArticleTile*> m_tiles;
};

} // namespace zantiro
