/*
 * Shows the sections in one of two forms and reports the user's choice through a callback, leaving
 * it to the host to confirm it with setSelectedIndex(). A change of selection or layout mode
 * throws away the body widget and builds another, so the controls hold no state to keep in step.
 * The stored index may lie out of range: the builders go through safeIndex(), which clamps it.
 * Pointers from selector() and buttons() last only until the next rebuild.
 */
#include "common/widgets/kit/adaptive_section_navigation.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "core/theme/app_theme.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

namespace {

constexpr int kCheck = 18;
constexpr int kCheckMargin = 10;

// The drop-down's entries: the current one ends with a check mark.
class SectionEntryDelegate : public QStyledItemDelegate {
public:
    SectionEntryDelegate(int current, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_current(current)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem entry(option);
        // The base class draws in a rectangle 38 pixels narrower (18 for the mark, 10 on each
        // side), so a long label is cut before it runs under the check.
        entry.rect.setRight(option.rect.right() - (kCheck + 2 * kCheckMargin));
        QStyledItemDelegate::paint(painter, entry, index);
        if (index.row() != m_current)
            return;
        // QRect::right() is the last pixel inside, hence the + 1. In an entry ending at pixel 199
        // the mark starts at 172 and ends at 189, leaving pixels 190 to 199 as the margin.
        const QRect mark(option.rect.right() - kCheckMargin - kCheck + 1,
            option.rect.center().y() - kCheck / 2, kCheck, kCheck);
        // On the highlight, in its text's colour: blue on blue would not show.
        const bool highlighted = option.state & QStyle::State_Selected;
        const QColor ink
            = highlighted ? option.palette.color(QPalette::HighlightedText) : AppTheme::colors().primary;
        kit::icon(QStringLiteral("check"), ink).paint(painter, mark);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        // Asks for the same 38 pixels that paint() takes away, and for a height of at least 30, so
        // the mark keeps 6 pixels above and below.
        return { base.width() + kCheck + 2 * kCheckMargin, std::max(base.height(), kCheck + 12) };
    }

private:
    int m_current;
};

} // namespace

AdaptiveSectionNavigation::AdaptiveSectionNavigation(QList<AdaptiveSectionDestination> destinations,
    int selectedIndex, std::function<void(int)> onSelected, AppLayoutMode layoutMode, const QString& label,
    QWidget* parent)
    : QFrame(parent)
    , m_destinations(std::move(destinations))
    , m_selectedIndex(selectedIndex)
    , m_onSelected(std::move(onSelected))
    , m_mode(layoutMode)
    , m_label(label)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setRole(this, Role::headerBar);
    rebuild();
}

int AdaptiveSectionNavigation::safeIndex(qsizetype count, int selectedIndex)
{
    // Must come before the clamp: with no sections its upper bound would be -1, below the lower
    // one, which std::clamp does not allow. With three sections an index of 7 gives 2 and -1 gives
    // 0.
    if (count <= 0)
        return 0;
    return std::clamp(selectedIndex, 0, int(count) - 1);
}

void AdaptiveSectionNavigation::setSelectedIndex(int index)
{
    // Compares the index as given, not the clamped one: with three sections, going from 2 to 5
    // rebuilds although both show the last section.
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    rebuild();
}

void AdaptiveSectionNavigation::setLayoutMode(AppLayoutMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    rebuild();
}

void AdaptiveSectionNavigation::rebuild()
{
    // The host may change the selection from inside a button's or the selector's own signal.
    if (m_body) {
        m_body->hide();
        // Detached at once, so a search among this frame's children no longer finds the old
        // controls beside the new ones. The deletion waits for the event loop, because one of
        // those controls may still be emitting the signal that led here.
        m_body->setParent(nullptr);
        m_body->deleteLater();
        m_body = nullptr;
    }
    // Both point into the body just dropped. Cleared before the early return below, so that
    // without sections the accessors give null and an empty list.
    m_selector = nullptr;
    m_buttons.clear();
    if (m_destinations.isEmpty()) {
        setObjectName(QString());
        hide();
        return;
    }
    // The name carries the layout mode, so it changes with each setLayoutMode() that takes effect.
    setObjectName(QStringLiteral("adaptive_section_navigation_") + appLayoutModeName(m_mode));
    m_body = new QWidget(this);
    const bool expanded = m_mode == AppLayoutMode::expanded;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(m_mode == AppLayoutMode::compact ? 12 : 16, expanded ? 8 : 10,
        m_mode == AppLayoutMode::compact ? 12 : 16, expanded ? 8 : 10);
    layout()->addWidget(m_body);
    if (expanded)
        buildExpanded();
    else
        buildSelector();
    // Made again after the page's own parts, the switcher's controls would come last on Tab.
    QList<QWidget*> stops;
    if (m_selector)
        stops << m_selector;
    for (QPushButton* button : std::as_const(m_buttons))
        stops << button;
    tabInPlace(this, std::move(stops));
}

void AdaptiveSectionNavigation::buildSelector()
{
    // The cast relies on rebuild() having given m_body a QVBoxLayout before calling either
    // builder.
    auto* column = static_cast<QVBoxLayout*>(m_body->layout());
    auto* caption = new QLabel(m_label, m_body);
    caption->setObjectName(QStringLiteral("adaptive_section_label"));
    setRole(caption, Role::caption);
    column->addWidget(caption);
    m_selector = new QComboBox(m_body);
    m_selector->setObjectName(QStringLiteral("adaptive_section_selector"));
    m_selector->setIconSize(QSize(20, 20));
    const int current = safeIndex();
    for (const AdaptiveSectionDestination& destination : std::as_const(m_destinations))
        m_selector->addItem(kit::icon(destination.icon, AppTheme::colors().primary), destination.label);
    m_selector->setCurrentIndex(current);
    // The delegate keeps its own copy of the index and has no setter, so moving the check mark
    // takes a rebuild.
    m_selector->setItemDelegate(new SectionEntryDelegate(current, m_selector));
    // activated comes from the user's choice only, not from setCurrentIndex(), so building the
    // selector never calls the host. It also comes when the current entry is picked again, which
    // the test below drops.
    connect(m_selector, &QComboBox::activated, this, [this](int index) {
        if (index != safeIndex() && m_onSelected)
            m_onSelected(index);
    });
    column->addWidget(m_selector);
}

void AdaptiveSectionNavigation::buildExpanded()
{
    auto* row = new QWidget(m_body);
    row->setObjectName(QStringLiteral("adaptive_section_expanded"));
    auto* flow = new FlowLayout(row, 6);
    const int current = safeIndex();
    const QColor muted = AppTheme::colors().textSecondary;
    for (int i = 0; i < m_destinations.size(); ++i) {
        const bool selected = i == current;
        // The check mark takes the place of the selected section's own icon rather than standing
        // beside it.
        const QIcon glyph = selected ? kit::icon(QStringLiteral("check"), AppTheme::colors().primary)
                                     : kit::icon(m_destinations[i].icon, muted);
        auto* button = new QPushButton(glyph, m_destinations[i].label, row);
        button->setObjectName(QStringLiteral("adaptive_section_destination_%1").arg(i));
        button->setFixedHeight(48);
        button->setIconSize(QSize(18, 18));
        // Read by assistive tools as the selected state.
        button->setCheckable(true);
        button->setChecked(selected);
        button->setFlat(!selected);
        connect(button, &QPushButton::clicked, this, [this, button, selected, i] {
            // A checkable button has already toggled itself when clicked arrives. Its state is put
            // back, so the row goes on showing the host's selection until the host changes it.
            // Clicking the current section is reported too, unlike in the drop-down.
            button->setChecked(selected);
            if (m_onSelected)
                m_onSelected(i);
        });
        m_buttons.append(button);
        flow->addWidget(button);
    }
    static_cast<QVBoxLayout*>(m_body->layout())->addWidget(row);
}

} // namespace zantiro
