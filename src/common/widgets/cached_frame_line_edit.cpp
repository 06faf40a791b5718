#include "common/widgets/cached_frame_line_edit.h"

#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionFrame>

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
    if (event->type() == QEvent::DynamicPropertyChange || event->type() == QEvent::Polish)
        m_look.clear();
    return QLineEdit::event(event);
}

void CachedFrameLineEdit::paintEvent(QPaintEvent* event)
{
    if (m_frameLeftOut) {
        QStyleOptionFrame option;
        initStyleOption(&option);
        QPainter painter(this);
        painter.drawPixmap(0, 0, framePicture(option, devicePixelRatioF()));
    }
    QLineEdit::paintEvent(event);
}

QPixmap CachedFrameLineEdit::framePicture(const QStyleOptionFrame& option, qreal ratio)
{
    if (m_look.isNull()) {
        m_look = objectName();
        m_look += isReadOnly() ? QStringLiteral("/read-only") : QStringLiteral("/editable");
        for (const QByteArray& name : dynamicPropertyNames()) {
            m_look += QLatin1Char('/');
            m_look += QString::fromLatin1(name);
            m_look += QLatin1Char('=');
            m_look += property(name.constData()).toString();
        }
    }
    // Found by the look's parts, with no text made for a key on every paint; the pictures
    // themselves live in the pixmap cache, which may let one go.
    static QHash<FrameLook, QPixmapCache::Key> kept;
    const FrameLook look { option.rect.size(), ratio, int(option.state), int(option.direction), m_look };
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
QPixmap CachedFrameLineEdit::drawFrame(const QStyleOptionFrame& option, qreal ratio) const
{
    QLineEdit standIn;
    standIn.setObjectName(objectName());
    for (const QByteArray& name : dynamicPropertyNames()) {
        if (name != kMark && !name.startsWith("_q_"))
            standIn.setProperty(name.constData(), property(name.constData()));
    }
    standIn.setReadOnly(isReadOnly());
    standIn.setLayoutDirection(layoutDirection());
    standIn.resize(size());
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
