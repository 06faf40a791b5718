#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

namespace zantiro {

// A label for a server text over at most `maxLines` lines: the text wraps at word ends and its
// last line ends with an ellipsis when it does not fit, so it is never cut through the middle of a
// line. Its height follows its width.
class ElidedLinesLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLinesLabel(int maxLines, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_fullText; }
    // Whether the text shown is shorter than the full text.
    bool isElided() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList linesFor(int width) const;
    void refresh();

    int m_maxLines;
    QString m_fullText;
    void forgetLayouts() const;

    // The widths last laid out and their lines: a layout asks its width and the size hint's width
    // over and over, and a list of rows asks it of every row on each pass.
    struct LaidOut {
        int width = -1;
        QStringList lines;
    };
    static constexpr int kLaidOutKept = 3;
    mutable LaidOut m_laidOut[kLaidOutKept];
    mutable int m_nextLaidOut = 0;
};

} // namespace zantiro
