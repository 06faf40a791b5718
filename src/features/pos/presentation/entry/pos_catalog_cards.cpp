/*
 * Draws the two kinds of card the catalogue shows and turns a left click released on a card into
 * its callback. The family card starts loading its picture in the constructor and paints it by
 * hand above a fixed name bar, with m_loading and m_picture deciding what paintEvent shows. The
 * product card leaves its drawing to two labels. Both get their texts through shownField or a
 * fixed-decimal price.
 */
#include "features/pos/presentation/entry/pos_catalog_cards.h"

#include "common/money/fixed_decimals.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/joined_fields.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zantiro {

namespace {

constexpr int kNameBarHeight = 28;

// The card pressed also receives the release, even when the pointer has left it, so the position
// is checked: sliding off the card before letting go cancels the tap.
bool isTap(const QWidget* widget, const QMouseEvent* event)
{
    return event->button() == Qt::LeftButton && widget->rect().contains(event->position().toPoint());
}

} // namespace

PosCatalogFamilyCard::PosCatalogFamilyCard(const QString& name, const QString& address, bool enabled,
    std::function<void()> onTap, const Loader& loader, QWidget* parent)
    : QFrame(parent)
    , m_name(new QLabel(this))
    , m_address(address)
    , m_enabled(enabled)
    , m_onTap(std::move(onTap))
{
    setRole(this, Role::panel);
    if (m_enabled)
        setCursor(Qt::PointingHandCursor);
    m_name->setObjectName(QStringLiteral("pos-catalog-family-name"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setFixedHeight(kNameBarHeight);
    m_name->setText(shownField(name));
    // The greying is done by hand, since m_enabled does not disable the widget itself; it steers
    // the cursor, this ink and the tap.
    QPalette ink = m_name->palette();
    ink.setColor(
        QPalette::WindowText, m_enabled ? AppTheme::colors().textPrimary : AppTheme::colors().disabled);
    m_name->setPalette(ink);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(m_name);

    if (!m_address.isEmpty()) {
        // Set before the task starts, so a load that ends at once is not marked as still running
        // afterwards.
        m_loading = true;
        startTask(
            this, loader(m_address),
            [this](const QByteArray& bytes) {
                m_loading = false;
                // Bytes that are no readable image leave m_picture null, and the repaint then
                // draws the placeholder.
                m_picture.loadFromData(bytes);
                update();
            },
            [this](const std::exception_ptr&) {
                m_loading = false;
                update();
            });
    }
}

QString PosCatalogFamilyCard::name() const { return m_name->text(); }

void PosCatalogFamilyCard::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (m_enabled && m_onTap && isTap(this, event))
        m_onTap();
}

void PosCatalogFamilyCard::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // Leaves one pixel free at the top and sides and stops where the name bar begins: a card of
    // 120 x 120 gives 118 x 91 from (1, 1).
    const QRect area(1, 1, width() - 2, height() - kNameBarHeight - 1);
    if (area.height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_picture.isNull()) {
        // Covering the area: scaled to fill it, the overflow cut.
        const QImage scaled
            = m_picture.scaled(area.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // Centres the cut: a 200 x 100 picture for an area of 100 x 100 stays 200 wide, and the
        // offset (50, 0) drops 50 at either side.
        const QPoint offset((scaled.width() - area.width()) / 2, (scaled.height() - area.height()) / 2);
        painter.drawImage(area.topLeft(), scaled, QRect(offset, area.size()));
        return;
    }
    // Nothing is drawn while loading, so the placeholder does not flash up before the picture.
    if (m_loading)
        return;
    painter.fillRect(area, AppTheme::colors().chip);
    // The icon shrinks with a low area: 118 x 20 gives a side of 20 instead of 32.
    const int side = std::min(32, std::min(area.width(), area.height()));
    const QRect icon(area.center() - QPoint(side / 2, side / 2), QSize(side, side));
    MaterialIcons::icon(QStringLiteral("image"), AppTheme::colors().mutedText).paint(&painter, icon);
}

PosCatalogProductCard::PosCatalogProductCard(
    const QString& name, double price, std::function<void()> onTap, bool dense, QWidget* parent)
    : QFrame(parent)
    , m_onTap(std::move(onTap))
{
    setRole(this, Role::panel);
    setCursor(Qt::PointingHandCursor);
    auto* title = new QLabel(shownField(name), this);
    title->setObjectName(QStringLiteral("pos-catalog-product-name"));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int lineHeight = title->fontMetrics().lineSpacing();
    // Limits a wrapped name to two lines of the label's own font, so a long one cannot push the
    // price down.
    title->setMaximumHeight(2 * lineHeight);
    auto* amount = new QLabel(priceText(price), this);
    amount->setObjectName(QStringLiteral("pos-catalog-product-price"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    setRole(amount, Role::emphasis);
    auto* layout = new QVBoxLayout(this);
    const int padding = dense ? 6 : 10;
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addWidget(amount);
}

QString PosCatalogProductCard::priceText(double price) { return fixedDecimals(price, 3); }

void PosCatalogProductCard::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (m_onTap && isTap(this, event))
        m_onTap();
}

} // namespace zantiro
