#include "common/widgets/phase_test_banner.h"

#include "common/widgets/wrapped_label.h"
#include "core/theme/app_theme.h"
#include "core/ui/bundled_image.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>

namespace zantiro {

namespace {

constexpr int kMargin = 8;

// The road-works sign before the words, as the colour emoji font draws it beside 14 px bold text
// (15 x 17: its advance and the line's height), kept as a picture: the emoji would have the colour
// font found, mapped and its glyph decoded at every start, for one sign. Stored unpacked (a
// 32-bit bitmap with its alpha): a packed one would have the start read the PNG and zlib code.
QPixmap roadWorksSign(qreal devicePixelRatio)
{
    const QString path = devicePixelRatio > 1.0 ? QStringLiteral(":/assets/images/phase_test_sign@2x.bmp")
                                                : QStringLiteral(":/assets/images/phase_test_sign.bmp");
    return QPixmap::fromImage(readBundledImage(path, "bmp"));
}

// The width of the first line a centred label draws of its words.
qreal firstLineWidth(const QLabel& label)
{
    const QString& words = label.text();
    const qreal room = label.contentsRect().width();
    const qreal whole = QFontMetricsF(label.font()).horizontalAdvance(words);
    if (whole <= room)
        return whole;
    QTextLayout layout(words, label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(room);
    const qreal width = line.naturalTextWidth();
    layout.endLayout();
    return width;
}

} // namespace

PhaseTestBanner::PhaseTestBanner(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("phaseTestBanner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_sign = new QLabel(this);
    m_sign->setObjectName(QStringLiteral("phaseTestSign"));
    m_sign->setPixmap(roadWorksSign(devicePixelRatioF()));
    m_sign->resize(m_sign->sizeHint());
    m_text = new WrappedLabel(QStringLiteral("Version en phase de test – Merci pour vos retours."), this);
    m_text->setObjectName(QStringLiteral("phaseTestText"));
    m_text->setAlignment(Qt::AlignCenter);
    QFont bold = m_text->font();
    bold.setBold(true);
    m_text->setFont(bold);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, AppTheme::colors().onPrimary);
    m_text->setPalette(palette);
    m_text->installEventFilter(this);

    m_column = new QVBoxLayout(this);
    m_column->addWidget(m_text);
    keepRoomForSign();
}

void PhaseTestBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::colors().warning);
}

bool PhaseTestBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
            placeSign();
            break;
        case QEvent::FontChange:
            keepRoomForSign();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The sign and a space.
int PhaseTestBanner::signRoom() const
{
    return m_sign->width() + qRound(QFontMetricsF(m_text->font()).horizontalAdvance(u' '));
}

// The words are centred beside the room the sign takes at their left: the sign and the words
// centred together, as the emoji and the words were. The words are French, so the emoji stood at
// their left on a right-to-left page too (a layout's margins are not mirrored).
void PhaseTestBanner::keepRoomForSign()
{
    m_column->setContentsMargins(kMargin + signRoom(), kMargin, kMargin, kMargin);
}

// At the left of the words' first line, where the emoji stood.
void PhaseTestBanner::placeSign()
{
    const QRect words = m_text->geometry();
    const qreal line = firstLineWidth(*m_text);
    const int x = qRound(words.x() + (words.width() - line) / 2) - signRoom();
    const int textHeight = m_text->heightForWidth(words.width());
    const int y = words.y() + qMax(0, (words.height() - textHeight) / 2);
    m_sign->move(x, y);
}

} // namespace zantiro
