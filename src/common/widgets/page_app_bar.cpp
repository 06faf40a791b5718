#include "common/widgets/page_app_bar.h"

#include "core/navigation/navigator.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace zantiro {

PageAppBar::PageAppBar(const QString& title, QList<QWidget*> actions, bool canGoBack, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_back(new QToolButton(this))
{
    setObjectName(QStringLiteral("pageAppBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    QToolButton* back = m_back;
    back->setObjectName(QStringLiteral("pageBack"));
    back->setAutoRaise(true);
    back->setIcon(AppIcons::icon(AppIcon::back));
    back->setIconSize(QSize(20, 20));
    back->setToolTip(QStringLiteral("Retour"));
    connect(back, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this))
            navigator->pop();
    });
    back->setVisible(canGoBack);
    row->addWidget(back);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    AppTheme::applyTextStyle(m_title, TextStyle::titleLarge);
    row->addWidget(m_title, 1);
    for (QWidget* action : actions)
        row->addWidget(action);
}

QString PageAppBar::title() const { return m_title->text(); }

void PageAppBar::setTitle(const QString& title) { m_title->setText(title); }

} // namespace zantiro
