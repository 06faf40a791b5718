/*
 * Shows a clickable strip whose child labels display whatever the owner last pushed in through
 * setValues; the widget reads no cart itself. The constructor builds the children, lays them out,
 * wires the click and then runs setValues once, so the bar has a defined empty state before the
 * owner supplies figures. The stored count decides both whether a click is passed on and which
 * background paintEvent fills.
 */
#include "features/pos/presentation/cart/pos_cart_summary_bar.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/pos/presentation/cart/cart_line_texts.h"
#include "features/pos/presentation/cart/cart_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace zantiro {

namespace S = cart_style;

namespace {

QLabel* iconLabel(const QString& key, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(key);
    label->setFixedSize(24, 24);
    return label;
}

} // namespace

const QString PosCartSummaryBar::kValidating = QStringLiteral("Vente en cours de validation…");

PosCartSummaryBar::PosCartSummaryBar(std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(iconLabel(QStringLiteral("pos-cart-summary-icon"), this))
    , m_ring(new CircularProgressIndicator(this))
    , m_countText(new QLabel(this))
    , m_total(new QLabel(this))
    , m_chevron(iconLabel(QStringLiteral("pos-cart-summary-chevron"), this))
{
    const AppColors& c = AppTheme::colors();
    setObjectName(QStringLiteral("pos-cart-summary"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    m_countText->setObjectName(QStringLiteral("pos-cart-summary-count"));
    m_total->setObjectName(QStringLiteral("pos-cart-summary-total"));
    S::setText(m_countText, 15, 700, c.textPrimary);
    S::setText(m_total, 16, 800, c.primary);
    m_icon->setPixmap(MaterialIcons::icon(QStringLiteral("shopping_cart"), c.primary).pixmap(24, 24));
    m_chevron->setPixmap(MaterialIcons::icon(QStringLiteral("chevron_right"), c.primary).pixmap(24, 24));
    m_ring->setObjectName(QStringLiteral("pos-cart-summary-validating"));
    m_ring->setDiameter(24);
    m_ring->setStrokeWidth(2);
    m_ring->setColor(c.primary);
    m_ring->setFixedSize(24, 24);
    // The loop below covers only the QLabel children, so the ring needs its own flag to let clicks
    // through to the bar.
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ring->hide();
    // Clicks are the bar's own, not its labels'.
    for (QLabel* part : { m_icon, m_countText, m_total, m_chevron })
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 12, 0);
    layout->setSpacing(10);
    layout->addWidget(m_icon);
    layout->addWidget(m_ring);
    layout->addWidget(m_countText);
    layout->addStretch(1);
    layout->addWidget(m_total);
    layout->addWidget(m_chevron);

    // The count is read at click time, not captured. An empty onTap is skipped, since calling an
    // empty std::function throws.
    connect(this, &QAbstractButton::clicked, this, [this, onTap = std::move(onTap)] {
        if (m_count > 0 && onTap)
            onTap();
    });
    // Has to come last: setValues touches every child and relies on all of them being created.
    setValues(0, {});
}

void PosCartSummaryBar::setValues(int count, const QString& totalText, bool validating)
{
    m_count = count;
    const bool empty = count == 0;
    // Icon and ring are both 24 by 24 and a hidden widget takes no room in the layout, so swapping
    // them does not move the text.
    m_icon->setVisible(!validating);
    m_ring->setVisible(validating);
    // Validating wins over the count: with count 0 and validating true this reads kValidating,
    // while the total and chevron stay hidden and the bar stays disabled.
    m_countText->setText(validating ? kValidating
            : empty                 ? QStringLiteral("Panier vide")
                                    : cart_texts::articleCount(count));
    m_total->setText(empty ? QString() : totalText);
    m_total->setVisible(!empty);
    m_chevron->setVisible(!empty);
    setEnabled(!empty);
    const QString name = validating ? kValidating : cart_texts::summaryAccessibleName(count, totalText);
    // paintEvent does not draw the button's own text, so it serves as its name without appearing
    // on top of the labels.
    setText(name);
    setAccessibleName(name);
    update();
}

QSize PosCartSummaryBar::sizeHint() const { return { layout()->sizeHint().width(), kHeight }; }

void PosCartSummaryBar::paintEvent(QPaintEvent*)
{
    const AppColors& c = AppTheme::colors();
    QPainter painter(this);
    // The theme's primary container with lines, its highest surface without.
    painter.fillRect(rect(), m_count > 0 ? kit::tint(c.primary, 0.12) : c.divider);
}

} // namespace zantiro
