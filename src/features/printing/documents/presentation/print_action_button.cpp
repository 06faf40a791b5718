#include "features/printing/documents/presentation/print_action_button.h"

#include "common/widgets/circular_progress_indicator.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>

namespace zantiro {

namespace {

constexpr int kIconSize = 18;
constexpr int kSpinnerSize = 16;

} // namespace

PrintActionButton::PrintActionButton(AppIcon icon, const QString& label, bool primary, QWidget* parent)
    : QPushButton(parent)
    , m_glyph(icon)
    , m_label(label)
    , m_primary(primary)
    , m_icon(new QLabel(this))
    , m_spinner(new CircularProgressIndicator(this))
    , m_text(new QLabel(label, this))
{
    setToolTip(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_spinner->setDiameter(kSpinnerSize);
    m_spinner->setStrokeWidth(2);
    m_spinner->setFixedSize(kIconSize, kIconSize);
    m_spinner->hide();
    m_text->setObjectName(QStringLiteral("printActionLabel"));
    for (QWidget* part :
        { static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_spinner), static_cast<QWidget*>(m_text) })
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* row = new QHBoxLayout(this);
    row->setSpacing(8);
    row->addWidget(m_icon);
    row->addWidget(m_spinner);
    row->addWidget(m_text);
    applyStyle();
}

void PrintActionButton::setLabelled(bool labelled)
{
    if (m_labelled == labelled)
        return;
    m_labelled = labelled;
    m_text->setVisible(labelled);
    applyStyle();
    // The row's size hint must follow the label now, not at the next layout pass.
    layout()->invalidate();
    updateGeometry();
}

bool PrintActionButton::isBusy() const { return !m_spinner->isHidden(); }

void PrintActionButton::setBusy(bool busy)
{
    m_spinner->setVisible(busy);
    m_icon->setVisible(!busy);
}

QSize PrintActionButton::sizeHint() const { return layout()->sizeHint(); }

// Labelled: filled for the primary action, outlined for the others. Icon only: plain, the primary
// one on a light tint of the primary colour.
void PrintActionButton::applyStyle()
{
    const AppColors& c = AppTheme::colors();
    const char* style = m_labelled ? (m_primary ? "filled" : "outlined") : (m_primary ? "tinted" : "plain");
    // Drawn by the theme's rules for its four looks, its label with it.
    setProperty("printStyle", QString::fromLatin1(style));
    AppTheme::repolish(this);
    AppTheme::repolish(m_text);
    const int padding = m_labelled ? 10 : 8;
    layout()->setContentsMargins(m_labelled ? 16 : padding, padding, m_labelled ? 16 : padding, padding);
    const QColor ink = m_primary && m_labelled ? c.onPrimary : c.primary;
    m_icon->setPixmap(AppIcons::icon(m_glyph, ink).pixmap(kIconSize, kIconSize));
    m_spinner->setColor(ink);
}

} // namespace zantiro
