/*
 * Shows the company's logo in a square box, beside a caption and a button for changing it.
 * showLogo() numbers each request and passes the address to the image loader; the answer ends as a
 * scaled picture or as a glyph in the error colour, and m_shown records which. The card does not
 * pick or upload a file itself: its owner connects to the button and reports progress through
 * setUploading().
 */
#include "features/company/presentation/company_logo_card.h"

#include "common/widgets/busy_button.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace zantiro {

namespace {
constexpr int kSide = 88;
}

CompanyLogoCard::CompanyLogoCard(QWidget* parent)
    : QWidget(parent)
    , m_box(new QLabel(this))
    , m_change(new BusyButton(AppIcons::icon(AppIcon::upload), QStringLiteral("Changer le logo"), this))
{
    setObjectName(QStringLiteral("companyLogoCard"));
    m_box->setObjectName(QStringLiteral("companyLogoBox"));
    m_box->setFixedSize(kSide, kSide);
    m_box->setAlignment(Qt::AlignCenter);
    setRole(m_box, Role::panel);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(m_box, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("Logo de la société"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    keepAlignedToLayout(title, Qt::AlignLeft);
    texts->addWidget(title);
    auto* format = new QLabel(QStringLiteral("Format image (PNG/JPG)."), this);
    setRole(format, Role::muted);
    keepAlignedToLayout(format, Qt::AlignLeft);
    texts->addWidget(format);
    m_change->setObjectName(QStringLiteral("companyLogoChange"));
    m_change->setProperty("variant", QStringLiteral("outlined"));
    m_change->setBusyLabel(QStringLiteral("Envoi…"));
    texts->addWidget(m_change, 0, Qt::AlignLeading);
    texts->addStretch(1);
    row->addLayout(texts, 1);

    // Gives the box a content before the first showLogo(), which the owner may not call when there
    // is no logo.
    showGlyph(false);
}

void CompanyLogoCard::showLogo(const QString& url)
{
    m_url = url;
    // Two calls in a row take numbers 1 and 2; the answer to 1 then finds m_request at 2 and is
    // dropped. An empty address takes a number too, so a load still running cannot draw over the
    // placeholder.
    const std::uint64_t request = ++m_request;
    if (url.isEmpty()) {
        showGlyph(false);
        return;
    }
    // The box keeps its former picture until the answer arrives; only the state changes here.
    m_shown = Shown::loading;
    m_images.load(QUrl(url), this, [this, request](const QImage& image) {
        if (request != m_request)
            return; // a later logo was asked for meanwhile
        if (image.isNull()) {
            showGlyph(true);
            return;
        }
        m_shown = Shown::image;
        const qreal ratio = devicePixelRatioF();
        // Scaled in device pixels and then marked with the ratio: at a ratio of 1.5 the 80 by 80
        // area is filled from 120 by 120 pixels, and stays sharp.
        QPixmap fitted = QPixmap::fromImage(
            image.scaled(QSize(kSide - 8, kSide - 8) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        fitted.setDevicePixelRatio(ratio);
        m_box->setPixmap(fitted);
    });
}

void CompanyLogoCard::setUploading(bool uploading)
{
    m_change->setBusy(uploading);
    m_change->setEnabled(!uploading);
}

void CompanyLogoCard::showGlyph(bool broken)
{
    m_shown = broken ? Shown::broken : Shown::placeholder;
    // A picture that did not load: the same glyph in the error colour.
    m_box->setPixmap(
        AppIcons::icon(AppIcon::image, broken ? AppTheme::colors().error : AppTheme::colors().textSecondary)
            .pixmap(36, 36));
}

} // namespace zantiro
