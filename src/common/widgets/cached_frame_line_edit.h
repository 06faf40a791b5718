#pragma once

#include <QLineEdit>
#include <QString>

class QStyleOptionFrame;

namespace zantiro {

// A line edit drawn as the theme draws any other, its rounded frame painted from a picture kept
// once per look: among a long sheet of rows, stroking the frame and clipping the fill to its
// corners was most of what painting a screen of fields cost. The theme leaves this field's own
// frame out (it sets frameLeftOut); the picture is drawn by a stand-in field with the same name
// and properties under the ordinary rules, for each size, state, direction and pixel ratio met.
// Without the theme it is a plain line edit. Not for a field the theme styles by its ancestors
// (a field card): the stand-in has none.
class CachedFrameLineEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool frameLeftOut READ frameLeftOut WRITE setFrameLeftOut)

public:
    explicit CachedFrameLineEdit(QWidget* parent = nullptr);

    bool frameLeftOut() const { return m_frameLeftOut; }
    void setFrameLeftOut(bool leftOut);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap framePicture(const QStyleOptionFrame& option, qreal ratio);
    QPixmap drawFrame(const QStyleOptionFrame& option, qreal ratio) const;

    bool m_frameLeftOut = false;
    // The name and properties the rules read, as part of the picture's key; made again when they
    // change.
    QString m_look;
};

} // namespace zantiro
