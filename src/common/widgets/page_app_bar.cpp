#include "common/widgets/page_app_bar.h"

#include "common/widgets/icon_tool_button.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace zantiro {

PageAppBar::PageAppBar(
    const QString& title, QList<QWidget*> actions, bool canGoBack, QWidget* parent, Look look)
    : QWidget(parent)
    , m_look(look)
    , m_row(new QHBoxLayout(this))
    , m_title(new QLabel(title, this))
    , m_back(iconButton(AppIcon::back, QStringLiteral("Retour"), QStringLiteral("pageBack")))
{
    setObjectName(QStringLiteral("pageAppBar"));
    const bool filled = m_look == Look::filled;
    if (filled) {
        setProperty("themeRole", QStringLiteral("appBar"));
        setAttribute(Qt::WA_StyledBackground);
        setFixedHeight(kFilledHeight);
        m_row->setContentsMargins(8, 0, 8, 0);
        m_row->setSpacing(4);
        m_back->setAccessibleName(m_back->toolTip());
        m_back->setCursor(Qt::PointingHandCursor);
    } else {
        m_row->setContentsMargins(8, 8, 8, 8);
    }
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this))
            navigator->maybePop();
    });
    m_back->setVisible(canGoBack);
    m_row->addWidget(m_back);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    if (filled) {
        AppTheme::applyTextStyle(m_title, TextStyle::titleMedium);
        m_title->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::colors().onPrimary.name()));
    } else {
        AppTheme::applyTextStyle(m_title, TextStyle::titleLarge);
    }
    // Beside the back button in both directions, whatever the title's own script.
    keepAlignedToLayout(m_title, Qt::AlignLeft | Qt::AlignVCenter);
    m_row->addWidget(m_title, 1);
    for (QWidget* action : actions)
        m_row->addWidget(action);
}

QString PageAppBar::title() const { return m_title->text(); }

void PageAppBar::setTitle(const QString& title) { m_title->setText(title); }

void PageAppBar::setCanGoBack(bool canGoBack) { m_back->setVisible(canGoBack); }

QToolButton* PageAppBar::addAction(AppIcon icon, const QString& toolTip, std::function<void()> onPressed)
{
    QToolButton* button = iconButton(icon, toolTip, QString());
    button->setAccessibleName(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QToolButton::clicked, this, std::move(onPressed));
    m_row->addWidget(button);
    return button;
}

// On the filled bar the icons are drawn in the colour that reads on it, a little larger.
QToolButton* PageAppBar::iconButton(AppIcon icon, const QString& toolTip, const QString& objectName)
{
    if (m_look == Look::filled)
        return iconToolButton(
            AppIcons::icon(icon, AppTheme::colors().onPrimary), toolTip, objectName, this, 22);
    return iconToolButton(icon, toolTip, objectName, this, 20);
}

} // namespace zantiro
