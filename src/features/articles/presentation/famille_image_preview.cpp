/*
 * Shows the picture behind an address in a fixed rounded square. A new address given to setUrl
 * drops the old picture and starts the loader through m_answer, which ends in showPicture or
 * showFailure. Painting depends only on m_picture: a null image gives a plain filled square, over
 * which the failure text may be shown.
 */
#include "features/articles/presentation/famille_image_preview.h"

#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace zantiro {

FamilleImagePreview::FamilleImagePreview(Loader loader, QWidget* parent)
    : QWidget(parent)
    , m_loader(std::move(loader))
{
    setObjectName(QStringLiteral("famille_image_preview"));
    setFixedSize(kSide, kSide);
    m_failure = new QLabel(QStringLiteral("Aperçu image indisponible"), this);
    m_failure->setObjectName(QStringLiteral("famille_image_failure"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    setInk(m_failure, AppTheme::colors().textSecondary);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(m_failure);
    m_failure->hide();
    hide();
}

void FamilleImagePreview::setUrl(const QString& url)
{
    const QString trimmed = url.trimmed();
    // The same address is not loaded twice, even after a failure; it has to change first.
    if (trimmed == m_url)
        return;
    m_url = trimmed;
    m_picture = {};
    m_failure->hide();
    if (m_url.isEmpty()) {
        // Without the cancel, an answer for the former address could still fill the hidden widget.
        m_answer.cancel();
        m_loading = false;
        hide();
        return;
    }
    show();
    m_loading = true;
    update();
    m_answer.start(
        this, m_loader(m_url), [this](const QByteArray& bytes) { showPicture(bytes); },
        [this](const std::exception_ptr&) { showFailure(); });
}

QString FamilleImagePreview::failureText() const
{
    // Visibility is asked relative to this widget, so the text is reported even while the page
    // around it is not on screen.
    return m_failure->isVisibleTo(this) ? m_failure->text() : QString();
}

void FamilleImagePreview::showPicture(const QByteArray& bytes)
{
    m_loading = false;
    // Bytes that do not decode as an image end like a failed load.
    if (!m_picture.loadFromData(bytes)) {
        showFailure();
        return;
    }
    update();
}

void FamilleImagePreview::showFailure()
{
    m_loading = false;
    m_picture = {};
    m_failure->show();
    update();
}

void FamilleImagePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.setClipPath(clip);
    if (m_picture.isNull()) {
        painter.fillRect(rect(), AppTheme::colors().chip);
        return;
    }
    // Cropped to fill: the picture scaled to cover the square, its middle kept.
    const QSizeF covered = QSizeF(m_picture.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    // A 240 by 160 picture covers the square as 180 by 120, so x starts at (120 - 180) / 2 = -30
    // and 30 are cut off on each side.
    const QRectF target((width() - covered.width()) / 2, (height() - covered.height()) / 2, covered.width(),
        covered.height());
    painter.drawImage(target, m_picture);
}

} // namespace zantiro
