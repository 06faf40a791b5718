#include "features/pos/presentation/widgets/pos_numpad.h"

#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSizePolicy>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zantiro {

namespace {
constexpr int kColumns = 3;
constexpr int kGap = 8;
constexpr int kPadding = 8;
constexpr int kRadius = 12;

QString keyStyle(const QColor& background, const QColor& text)
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                          " font-size: 20px; font-weight: 600; }"
                          "QPushButton:pressed { background: %3; }")
        .arg(background.name(QColor::HexArgb), text.name(QColor::HexArgb),
            background.darker(120).name(QColor::HexArgb));
}
} // namespace

const QStringList PosNumpad::kKeys { QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
    QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("2"),
    QStringLiteral("3"), QStringLiteral("0"), QStringLiteral(","), QStringLiteral("C") };

PosNumpad::PosNumpad(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    auto* gridHolder = new QWidget(this);
    gridHolder->setObjectName(QStringLiteral("pos-payment-numpad"));
    // A keypad reads as a calculator's in every language: not mirrored right to left.
    gridHolder->setLayoutDirection(Qt::LeftToRight);
    m_grid = new QGridLayout(gridHolder);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(kGap);
    outer->addWidget(gridHolder);
    outer->addStretch(); // the grid takes only the height of its rows

    for (qsizetype i = 0; i < kKeys.size(); ++i) {
        const QString text = kKeys[i];
        auto* button = new QPushButton(text, gridHolder);
        button->setObjectName(QStringLiteral("pos-numpad-key-") + text);
        button->setFocusPolicy(Qt::NoFocus); // the owner's field keeps the keyboard
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // style: the till's dark keys, in the colours the keypad's owner gives.
        button->setStyleSheet(
            keyStyle(text == QStringLiteral("C") ? AppTheme::toneColor(Tone::danger) : m_options.keyColor,
                m_options.textColor));
        connect(button, &QPushButton::clicked, this, [this, text] {
            if (m_options.onKey)
                m_options.onKey(text);
        });
        m_grid->addWidget(button, int(i / kColumns), int(i % kColumns));
        m_keys.append(button);
    }
    const int height = keyHeightFor(sizeHint().width());
    for (QPushButton* button : m_keys)
        button->setFixedHeight(height);
    // Compact and medium keys have one height; expanded ones follow the width, within the height
    // the sheet leaves.
    setSizePolicy(QSizePolicy::Preferred,
        m_options.spec.mode == PosLayoutMode::expanded ? QSizePolicy::Maximum : QSizePolicy::Fixed);
}

QPushButton* PosNumpad::key(const QString& text) const
{
    const qsizetype index = kKeys.indexOf(text);
    return index < 0 ? nullptr : m_keys[index];
}

int PosNumpad::keyHeightFor(int width) const
{
    switch (m_options.spec.mode) {
    case PosLayoutMode::compact:
        return kCompactKeyHeight;
    case PosLayoutMode::medium:
        return kMediumKeyHeight;
    case PosLayoutMode::expanded:
        break;
    }
    const double cellWidth = double(width - 2 * kPadding - (kColumns - 1) * kGap) / kColumns;
    return std::max(1, int(std::lround(cellWidth / kExpandedCellRatio)));
}

int PosNumpad::heightForWidth(int width) const { return heightOfKeys(keyHeightFor(width)); }

int PosNumpad::heightOfKeys(int keyHeight)
{
    const int rows = int(kKeys.size() / kColumns);
    return 2 * kPadding + rows * keyHeight + (rows - 1) * kGap;
}

// No height-for-width for the layouts: the numpad has a layout of its own, which a layout asks
// instead (and which has none: the keypad came out 0 high in a scrolling sheet). Its hint and its
// resize give the keys their height.
QSize PosNumpad::sizeHint() const
{
    // Expanded, it asks for the 420 pixels its owner allows; the other modes' keys are narrower.
    const int hintWidth
        = m_options.spec.mode == PosLayoutMode::expanded ? kExpandedWidth : 3 * 72 + 2 * kGap + 2 * kPadding;
    const int width = isVisible() && this->width() > 0 ? this->width() : hintWidth;
    return { hintWidth, heightForWidth(width) };
}

QSize PosNumpad::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    if (m_options.spec.mode != PosLayoutMode::expanded)
        return hint;
    return { QWidget::minimumSizeHint().width(), heightOfKeys(kLeastKeyHeight) };
}

void PosNumpad::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_options.background);
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

void PosNumpad::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    int height = keyHeightFor(event->size().width());
    if (m_options.spec.mode == PosLayoutMode::expanded) {
        // As high as the width asks, but never taller than the room the sheet gives.
        const int rows = int(kKeys.size() / kColumns);
        const int room = (event->size().height() - 2 * kPadding - (rows - 1) * kGap) / rows;
        height = std::max(kLeastKeyHeight, std::min(height, room));
    }
    for (QPushButton* button : m_keys)
        button->setFixedHeight(height);
    // Laid out at once: left to a later pass, keys of the new height stood where the old one put
    // them, each row over the gap and the top of the next.
    m_grid->activate();
    if (event->oldSize().width() != event->size().width())
        updateGeometry();
}

} // namespace zantiro
