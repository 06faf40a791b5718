/*
 * Builds a page's top bar once, in the constructor; after that only visibility changes. An action
 * is made twice, as a push button in the row and as an entry in the menu behind the "more" button,
 * with the same index in both lists. A resize measures the room between the side margins and calls
 * fold, which shows one of the two and hides the other. The height depends only on whether there
 * is a subtitle, so the fixed height and both size hints agree.
 */
#include "common/widgets/kit/entity_header.h"

#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "core/ui/bounded_text.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

EntityHeader::EntityHeader(const QString& title, const QString& subtitle, QList<EntityHeaderAction> actions,
    QWidget* leading, QWidget* parent)
    : QFrame(parent)
    , m_actions(std::move(actions))
    , m_hasSubtitle(!subtitle.trimmed().isEmpty())
{
    setObjectName(QStringLiteral("entity_header"));
    setRole(this, Role::headerBar);
    // barHeight reads m_hasSubtitle, which the initializer list has already set: 80 with a
    // subtitle, 56 without. A subtitle of spaces alone counts as none.
    setFixedHeight(barHeight());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    row->setSpacing(8);
    if (leading) {
        leading->setParent(this);
        row->addWidget(leading);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addStretch(1);
    // Shortened with an ellipsis when the header is narrow, never cut through a letter.
    auto* titleLabel = new ElidedTextLabel(this);
    titleLabel->setObjectName(QStringLiteral("entity_header_title"));
    setRole(titleLabel, Role::pageTitle);
    titleLabel->setFullText(title);
    titleLabel->setToolTip(title);
    texts->addWidget(titleLabel);
    if (m_hasSubtitle) {
        auto* subtitleLabel = new ElidedTextLabel(this);
        subtitleLabel->setObjectName(QStringLiteral("entity_header_subtitle"));
        setRole(subtitleLabel, Role::caption);
        subtitleLabel->setFullText(subtitle);
        texts->addWidget(subtitleLabel);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);

    m_menu = new QMenu(this);
    m_more = new QToolButton(this);
    m_more->setObjectName(QStringLiteral("entity_header_more"));
    m_more->setToolTip(QStringLiteral("Plus d'actions"));
    m_more->setIcon(kit::icon(QStringLiteral("more_vert"), kit::kSlate));
    m_more->setAutoRaise(true);
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_more->setMenu(m_menu);
    m_more->hide();
    row->addWidget(m_more);

    // Reads m_actions, since the parameter has been moved from. The index i ties the button, the
    // menu entry and the action together, and fold relies on that order.
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        const EntityHeaderAction& action = m_actions[i];
        const AppColors& colors = AppTheme::colors();
        const QColor outlineInk = action.destructive ? colors.error : colors.primary;
        const QIcon glyph = action.icon.isEmpty()
            ? QIcon()
            : kit::icon(action.icon, action.primary ? colors.onPrimary : outlineInk);
        auto* button = new QPushButton(glyph, action.label, this);
        button->setObjectName(QStringLiteral("entity_header_action_%1").arg(i));
        // A plain primary action sets no variant and so keeps the default button style; a
        // destructive one gets its red variant whether primary or not.
        if (action.destructive)
            button->setProperty(
                "variant", action.primary ? QStringLiteral("destructive") : QStringLiteral("outlinedDanger"));
        else if (!action.primary)
            button->setProperty("variant", QStringLiteral("outlined"));
        // Without a callback the button stays visible but disabled, and nothing is connected:
        // calling an empty std::function would throw.
        button->setEnabled(bool(action.onPressed));
        if (action.onPressed)
            connect(button, &QPushButton::clicked, this, action.onPressed);
        m_buttons.append(button);
        row->addWidget(button);

        QAction* entry = m_menu->addAction(glyph, action.label);
        entry->setObjectName(QStringLiteral("entity_header_entry_%1").arg(i));
        if (action.destructive)
            setTone(entry, Tone::danger);
        entry->setEnabled(bool(action.onPressed));
        if (action.onPressed)
            connect(entry, &QAction::triggered, this, action.onPressed);
    }
}

// Searches from the end so that the last primary action wins. With three actions, primaries at 0
// and 1 give 1, no primary gives 2, and an empty list gives 0 - 1 = -1.
int EntityHeader::keptActionIndex(const QList<EntityHeaderAction>& actions)
{
    for (qsizetype i = actions.size() - 1; i >= 0; --i) {
        if (actions[i].primary)
            return int(i);
    }
    return int(actions.size()) - 1;
}

QSize EntityHeader::sizeHint() const { return { QFrame::sizeHint().width(), barHeight() }; }

// A minimum width of zero lets a layout squeeze the bar below the width of its full row of
// buttons, so that it can reach the width at which it folds.
QSize EntityHeader::minimumSizeHint() const { return { 0, barHeight() }; }

// The bar's own width decides, not the window's: at 639 the room is 599 and the actions fold, at
// 640 it is 600 and they stay.
void EntityHeader::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const int room = event->size().width() - 2 * kSideMargin;
    fold(room < kNarrowBelow && !m_actions.isEmpty());
}

// Shows an action either as a button or as an entry, never both. An index of -1 from
// keptActionIndex does no harm, as the loop then has nothing to visit.
void EntityHeader::fold(bool folded)
{
    m_folded = folded;
    const int kept = keptActionIndex(m_actions);
    const QList<QAction*> entries = m_menu->actions();
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setVisible(!folded || i == kept);
        entries[i]->setVisible(folded && i != kept);
    }
    // A single action is the kept one, so its menu would have no visible entry and the "more"
    // button stays hidden.
    m_more->setVisible(folded && m_actions.size() > 1);
}

} // namespace zantiro
