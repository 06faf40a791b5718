#include "features/pos/presentation/payment/payment_channel_button.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/bounded_text.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zantiro {

namespace {

// The label's own text colour (not the one it would take from its button), set only when it
// changes: the sheet refreshes on every key.
void paintLabel(QLabel* label, const QColor& color)
{
    if (label->property("ink").value<QColor>() == color)
        return;
    label->setProperty("ink", color);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

PaymentChannelButton::PaymentChannelButton(PaymentChannel channel, bool expanded, QWidget* parent)
    : QPushButton(parent)
    , m_channel(channel)
    , m_expanded(expanded)
    , m_icon(new QLabel(this))
    , m_name(new ElidedTextLabel(this))
    , m_amount(new QLabel(this))
{
    setObjectName(expanded ? QString() : QStringLiteral("pos-payment-method-") + channelName(channel));
    setAutoDefault(false);
    setProperty("channel", int(channel));
    setCheckable(true);
    setMinimumHeight(52);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    m_name->setObjectName(QStringLiteral("pos-payment-method-name"));
    m_name->setFullText(expanded
            ? channelLabel(channel) + QStringLiteral(" (") + channelKey(channel) + QLatin1Char(')')
            : channelLabel(channel));
    m_amount->setObjectName(QStringLiteral("pos-payment-method-amount"));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont figures = m_amount->font();
    figures.setPixelSize(expanded ? 18 : 15);
    figures.setWeight(QFont::DemiBold);
    m_amount->setFont(figures);
    for (QLabel* part : { m_icon, static_cast<QLabel*>(m_name), m_amount })
        part->setAttribute(Qt::WA_TransparentForMouseEvents); // a press anywhere is the button's
    row->addWidget(m_icon);
    row->addWidget(m_name, 1);
    row->addWidget(m_amount);
}

void PaymentChannelButton::showAmount(double amount, bool active)
{
    const AppColors& colors = AppTheme::colors();
    const QString shown = amount > 0 ? PaymentSheetModel::fmt(amount) : QStringLiteral("—");
    setProperty("amountText", shown);
    setProperty("active", active);
    setChecked(active);
    setAccessibleName(m_name->fullText() + QLatin1Char(' ') + shown);
    // The labels follow the button's fill: light on the active one, dark on the others, a dash or
    // zero dimmed in the expanded list.
    const QColor ink = active ? colors.onPrimary : colors.textPrimary;
    QColor amountInk = ink;
    if (m_expanded && !active && amount <= 0)
        amountInk.setAlphaF(0.6f * amountInk.alphaF());
    paintLabel(m_name, ink);
    paintLabel(m_amount, amountInk);
    m_amount->setText(shown);
    m_icon->setPixmap(MaterialIcons::icon(channelIcon(m_channel), ink).pixmap(20, 20));
}

} // namespace zantiro
