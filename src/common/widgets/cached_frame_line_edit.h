#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QString>

class QStyleOptionFrame;

namespace zantiro {

// A line edit drawn as the theme draws any other, its rounded frame painted from a picture kept
// once per look: among a long sheet of rows, stroking the frame and clipping the fill to its
// corners was most of what painting a screen of fields cost. The theme leaves this field's own
// frame out (it sets frameLeftOut); the picture is drawn by a stand-in field with the same name
// and properties under the ordinary rules, for each size, state, direction and pixel ratio met.
// At rest (no focus, no selection, a plain text that fits), the whole field, frame and text, is
// drawn from a picture kept for every field of the same look, font and colours showing the same
// text, drawn once by an ordinary stand-in field. Focused, it paints as a line edit does. Without the theme
// it is a plain line edit. Not for a field the theme styles by its ancestors (a field card): the stand-in has
// none.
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
    // The frame from its picture, then the line edit's own paint over it.
    void paintInPlace(const QStyleOptionFrame& option, QPaintEvent* event);
    // Whether the field shows what a picture of its look and text shows: nothing drawn from the
    // focus, a selection, a drag or a hidden text.
    bool drawnAtRest(const QStyleOptionFrame& option) const;
    struct RestKnown {
        QPixmap picture;
        // Its text may not fit: the field paints itself.
        bool ownPaint = false;
    };
    // The picture of a field of this look and text at rest, when one was made.
    RestKnown restPicture(const QStyleOptionFrame& option);
    // The picture of its look and text, drawn by an ordinary field alike.
    void capture();
    QPixmap drawAtRest(const QStyleOptionFrame& option) const;
    // An ordinary field with this one's name, properties, direction and size.
    void lookAlike(QLineEdit& standIn) const;
    // A line edit keeps where its text starts from its last paint; a click or the keyboard
    // arriving after paints from a picture gets it from a paint of its own first.
    void catchUp();
    const QString& look();
    QPixmap framePicture(const QStyleOptionFrame& option, qreal ratio);
    QPixmap drawFrame(const QStyleOptionFrame& option, qreal ratio) const;

    bool m_frameLeftOut = false;
    // Painting as a line edit does, to know again where its text lies.
    bool m_ownPaint = false;
    bool m_captureAsked = false;
    // Painted from a picture since the line edit last painted itself.
    bool m_behind = false;
    // A drag over the field shows where it would drop.
    bool m_dragOver = false;
    // The name and properties the rules read, as part of the picture's key; made again when they
    // change.
    QString m_look;
};

} // namespace zantiro
