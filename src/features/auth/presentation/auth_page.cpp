#include "features/auth/presentation/auth_page.h"

#include "common/widgets/language_selector.h"
#include "common/widgets/phase_test_banner.h"
#include "common/widgets/ui_locale.h"
#include "common/widgets/wrapped_label.h"
#include "core/app/locale_provider.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "core/ui/bundled_image.h"
#include "features/auth/presentation/login_form.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>

#include <cmath>

namespace zantiro {

namespace {

constexpr int kTwoPaneMinShortSide = 600;
// Rows the picture pane paints at a time (see AuthVisualPane::paintEvent).
constexpr int kPaintBandRows = 64;

// The sign-in picture, read at every start before the first frame: a BMP of one byte a pixel in
// runs (made from the artwork with ImageMagick: `convert art.png -compress RLE BMP3:stock_bg.bmp`),
// which Qt reads for a fifth of what the same picture as a PNG cost (2.2 M instructions against
// 11.6 M: no inflating, no checksum, no row filters), the same pixels.
QImage bundledPicture(const QString& path) { return readBundledImage(path, "bmp"); }

// The picture covering the pane, anchored at its right centre, under a left-to-right black shade.
class AuthVisualPane : public QWidget {
public:
    explicit AuthVisualPane(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("authVisualPane"));
        // The picture side keeps its composition whatever the UI direction.
        setLayoutDirection(Qt::LeftToRight);
        auto* icon = new QLabel(this);
        icon->setPixmap(AppIcons::icon(AppIcon::inventory, AppTheme::colors().onImage).pixmap(72, 72));
        auto* title = new WrappedLabel(QStringLiteral("Gérez votre stock avec précision"), this);
        title->setObjectName(QStringLiteral("visualTitle"));
        AppTheme::applyTextStyle(title, TextStyle::imageTitle);
        auto* line
            = new WrappedLabel(QStringLiteral("Suivez vos articles, mouvements, fournisseurs et inventaires "
                                              "depuis une interface simple et moderne."),
                this);
        line->setObjectName(QStringLiteral("visualLine"));
        AppTheme::applyTextStyle(line, TextStyle::imageLine);

        auto* text = new QWidget(this);
        text->setMaximumWidth(520);
        auto* textColumn = new QVBoxLayout(text);
        textColumn->setContentsMargins(0, 0, 0, 0);
        textColumn->setSpacing(18);
        textColumn->addWidget(icon);
        textColumn->addWidget(title);
        textColumn->addWidget(line);

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(56, 48, 56, 48);
        // A row with a stretch, not an alignment flag: aligned widgets get their size hint, and
        // the wrapped title would then be given too little height.
        auto* row = new QHBoxLayout;
        row->addWidget(text, 1);
        row->addStretch(0);
        column->addStretch(1);
        column->addLayout(row);
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Read when painted, not as the page is built: the window shows before its first page is
        // drawn, and a pane that is never shown never reads it. Let go once painted: the pane is
        // painted a few times (shown, resized), and its 470 kB go back to the system in between.
        m_picture = bundledPicture(QStringLiteral(":/assets/stock_bg.bmp"));
        QPainter painter(this);
        const AppColors& c = AppTheme::colors();
        const QSize covered = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(QPoint(width() - covered.width(), (height() - covered.height()) / 2), covered);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QLinearGradient shade(0, 0, width(), 0);
        const auto shadeOf = [&c](double opacity) {
            QColor shade = c.imageBackdrop;
            shade.setAlpha(qRound(255 * opacity));
            return shade;
        };
        shade.setColorAt(0.0, shadeOf(0.78));
        shade.setColorAt(0.5, shadeOf(0.45));
        shade.setColorAt(1.0, shadeOf(0.20));
        // The shade changes from left to right only: one row of it, repeated down the pane, blends
        // to the same pixels as the gradient itself, which Qt works out again for every pixel.
        QImage shadeRow(width(), 1, QImage::Format_ARGB32_Premultiplied);
        shadeRow.fill(Qt::transparent);
        QPainter(&shadeRow).fillRect(shadeRow.rect(), shade);
        const QBrush shadeRows(shadeRow);
        // Band by band: Qt shares a scaled picture or a gradient of more than about 96 rows among
        // threads it starts, one a core (nine here, each with its stack and its own heap, 0.5 MB in
        // all), for a picture the sign-in page paints a few times. The pixels are the same.
        const QRect dirty = event->rect();
        const int bandRows = rowsPerBand(target);
        for (int top = dirty.top(); top <= dirty.bottom(); top += bandRows) {
            const QRect band(dirty.left(), top, dirty.width(), qMin(bandRows, dirty.bottom() + 1 - top));
            painter.setClipRect(band);
            // The picture covers the pane: the backdrop shows only without it.
            if (m_picture.isNull())
                painter.fillRect(band, c.imageBackdrop);
            drawPicture(painter, target, band);
            painter.fillRect(band, shadeRows);
        }
        m_picture = QImage();
    }

private:
    // Scaled from its own colours, Qt looks each pixel up in the palette on a slow path; from four
    // bytes a pixel it takes its fast one, in a third of the time (opaque ones, which it copies
    // rather than blends). So each band draws the rows of
    // the picture it shows, copied to four bytes a pixel: the same pixels as the whole picture
    // drawn at once, as long as Qt scales it in one step (drawn at half its size or less, it first
    // shrinks it otherwise), and a copy small enough to be given back at once (one of 1.9 MB would
    // leave the allocator keeping freed blocks that large).
    static constexpr qsizetype kCopyBytes = 96 * 1024;
    static constexpr int kMargin = 2;

    double scaleIn(const QRect& target) const
    {
        return m_picture.isNull() ? 0.0 : double(target.height()) / m_picture.height();
    }

    bool drawsByRows(const QRect& target) const { return scaleIn(target) >= 0.75; }

    int rowsPerBand(const QRect& target) const
    {
        if (!drawsByRows(target))
            return kPaintBandRows;
        const int copiedRows = int(kCopyBytes / (qsizetype(m_picture.width()) * 4)) - 2 * kMargin - 1;
        return qBound(1, int(copiedRows * scaleIn(target)), kPaintBandRows);
    }

    void drawPicture(QPainter& painter, const QRect& target, const QRect& band) const
    {
        if (m_picture.isNull())
            return;
        if (!drawsByRows(target)) {
            painter.drawImage(target, m_picture);
            return;
        }
        const double scale = scaleIn(target);
        const int last = m_picture.height() - 1;
        const int first = qBound(0, int(std::floor((band.top() - target.top()) / scale)) - kMargin, last);
        const int end = qBound(0, int(std::ceil((band.bottom() + 1 - target.top()) / scale)) + kMargin, last);
        // And only the columns the pane shows: the picture covers it from its right edge, and a
        // third of it lies left of the pane.
        // Across, the scale of the picture's width to the target's, which rounds apart from the height's.
        const double across = double(target.width()) / m_picture.width();
        const int lastColumn = m_picture.width() - 1;
        const int left
            = qBound(0, int(std::floor((band.left() - target.left()) / across)) - kMargin, lastColumn);
        const int right
            = qBound(0, int(std::ceil((band.right() + 1 - target.left()) / across)) + kMargin, lastColumn);
        QImage rows(m_picture.constScanLine(first) + left * (m_picture.depth() / 8), right - left + 1,
            end - first + 1, m_picture.bytesPerLine(), m_picture.format());
        rows.setColorTable(m_picture.colorTable());
        painter.drawImage(QRectF(target.x() + left * across, target.y() + first * scale,
                              rows.width() * across, rows.height() * scale),
            rows.convertToFormat(QImage::Format_RGB32));
    }

    // An image, not a pixmap: the picture is stored in its own 111 colours, one byte a pixel, and
    // drawn so (480 kB); a pixmap turns it into four bytes a pixel (1.9 MB) while the page shows.
    QImage m_picture; // while painted
};

// The card's scroll area. A style change reaching it while hidden (the page entering the window
// restyles every widget of it) would have the whole card measured before its widgets take their
// own style, so that measure waits until the area is shown, when the card is measured anyway.
class CardScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange && !isVisible()) {
            m_measureOnShow = true;
            return QAbstractScrollArea::event(event);
        }
        if (event->type() == QEvent::Show && m_measureOnShow) {
            m_measureOnShow = false;
            QEvent measure(QEvent::LayoutRequest);
            QScrollArea::event(&measure);
        }
        return QScrollArea::event(event);
    }

private:
    bool m_measureOnShow = false;
};

} // namespace

AuthPage::AuthPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("authPage"));
    m_visual = new AuthVisualPane(this);

    auto* scroll = new CardScroll(this);
    scroll->setObjectName(QStringLiteral("authCardScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget(scroll);
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(24, 24, 24, 24);
    scroll->setWidget(holder);
    holderColumn->addStretch(1);
    holderColumn->addWidget(buildCard(holder), 0, Qt::AlignHCenter);
    holderColumn->addStretch(1);

    auto* panes = new QHBoxLayout;
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    panes->addWidget(m_visual, 1);
    panes->addWidget(scroll, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(panes, 1);
    column->addWidget(new PhaseTestBanner(this));

    connect(m_languageSelector, &LanguageSelector::localeSelected, this,
        [this](const QLocale& locale) { m_container.setState(localeProvider, locale); });
    m_localeSubscription = std::make_unique<ProviderSubscription>(m_container.listen(
        localeProvider, [selector = QPointer(m_languageSelector)](const QLocale&, const QLocale& next) {
            if (selector)
                selector->setCurrentLocale(next);
        }));
    m_languageSelector->setCurrentLocale(m_container.read(localeProvider));
    // After the form's button, Tab reaches the language selector.
    setTabOrder(m_form->signInButton(), m_languageSelector);
    updateLayout();
}

AuthPage::~AuthPage() = default;

// Made in its holder: a card made apart and then placed would have every one of its widgets told
// again of the style it now inherits.
QWidget* AuthPage::buildCard(QWidget* holder)
{
    auto* card = new QFrame(holder);
    card->setObjectName(QStringLiteral("authCard"));
    card->setMaximumWidth(470);
    card->setMinimumWidth(320);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setRole(card, Role::card);

    auto* icon = new QLabel(card);
    icon->setPixmap(AppIcons::icon(AppIcon::inventory, AppTheme::colors().primary).pixmap(28, 28));
    // A card in a narrow pane (800 px windows) has no room for the title beside the language
    // selector: the title goes on two lines rather than being cut.
    auto* brand = new WrappedLabel(QStringLiteral("Zantiro Stock"), card);
    brand->setObjectName(QStringLiteral("brandTitle"));
    AppTheme::applyTextStyle(brand, TextStyle::brandTitle);
    m_languageSelector = new LanguageSelector(card);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(icon);
    header->addWidget(brand);
    header->addStretch(1);
    header->addWidget(m_languageSelector);

    auto* heading = new QLabel(QStringLiteral("Bienvenue"), card);
    heading->setObjectName(QStringLiteral("welcomeHeading"));
    AppTheme::applyTextStyle(heading, TextStyle::titleLarge);
    auto* line = new WrappedLabel(QStringLiteral("Connectez-vous pour accéder à votre espace."), card);
    line->setObjectName(QStringLiteral("welcomeLine"));
    AppTheme::applyTextStyle(line, TextStyle::subtitle);
    // French texts align by their own characters; these follow the page's direction like the fields.
    followLayoutDirection(card, [card, heading, line] {
        heading->setAlignment(alignedToLayout(card, Qt::AlignLeft | Qt::AlignVCenter));
        line->setAlignment(alignedToLayout(card, Qt::AlignLeft | Qt::AlignVCenter));
    });
    m_form = new LoginForm(m_container, card);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(32, 28, 32, 32);
    column->setSpacing(8);
    column->addLayout(header);
    column->addSpacing(18);
    column->addWidget(heading);
    column->addWidget(line);
    column->addSpacing(18);
    column->addWidget(m_form);
    return card;
}

bool AuthPage::isTwoPane() const { return !m_visual->isHidden(); }

void AuthPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateLayout();
}

void AuthPage::updateLayout()
{
    const QSize windowSize = window()->size();
    m_visual->setVisible(qMin(windowSize.width(), windowSize.height()) >= kTwoPaneMinShortSide);
}

} // namespace zantiro
