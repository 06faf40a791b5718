/*
 * Builds the parts of the list header once and moves the same widgets between two grid
 * arrangements. The constructor creates the title block, the actions holder and the add button but
 * puts none of them in the grid; setMode() does that, so it has to run before the header is laid
 * out. Texts and actions can change without a new call to it, since they only touch the inside of
 * those parts. A click on the add button is passed on as addClicked().
 */
#include "common/widgets/generic_list/generic_list_header.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "core/navigation/back_button.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPushButton>

namespace zantiro {

GenericListHeader::GenericListHeader(QWidget* parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("generic_list_header"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(8);

    m_titleBlock = new QWidget(this);
    auto* titleRow = new QHBoxLayout(m_titleBlock);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(4);
    // Shown by the navigator when the list is a page pushed above another; at the top, in the
    // first row of actions that wrap, so it reads before them.
    auto* back = new BackButton(m_titleBlock);
    back->hide();
    titleRow->addWidget(back, 0, Qt::AlignTop);
    auto* titleColumn = new QVBoxLayout;
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(2);
    titleRow->addLayout(titleColumn, 1);
    m_title = new ElidedLabel(QString(), m_titleBlock);
    m_title->setObjectName(QStringLiteral("generic_list_title"));
    m_title->setTextStyle(20, QFont::Bold);
    // Ignored lets the column squeeze or stretch the label whatever its text, so a long title is
    // cut instead of widening the header.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_subtitle = new ElidedLabel(QString(), m_titleBlock);
    m_subtitle->setObjectName(QStringLiteral("generic_list_subtitle"));
    m_subtitle->setTextStyle(12, QFont::Normal);
    m_subtitle->setColor(AppTheme::colors().textSecondary);
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    titleColumn->addWidget(m_title);
    titleColumn->addWidget(m_subtitle);

    m_actions = new QWidget(this);
    m_actionsFlow = new FlowLayout(m_actions);

    m_add = new QPushButton(this);
    m_add->setObjectName(QStringLiteral("generic_list_add"));
    m_add->setIcon(AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary));
    m_add->setIconSize(QSize(20, 20));
    m_add->setCursor(Qt::PointingHandCursor);
    connect(m_add, &QPushButton::clicked, this, &GenericListHeader::addClicked);
}

void GenericListHeader::setTexts(const QString& title, const QString& subtitle)
{
    m_title->setText(title);
    // A subtitle of blanks only counts as none and its line is hidden; otherwise the text is kept
    // as given, outer spaces included.
    const QString shown = subtitle.trimmed().isEmpty() ? QString() : subtitle;
    m_subtitle->setText(shown);
    m_subtitle->setVisible(!shown.isEmpty());
}

void GenericListHeader::replaceActions(const QList<QWidget*>& previous, const QList<QWidget*>& actions)
{
    m_actionsFlow->replaceWidgets(previous, actions);
}

void GenericListHeader::setMode(GenericListLayoutMode mode, bool hasAdd, bool hasActions)
{
    const bool expanded = mode == GenericListLayoutMode::expanded;
    // The parts leave their old cells before being placed again; they keep their parent.
    for (QWidget* part : { m_titleBlock, m_actions, static_cast<QWidget*>(m_add) })
        m_grid->removeWidget(part);
    // Stretches belong to the grid, not to the widgets: uncleared, the 2 given to column 1 in the
    // expanded mode would still widen the add button's column in the other.
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, 0);
    m_actionsFlow->setAlignedToEnd(expanded);
    if (expanded) {
        m_grid->addWidget(m_titleBlock, 0, 0);
        m_grid->addWidget(m_actions, 0, 1);
        m_grid->addWidget(m_add, 0, 2, Qt::AlignVCenter);
        m_grid->setColumnStretch(0, 3);
        m_grid->setColumnStretch(1, 2);
        m_add->setText(QStringLiteral("Nouveau"));
        m_add->setToolTip(QString());
        // An invalid QVariant removes the dynamic property, so the round style no longer applies.
        m_add->setProperty("variant", QVariant());
        // Undoes setFixedSize() from the other mode, which pins both the minimum and the maximum.
        m_add->setMinimumSize(0, 0);
        m_add->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        m_grid->addWidget(m_titleBlock, 0, 0, 1, 2);
        m_grid->addWidget(m_actions, 1, 0);
        m_grid->addWidget(m_add, 1, 1, Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setColumnStretch(0, 1);
        const int side = AppTheme::sizes().listAddButtonSide;
        m_add->setText(QString());
        m_add->setToolTip(QStringLiteral("Ajouter"));
        // Round, from the theme's rule for this button.
        m_add->setProperty("variant", QStringLiteral("fab"));
        m_add->setFixedSize(side, side);
    }
    // A style sheet does not follow a property change by itself, so this comes after variant is
    // set.
    AppTheme::repolish(m_add);
    m_add->setVisible(hasAdd);
    m_actions->setVisible(hasActions);
}

} // namespace zantiro
