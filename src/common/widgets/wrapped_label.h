#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

#include <memory>

class QTextLayout;

namespace zantiro {

// A label of words that wrap, which shapes its text once and breaks it into lines for each width it
// is measured at, to the sizes a QLabel gives. A label shapes its text anew for each width: a layout
// asks a wrapped label a dozen of them before a page first shows, and shaping is most of what
// building the sign-in page costs (and an emoji, kept by the colour font as a PNG, is decoded each
// time). A text or a set-up a label lays out otherwise (a mnemonic, a tab, a line break, rich
// text, a justified line, right-to-left words) is measured by the label itself.
class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(const QString& text, QWidget* parent = nullptr);
    ~WrappedLabel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    bool measuresItself() const;
    QSize sizeFor(int width) const;
    QSize textSize(int width) const;

    mutable QString m_shapedText;
    mutable QFont m_shapedFont;
    mutable std::unique_ptr<QTextLayout> m_shaped;
};

} // namespace zantiro
