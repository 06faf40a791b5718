/*
 * Draws a key-figure tile and a unit's photo. The tile is laid out once from its params and turns
 * a left click or a key press into the page's callback. The photo view looks its address up in a
 * shared cache; when the picture is not there it queues a callback, and the first one queued
 * starts the read whose answer serves them all. Whatever the outcome, the view ends in paintImage,
 * which draws the picture or the placeholder and runs again at each resize.
 */
#include "features/real_estate/presentation/units/units_widgets.h"

#include "common/widgets/kit/accent_edge.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/platform/plain_image_loader.h"
#include "features/real_estate/presentation/widgets/filled_chip.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace zantiro {

// The body reads m_params and not params, which has been moved from by the time it runs.
UnitKpiTile::UnitKpiTile(Params params, QWidget* parent)
    : QFrame(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("unit_kpi_tile"));
    setToolTip(m_params.tooltip);
    const bool tappable = isTappable();
    setRole(this, Role::panel);
    // While its filter is on, the edge takes the accent the page passed.
    if (m_params.active)
        AccentEdge::set(this, m_params.color);
    // Only a tile with a callback takes the focus, so the keyboard stops just where a key press
    // does something.
    if (tappable) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    // A disc tinted with the accent the page passed.
    auto* badge = new real_estate_ui::FilledChip(QString(), m_params.color, 0.12, this);
    // A radius of 18 is half the 36 px side, which makes the chip a full circle around the 20 px
    // glyph.
    badge->setFixedSize(36, 36);
    badge->setContentsMargins(0, 0, 0, 0);
    badge->setRadius(18);
    badge->setPixmap(MaterialIcons::icon(m_params.icon, m_params.color).pixmap(20, 20));
    row->addWidget(badge, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* label = new QLabel(m_params.label, this);
    label->setObjectName(QStringLiteral("unit_kpi_label"));
    setRole(label, Role::caption);
    label->setWordWrap(true);
    auto* value = new QLabel(m_params.value, this);
    value->setObjectName(QStringLiteral("unit_kpi_value"));
    QFont figure = value->font();
    figure.setPixelSize(18);
    figure.setBold(true);
    value->setFont(figure);
    setInk(value, AppTheme::colors().ink);
    // With no minimum and an ignored width, a long amount is cut at the tile's edge instead of
    // forcing the tile and its neighbours wider.
    value->setMinimumWidth(0);
    value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(label);
    column->addWidget(value);
    if (!m_params.caption.isEmpty()) {
        auto* caption = new QLabel(m_params.caption, this);
        caption->setObjectName(QStringLiteral("unit_kpi_caption"));
        QFont small = caption->font();
        small.setPixelSize(11);
        small.setBold(true);
        caption->setFont(small);
        setInk(caption, m_params.color);
        column->addWidget(caption);
    }
    row->addLayout(column, 1);
    if (tappable) {
        auto* mark = new QLabel(this);
        mark->setObjectName(QStringLiteral("unit_kpi_filter_mark"));
        // The mark takes the tile's colour while the filter is on and slate at 40 % opacity
        // otherwise, so an idle tile still shows that it filters.
        QColor tint = m_params.active ? m_params.color : AppTheme::colors().slate;
        if (!m_params.active)
            tint.setAlphaF(0.4F);
        mark->setPixmap(AppIcons::icon(AppIcon::filter, tint).pixmap(14, 14));
        row->addWidget(mark, 0, Qt::AlignTop);
    }
}

void UnitKpiTile::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed, so the rect test drops a press dragged
    // off the tile. The callback comes last: it may rebuild the page, and nothing of the tile is
    // read after it.
    if (isTappable() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_params.onTap();
}

void UnitKpiTile::keyPressEvent(QKeyEvent* event)
{
    if (isTappable()
        && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
            || event->key() == Qt::Key_Enter)) {
        m_params.onTap();
        return;
    }
    QFrame::keyPressEvent(event);
}

UnitPhotoCache::UnitPhotoCache()
    : loader(std::make_unique<PlainImageLoader>())
{
}

// Defined here because the header only declares PlainImageLoader, and a unique_ptr needs the
// complete type to delete it.
UnitPhotoCache::~UnitPhotoCache() = default;

const Provider<std::shared_ptr<UnitPhotoCache>> unitPhotoCacheProvider(
    userScoped, [](Ref&) { return std::make_shared<UnitPhotoCache>(); });

UnitPhotoView::UnitPhotoView(std::shared_ptr<UnitPhotoCache> cache, const QString& url, QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("unit_photo"));
    setFixedHeight(140);
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAlignment(Qt::AlignCenter);
    // The trimmed address is both what is requested and the key in images and waiting, so stray
    // spaces do not cause a second read.
    const QString address = url.trimmed();
    if (address.isEmpty() || !cache) {
        m_settled = true;
    } else if (const auto found = cache->images.constFind(address); found != cache->images.constEnd()) {
        m_image = *found;
        m_settled = true;
    } else {
        QPointer<UnitPhotoView> self = this;
        QList<std::function<void(const QImage&)>>& waiters = cache->waiting[address];
        // Read before the append: an empty list means no read is in flight for this address. The
        // waiter is queued before load is called, so even an immediate answer finds it.
        const bool first = waiters.isEmpty();
        waiters.append([self](const QImage& image) {
            if (!self)
                return;
            self->m_image = image;
            self->m_settled = true;
            self->paintImage();
        });
        if (first) {
            // The loader belongs to the cache, so a strong pointer in its callback could keep the
            // cache alive; with the weak one, an answer after the cache is gone is dropped.
            const std::weak_ptr<UnitPhotoCache> weak = cache;
            cache->loader->load(QUrl(address), cache->loader.get(), [weak, address](const QImage& image) {
                const std::shared_ptr<UnitPhotoCache> cache = weak.lock();
                if (!cache)
                    return;
                // A null image is not kept, so the next view of this address asks again.
                if (!image.isNull())
                    cache->images.insert(address, image);
                // The list leaves the cache before its waiters run, so a view built by one of them
                // cannot append to the list being walked.
                for (const auto& done : cache->waiting.take(address))
                    done(image);
            });
        }
    }
    paintImage();
}

void UnitPhotoView::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    paintImage();
}

void UnitPhotoView::paintImage()
{
    // At least 1 px wide, since a painter cannot begin on the null pixmap a zero width would give.
    const QSize box(std::max(width(), 1), 140);
    QPixmap canvas(box);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(box)), 10, 10);
    painter.setClipPath(clip);
    if (m_image.isNull()) {
        painter.fillRect(canvas.rect(), AppTheme::colors().chipHover);
        const QPixmap house
            = MaterialIcons::icon(QStringLiteral("home_work"), AppTheme::colors().slateLight).pixmap(56, 56);
        painter.drawPixmap((box.width() - 56) / 2, (box.height() - 56) / 2, house);
    } else {
        // Scaled until it covers the box, then centred, the clip cutting the rest. A 400 x 400
        // picture in a 280 x 140 box becomes 280 x 280 and is drawn from y = (140 - 280) / 2 =
        // -70.
        const QImage cover = m_image.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawImage((box.width() - cover.width()) / 2, (box.height() - cover.height()) / 2, cover);
    }
    painter.end();
    setPixmap(canvas);
}

} // namespace zantiro
