#pragma once

#include <QLabel>
#include <QString>

QT_BEGIN_NAMESPACE
class QFontMetrics;
QT_END_NAMESPACE

namespace zantiro {

// Texts from the server can be of any length; measuring or shaping megabytes freezes the window.
// Only a prefix this long is ever measured or drawn: far more than any line can show.
inline constexpr qsizetype kShownTextPrefix = 512;

// The text itself, or its prefix followed by an ellipsis.
QString boundedText(const QString& text);
// The text cut with an ellipsis to fit the width, worked out from its bounded prefix only.
QString elideBounded(const QFontMetrics& metrics, const QString& text, int width);

// A one-line label for a server text: it takes the width its layout gives and shows the text cut
// to it, so neither its size nor its painting depends on the text's length. The text starts on the
// layout's leading side, whatever the direction of its own characters.
class ElidedTextLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedTextLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_fullText; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void alignToLayout();

    QString m_fullText;
};

} // namespace zantiro
