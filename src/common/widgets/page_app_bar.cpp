#include "common/widgets/page_app_bar.h"

#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/back_button.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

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
    , m_back(look == Look::filled ? new BackButton(AppTheme::colors().onPrimary, this) : new BackButton(this))
{
    setObjectName(QStringLiteral("pageAppBar"));
    const bool filled = m_look == Look::filled;
    if (filled) {
        setRole(this, Role::appBar);
        setAttribute(Qt::WA_StyledBackground);
        setFixedHeight(kFilledHeight);
        m_row->setContentsMargins(8, 0, 8, 0);
        m_row->setSpacing(4);
    } else {
        m_row->setContentsMargins(8, 8, 8, 8);
    }
    m_back->setVisible(canGoBack);
    m_row->addWidget(m_back);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    if (filled) {
        // White on the bar, from the bar's rule: no palette of its own to outweigh it.
        m_title->setFont(AppTheme::font(TextStyle::titleMedium));
    } else {
        AppTheme::applyTextStyle(m_title, TextStyle::titleLarge);
    }
    // Beside the back button in both directions, whatever the title's own script.
    keepAlignedToLayout(m_title, Qt::AlignLeft | Qt::AlignVCenter);
    m_row->addWidget(m_title, 1);
    // On the filled bar of fixed height a pill or a button keeps its own height, centred: stretched
    // to the bar's edges a status pill lost its rounded top.
    for (QWidget* action : actions)
        m_row->addWidget(action, 0, filled ? Qt::AlignVCenter : Qt::Alignment());
    // The actions were made before the bar and its way back: Tab takes them as they stand.
    tabInReadingOrder(this);
}

QString PageAppBar::title() const { return m_title->text(); }

void PageAppBar::setTitle(const QString& title) { m_title->setText(title); }

void PageAppBar::setCanGoBack(bool canGoBack) { m_back->setVisible(canGoBack); }

QToolButton* PageAppBar::addAction(AppIcon icon, const QString& toolTip, std::function<void()> onPressed)
{
    QToolButton* button = m_look == Look::filled
        ? iconToolButton(AppIcons::icon(icon, AppTheme::colors().onPrimary), toolTip, QString(), this, 22)
        : iconToolButton(icon, toolTip, QString(), this, 20);
    button->setAccessibleName(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QToolButton::clicked, this, std::move(onPressed));
    m_row->addWidget(button);
    tabInReadingOrder(this);
    return button;
}

} // namespace zantiro
