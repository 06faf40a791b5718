/*
 * Shows user roles and what they allow: a wrapping row of capabilities marked granted or not, and
 * a column of radio buttons, one per role code. The summary rebuilds its items from a set of
 * permission codes. The list keeps its buttons, their codes and the button group's ids on the same
 * index, so a click leads back to a code. Clicks, programmatic choices and a new set of roles all
 * end in the same placement step, which moves the optional detail widget under the chosen role.
 */
#include "features/company/users/presentation/role_widgets.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/app_role_labels.h"
#include "features/app_context/public/role_capability.h"
#include "features/company/users/presentation/users_labels.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

namespace zantiro {

namespace {

constexpr int kIconSide = 14;

QWidget* rightItem(const RoleCapability& capability, QWidget* parent)
{
    auto* item = new QWidget(parent);
    item->setObjectName(QStringLiteral("role_right"));
    item->setProperty("granted", capability.granted);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* mark = new QLabel(item);
    mark->setObjectName(QStringLiteral("role_right_mark"));
    const QIcon icon = capability.granted ? AppIcons::icon(AppIcon::check, AppTheme::colors().success)
                                          : AppIcons::icon(AppIcon::close, AppTheme::colors().error);
    mark->setPixmap(icon.pixmap(QSize(kIconSide, kIconSide), item->devicePixelRatioF()));
    mark->setAccessibleName(capability.granted ? QStringLiteral("Oui") : QStringLiteral("Non"));
    QLabel* label = smallGreyLabel(capability.label, item);
    label->setObjectName(QStringLiteral("role_right_label"));
    row->addWidget(mark);
    row->addWidget(label);
    return item;
}

} // namespace

RoleRightsSummary::RoleRightsSummary(QWidget* parent)
    : QWidget(parent)
    , m_items(new QWidget(this))
    , m_flow(new FlowLayout(m_items, 14))
{
    setObjectName(QStringLiteral("role_rights_summary"));
    m_flow->setLineSpacing(6);
    // Indented under the radio button's text, on the side the text starts.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 6);
    row->setSpacing(0);
    row->addSpacing(28);
    row->addWidget(m_items, 1);
}

void RoleRightsSummary::setPermissions(const QSet<QString>& permissions)
{
    QList<QWidget*> items;
    for (const RoleCapability& capability : buildRoleCapabilitySummary(permissions))
        items.append(rightItem(capability, m_items));
    // The flow is told which widgets it holds now, so m_shown must be updated right after, or the
    // next call would name the wrong ones.
    m_flow->replaceWidgets(m_shown, items);
    m_shown = items;
}

RoleRadioList::RoleRadioList(QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
    , m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("role_radio_list"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(2);
    // idClicked answers the user's clicks and not setChecked(), which keeps select() silent. The
    // detail is moved first, so listeners find it in place.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int index) {
        m_selected = m_codes.value(index);
        placeDetail();
        emit roleChosen(m_selected);
    });
}

void RoleRadioList::setRoles(const QStringList& codes)
{
    for (QRadioButton* button : std::as_const(m_buttons)) {
        m_group->removeButton(button);
        // deleteLater() waits for the event loop: without hiding, the old buttons would show
        // beside the new ones until then.
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    m_codes = codes;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        auto* button = new QRadioButton(AppRoleLabels::labelFor(codes[i]), this);
        button->setObjectName(QStringLiteral("role_radio_") + codes[i]);
        m_group->addButton(button, int(i));
        m_column->addWidget(button);
        m_buttons.append(button);
    }
    // The choice survives a new list: with "B" chosen, going from A, B to B, C checks index 0. A
    // code no longer listed stays remembered and is checked again if a later list has it.
    select(m_selected);
}

void RoleRadioList::select(const QString& code)
{
    m_selected = code;
    const qsizetype index = code.isEmpty() ? -1 : m_codes.indexOf(code);
    // Exclusive groups keep one button on: the exclusivity is lifted to clear them all.
    m_group->setExclusive(false);
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == index);
    m_group->setExclusive(true);
    tabStopAtCheckedChoice(m_group);
    placeDetail();
}

void RoleRadioList::setDetail(QWidget* detail)
{
    m_detail = detail;
    // setParent() hides the widget; placeDetail() shows it again when a listed role is chosen. The
    // detail must not be null.
    m_detail->setParent(this);
    placeDetail();
}

void RoleRadioList::placeDetail()
{
    if (!m_detail)
        return;
    // Taken out before positions are counted: with A, detail, B, C and C chosen, C moves to
    // position 2 and the detail goes in at 3. The position comes from the layout because replaced
    // buttons may still be in it.
    m_column->removeWidget(m_detail);
    const qsizetype index = m_selected.isEmpty() ? -1 : m_codes.indexOf(m_selected);
    m_detail->setVisible(index >= 0);
    if (index >= 0)
        m_column->insertWidget(m_column->indexOf(m_buttons[index]) + 1, m_detail);
}

} // namespace zantiro
