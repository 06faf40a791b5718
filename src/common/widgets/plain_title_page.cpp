#include "common/widgets/plain_title_page.h"

#include "common/widgets/ui_locale.h"
#include "core/navigation/back_button.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zantiro {

PlainTitlePage::PlainTitlePage(const QString& title, bool canGoBack, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
{
    setObjectName(QStringLiteral("plainTitlePage"));
    setFocusPolicy(Qt::ClickFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    if (canGoBack) {
        auto* back = new QPushButton(QStringLiteral("Retour"), this);
        back->setObjectName(QStringLiteral("plainTitlePageBack"));
        back->setFlat(true);
        BackButton::markNavigatesBack(back);
        connect(back, &QPushButton::clicked, this, [this] {
            if (Navigator* navigator = Navigator::of(this))
                navigator->pop();
        });
        column->addWidget(back, 0, Qt::AlignLeft);
    }
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("plainTitlePageTitle"));
    AppTheme::applyTextStyle(heading, TextStyle::titleLarge);
    // A French title would align by its own characters; it follows the page's direction.
    followLayoutDirection(heading,
        [heading] { heading->setAlignment(alignedToLayout(heading, Qt::AlignLeft | Qt::AlignVCenter)); });
    column->addWidget(heading);
    column->addStretch(1);
}

// Qt hands the focus of a page that went away to the next widget in the chain, here "Retour",
// which would then show as focused although nobody chose it. The page keeps that focus itself;
// Tab still reaches the button.
void PlainTitlePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
}

} // namespace zantiro
