/*
 * Lays out a flat back button and a page title in one margin-free row; a click asks for the
 * navigator around the bar and pops it, or does nothing when there is none.
 */
#include "common/widgets/page_back_bar.h"

#include "core/navigation/navigator.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zantiro {

PageBackBar::PageBackBar(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageBackBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_back = new QPushButton(AppIcons::icon(AppIcon::back), QStringLiteral("Retour"), this);
    m_back->setObjectName(QStringLiteral("pageBackBarBack"));
    m_back->setFlat(true);
    // The navigator is looked up at the click, so the bar may be built before it is placed under
    // one.
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this))
            navigator->pop();
    });
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("pageBackBarTitle"));
    AppTheme::applyTextStyle(m_title, TextStyle::titleLarge);
    row->addWidget(m_back);
    row->addWidget(m_title, 1);
}

void PageBackBar::setTitle(const QString& title) { m_title->setText(title); }

} // namespace zantiro
