#pragma once

#include <QColor>
#include <QStaticText>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace zantiro {

// One line of text cut with an ellipsis when it does not fit; lighter than a QLabel, since the
// list draws hundreds of them. A title may take a second line rather than be cut.
class ElidedLabel : public QWidget {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    // The side the text keeps in the layout's direction (AlignLeft, the default: the start;
    // AlignRight the end), or AlignHCenter.
    void setAlignment(Qt::Alignment logical);
    // Pixel size and weight of the font.
    void setTextStyle(int pixelSize, QFont::Weight weight);
    // Up to two lines, broken between words, before the text is cut.
    void setTwoLines(bool twoLines);
    // Whether the text is cut to fit.
    bool isElided() const;
    // The least width that shows the text whole: its widest word when it may take two lines.
    int wholeWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The lines drawn in this width, the last one cut when the text does not fit.
    QStringList linesFor(int width) const;

    // The one line to draw in this width, shaped once: whole when it fits, else cut.
    void shapeLine(int width);
    static QStaticText shapedLine(const QString& text, const QFont& font, Qt::LayoutDirection direction);

    QString m_text;
    bool m_twoLines = false;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    // What the last paint drew and for which width: shaping the text is the costly part, so a
    // line is shaped once, kept with its glyphs, and shaped again only when it or the width change.
    QString m_shown;
    QStaticText m_line;
    int m_shownWidth = -1;
    bool m_wrapped = false; // on two lines at m_shownWidth
};

} // namespace zantiro
