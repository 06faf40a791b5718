/*
 * Builds a fixed-height row of a back button, a title and action buttons. The constructor adds the
 * back button through the same addAction() that callers use later, and the stretched title after
 * it, so the order of calls is the order in the row.
 */
#include "features/printing/documents/presentation/pdf_page_bar.h"

#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace zantiro {

// m_back starts null because creating it takes m_row, which is declared, and so initialised, after
// it.
PdfPageBar::PdfPageBar(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_back(nullptr)
    , m_title(new QLabel(title, this))
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("pdfPageBar"));
    setProperty("themeRole", QStringLiteral("appBar"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kHeight);
    m_row->setContentsMargins(8, 0, 8, 0);
    m_row->setSpacing(4);
    // The navigator is looked up at each press, not here; without one the press does nothing.
    m_back = addAction(AppIcon::back, QStringLiteral("Retour"), [this] {
        if (Navigator* navigator = Navigator::of(this))
            navigator->pop();
    });
    m_back->setObjectName(QStringLiteral("pdfPageBack"));
    m_title->setObjectName(QStringLiteral("pdfPageTitle"));
    AppTheme::applyTextStyle(m_title, TextStyle::titleMedium);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::colors().onPrimary.name()));
    m_row->addWidget(m_title, 1);
}

QToolButton* PdfPageBar::addAction(AppIcon icon, const QString& toolTip, std::function<void()> onPressed)
{
    auto* button = new QToolButton(this);
    button->setIcon(AppIcons::icon(icon, AppTheme::colors().onPrimary));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QToolButton::clicked, this, std::move(onPressed));
    m_row->addWidget(button);
    return button;
}

QString PdfPageBar::title() const { return m_title->text(); }

// Hiding the button, rather than disabling it, lets the layout give its room to the title.
void PdfPageBar::setCanGoBack(bool canGoBack) { m_back->setVisible(canGoBack); }

} // namespace zantiro
