#include "common/widgets/cached_frame_line_edit.h"

#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVariant>

#include <cmath>
#include <utility>

namespace zantiro {

namespace {

// The mark the theme's rule for these fields selects on; the stand-in goes without it.
constexpr const char* kMark = "frameFromCache";

struct FrameLook {
    QSize size;
    qreal ratio;
    int state;
    int direction;
    QString look;

    bool operator==(const FrameLook& other) const
    {
        return size == other.size && qFuzzyCompare(ratio, other.ratio) && state == other.state
            && direction == other.direction && look == other.look;
    }
};

size_t qHash(const FrameLook& look, size_t seed = 0)
{
    return qHashMulti(seed, look.size.width(), look.size.height(), look.state, look.direction, look.look);
}

// All that a line edit at rest draws from: its frame's look, then its font, colours, alignment,
// margins and the text it shows (the placeholder when it is empty).
struct RestLook {
    FrameLook frame;
    QFont font;
    QPalette palette;
    int alignment;
    QMargins margins;
    QString text;
    bool placeholder;

    bool operator==(const RestLook& other) const
    {
        return alignment == other.alignment && placeholder == other.placeholder && text == other.text
            && margins == other.margins && frame == other.frame && font == other.font
            && palette == other.palette;
    }
};

size_t qHash(const RestLook& look, size_t seed = 0)
{
    return qHashMulti(seed, look.frame, look.text, look.alignment);
}

// A field at rest shows its text whole or cut by where its caret last was; only the first has one
// picture. The text fits with this much room to spare, whatever the rounding of its width.
constexpr int kRoomToSpare = 3;
// QLineEdit's own margin on each side of its text, inside its contents.
constexpr int kLineEditMargin = 2;

QHash<FrameLook, QPixmapCache::Key>& keptFrames()
{
    static QHash<FrameLook, QPixmapCache::Key> kept;
    return kept;
}

struct RestPicture {
    QPixmapCache::Key picture;
    // The text may not fit: the field paints itself.
    bool ownPaint = false;
};

QHash<RestLook, RestPicture>& keptRestPictures()
{
    static QHash<RestLook, RestPicture> kept;
    return kept;
}

} // namespace

CachedFrameLineEdit::CachedFrameLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setProperty(kMark, true);
    connect(this, &QObject::objectNameChanged, this, [this] { m_look.clear(); });
}

void CachedFrameLineEdit::setFrameLeftOut(bool leftOut)
{
    m_frameLeftOut = leftOut;
    update();
}

bool CachedFrameLineEdit::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DynamicPropertyChange:
    case QEvent::Polish:
        m_look.clear();
        break;
    case QEvent::StyleChange:
        // Another sheet: what was kept was drawn under the rules before.
        keptFrames().clear();
        keptRestPictures().clear();
        m_look.clear();
        break;
    case QEvent::DragEnter:
        m_dragOver = true;
        catchUp();
        break;
    case QEvent::DragLeave:
        m_dragOver = false;
        break;
    case QEvent::Drop:
        m_dragOver = false;
        catchUp();
        break;
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::DragMove:
        catchUp();
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void CachedFrameLineEdit::paintEvent(QPaintEvent* event)
{
    if (!m_frameLeftOut) {
        QLineEdit::paintEvent(event);
        return;
    }
    QStyleOptionFrame option;
    initStyleOption(&option);
    if (!m_ownPaint && drawnAtRest(option)) {
        const RestKnown known = restPicture(option);
        if (!known.picture.isNull()) {
            QPainter painter(this);
            painter.drawPixmap(0, 0, known.picture);
            m_behind = true;
            return;
        }
        // The first field of its look to show this text: the picture is made once this paint is
        // over.
        if (!known.ownPaint && !m_captureAsked) {
            m_captureAsked = true;
            QMetaObject::invokeMethod(this, &CachedFrameLineEdit::capture, Qt::QueuedConnection);
        }
    }
    paintInPlace(option, event);
}

void CachedFrameLineEdit::paintInPlace(const QStyleOptionFrame& option, QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, framePicture(option, devicePixelRatioF()));
    }
    QLineEdit::paintEvent(event);
    m_behind = false;
}

bool CachedFrameLineEdit::drawnAtRest(const QStyleOptionFrame& option) const
{
    const bool activeColours
        = !option.state.testFlag(QStyle::State_Enabled) || option.state.testFlag(QStyle::State_Active);
    return activeColours && !option.state.testFlag(QStyle::State_MouseOver) && !hasFocus() && !m_dragOver
        && !hasSelectedText() && echoMode() == QLineEdit::Normal && inputMask().isEmpty()
        && actions().isEmpty();
}

namespace {

RestLook restLookOf(const QLineEdit& field, const QStyleOptionFrame& option, const QString& look)
{
    const QString shown = field.displayText();
    return RestLook { FrameLook { option.rect.size(), field.devicePixelRatioF(), int(option.state),
                          int(option.direction), look },
        field.font(), field.palette(), int(field.alignment()), field.textMargins(),
        shown.isEmpty() ? field.placeholderText() : shown, shown.isEmpty() };
}

} // namespace

CachedFrameLineEdit::RestKnown CachedFrameLineEdit::restPicture(const QStyleOptionFrame& option)
{
    const QHash<RestLook, RestPicture>& kept = keptRestPictures();
    const auto found = kept.constFind(restLookOf(*this, option, look()));
    RestKnown known;
    if (found == kept.constEnd())
        return known;
    known.ownPaint = found->ownPaint;
    if (!known.ownPaint && !QPixmapCache::find(found->picture, &known.picture)) {
        const RestLook gone = found.key();
        keptRestPictures().remove(gone);
    }
    return known;
}

void CachedFrameLineEdit::capture()
{
    m_captureAsked = false;
    if (!isVisible() || !m_frameLeftOut)
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    if (!drawnAtRest(option))
        return;
    RestLook rest = restLookOf(*this, option, look());
    QHash<RestLook, RestPicture>& kept = keptRestPictures();
    if (kept.contains(rest))
        return;
    RestPicture made;
    // A placeholder is cut to fit; a text that fits is placed by the alignment alone.
    if (!rest.placeholder) {
        const QRect contents = style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                                   .marginsRemoved(textMargins());
        const qreal width = QFontMetricsF(font()).horizontalAdvance(rest.text);
        made.ownPaint = int(std::ceil(width)) + kRoomToSpare > contents.width() - 2 * kLineEditMargin;
    }
    if (!made.ownPaint)
        made.picture = QPixmapCache::insert(drawAtRest(option));
    // A text per quantity met: the keys start over now and then.
    if (kept.size() >= 512)
        kept.clear();
    kept.insert(std::move(rest), made);
}

void CachedFrameLineEdit::catchUp()
{
    if (!m_behind || !m_frameLeftOut || !isVisible())
        return;
    m_ownPaint = true;
    repaint();
    m_ownPaint = false;
}

const QString& CachedFrameLineEdit::look()
{
    if (m_look.isNull()) {
        m_look = objectName();
        m_look += isReadOnly() ? QStringLiteral("/read-only") : QStringLiteral("/editable");
        for (const QByteArray& name : dynamicPropertyNames()) {
            // As the stand-in takes them: the mark is on every such field, and Qt's own (the
            // style sheet's font) are no rule's to read; a flag or a number is written without a
            // conversion, which cost more than the rest of a field's first paint.
            if (name == kMark || name.startsWith("_q_"))
                continue;
            m_look += QLatin1Char('/');
            m_look += QLatin1StringView(name);
            m_look += QLatin1Char('=');
            const QVariant value = property(name.constData());
            if (value.typeId() == QMetaType::Bool)
                m_look += value.toBool() ? QLatin1Char('1') : QLatin1Char('0');
            else if (value.typeId() == QMetaType::Int)
                m_look += QString::number(value.toInt());
            else
                m_look += value.toString();
        }
    }
    return m_look;
}

QPixmap CachedFrameLineEdit::framePicture(const QStyleOptionFrame& option, qreal ratio)
{
    // Found by the look's parts, with no text made for a key on every paint; the pictures
    // themselves live in the pixmap cache, which may let one go.
    QHash<FrameLook, QPixmapCache::Key>& kept = keptFrames();
    const FrameLook look { option.rect.size(), ratio, int(option.state), int(option.direction),
        this->look() };
    QPixmap picture;
    const auto found = kept.constFind(look);
    if (found == kept.constEnd() || !QPixmapCache::find(*found, &picture)) {
        picture = drawFrame(option, ratio);
        // A field that stretches meets a new width at each step of a resize: the keys start over.
        if (kept.size() >= 256)
            kept.clear();
        kept.insert(look, QPixmapCache::insert(picture));
    }
    return picture;
}

// The frame an ordinary field of this name and these properties gets from the style sheet, in
// this field's state.
void CachedFrameLineEdit::lookAlike(QLineEdit& standIn) const
{
    standIn.setObjectName(objectName());
    for (const QByteArray& name : dynamicPropertyNames()) {
        if (name != kMark && !name.startsWith("_q_"))
            standIn.setProperty(name.constData(), property(name.constData()));
    }
    standIn.setReadOnly(isReadOnly());
    standIn.setLayoutDirection(layoutDirection());
    standIn.resize(size());
}

// The whole field as an ordinary one of its look, font and colours draws itself at rest. Hidden,
// the stand-in paints with the colours of an active window, as this field does: only those
// are kept.
QPixmap CachedFrameLineEdit::drawAtRest(const QStyleOptionFrame& option) const
{
    QLineEdit standIn;
    lookAlike(standIn);
    standIn.setEnabled(isEnabled());
    standIn.setFont(font());
    standIn.setPalette(palette());
    standIn.setFrame(hasFrame());
    standIn.setAlignment(alignment());
    standIn.setTextMargins(textMargins());
    standIn.setPlaceholderText(placeholderText());
    standIn.setText(text());
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(option.rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    standIn.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    return picture;
}

QPixmap CachedFrameLineEdit::drawFrame(const QStyleOptionFrame& option, qreal ratio) const
{
    QLineEdit standIn;
    lookAlike(standIn);
    standIn.ensurePolished();
    QPixmap picture(option.rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QStyleOptionFrame frame(option);
    frame.rect = QRect(QPoint(0, 0), option.rect.size());
    standIn.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, &standIn);
    return picture;
}

} // namespace zantiro
