#include "common/widgets/cached_frame_line_edit.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionFrame>

namespace zantiro {

namespace {

// The mark the theme's rule for these fields selects on; the stand-in goes without it.
constexpr const char* kMark = "frameFromCache";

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
    const QString key = QStringLiteral("zantiro-field-frame/%1x%2@%3/%4/%5/")
                            .arg(option.rect.width())
                            .arg(option.rect.height())
                            .arg(ratio)
                            .arg(int(option.state))
                            .arg(int(option.direction))
        + m_look;
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = drawFrame(option, ratio);
        QPixmapCache::insert(key, picture);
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
