/*
 * Builds two controls of the till: the switch between layouts and the chip for the sale's client.
 * Each reports what the user does through callbacks given at construction, and each shows its
 * state through a setter that its constructor calls last, once the widgets exist. Setting the
 * state from code calls no callback, so the owner can push a new state at will.
 */
#include "features/pos/presentation/shell/pos_shell_controls.h"

#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/focus_ring.h"
#include "core/util/joined_fields.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace zantiro {

namespace {

struct ModeEntry {
    PosLayout layout;
    const char* label;
};
// The order here is the order shown, in the drop-down and in the segments alike. A choice travels
// as the enum value, not as a position, so moving an entry does not change what it selects.
constexpr ModeEntry kModes[]
    = { { PosLayout::scan, "Scan" }, { PosLayout::grid, "Catalogue" }, { PosLayout::kiosk, "Kiosk" } };

// The chip's button draws the theme's focus ring once Tab reaches it: the plain tool button
// shows nothing.
class ChipButton final : public QToolButton {
public:
    explicit ChipButton(QWidget* parent = nullptr)
        : QToolButton(parent)
    {
        markOwnFocus(this);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base paints first, so that the ring lies over the button.
        QToolButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        paintFocusRing(painter, QRectF(rect()), AppTheme::sizes().buttonRadius / 2.0);
    }
};

} // namespace

PosModeControl::PosModeControl(
    const PosLayoutSpec& spec, PosLayout current, OnChosen onChosen, QWidget* parent)
    : QWidget(parent)
    , m_onChosen(std::move(onChosen))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (spec.mode != PosLayoutMode::expanded) {
        m_dropdown = new QComboBox(this);
        m_dropdown->setObjectName(QStringLiteral("pos-mode-dropdown"));
        for (const ModeEntry& entry : kModes)
            m_dropdown->addItem(QString::fromUtf8(entry.label), static_cast<int>(entry.layout));
        row->addWidget(m_dropdown);
        // The signal activated comes from the user's choice, not from setCurrentIndex, so
        // setCurrent does not call m_onChosen back.
        connect(m_dropdown, &QComboBox::activated, this, [this](int index) {
            const QVariant value = m_dropdown->itemData(index);
            if (value.isValid() && m_onChosen)
                m_onChosen(static_cast<PosLayout>(value.toInt()));
        });
    } else {
        setObjectName(QStringLiteral("pos-mode-selector"));
        m_group = new QButtonGroup(this);
        m_group->setExclusive(true);
        for (const ModeEntry& entry : kModes) {
            auto* segment = new QToolButton(this);
            segment->setObjectName(QStringLiteral("pos-mode-") + posLayoutName(entry.layout));
            segment->setText(QString::fromUtf8(entry.label));
            segment->setCheckable(true);
            // The enum value is the button's id: idClicked hands it back to be cast to a layout,
            // and setCurrent finds the segment by it.
            m_group->addButton(segment, static_cast<int>(entry.layout));
            m_segments.append(segment);
            row->addWidget(segment);
        }
        connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
            if (m_onChosen)
                m_onChosen(static_cast<PosLayout>(id));
        });
    }
    setCurrent(current);
}

// The mode at construction set one of the two pointers and left the other null. In the drop-down
// the entry is found by its stored value; a layout without an entry gives -1, which leaves nothing
// selected.
void PosModeControl::setCurrent(PosLayout layout)
{
    if (m_dropdown)
        m_dropdown->setCurrentIndex(m_dropdown->findData(static_cast<int>(layout)));
    if (m_group)
        m_group->button(static_cast<int>(layout))->setChecked(true);
}

ClientChip::ClientChip(const std::optional<QString>& clientName, std::function<void()> onPick,
    std::function<void()> onClear, bool compact, QWidget* parent)
    : QWidget(parent)
    , m_pick(new ChipButton(this))
    , m_clear(new ChipButton(this))
{
    setObjectName(QStringLiteral("pos-client-chip"));
    // Set before setClientName runs, as that works out the room for the text from this maximum.
    setMaximumWidth(compact ? kCompactMaxWidth : kMaxWidth);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_pick->setObjectName(QStringLiteral("pos-client-chip-pick"));
    m_pick->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_pick->setIcon(MaterialIcons::icon(QStringLiteral("person_outline"), AppTheme::colors().textPrimary));
    m_pick->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (compact)
        m_pick->setMinimumHeight(48);
    m_clear->setObjectName(QStringLiteral("pos-client-chip-clear"));
    m_clear->setIcon(AppIcons::icon(AppIcon::close, AppTheme::colors().textSecondary));
    row->addWidget(m_pick, 1);
    row->addWidget(m_clear);
    connect(m_pick, &QToolButton::clicked, this, [onPick = std::move(onPick)] {
        if (onPick)
            onPick();
    });
    connect(m_clear, &QToolButton::clicked, this, [onClear = std::move(onClear)] {
        if (onClear)
            onClear();
    });
    setClientName(clientName);
}

// No name and a name that shownField turns empty are treated alike: the default text and no cross.
// The button's text is elided to the maximum width less 56, so to 134 in compact (190 - 56) and
// 224 otherwise (280 - 56), while the tooltip and the property keep it whole.
void ClientChip::setClientName(const std::optional<QString>& clientName)
{
    const QString name = shownField(clientName.value_or(QString()));
    const bool named = !name.isEmpty();
    const QString text = named ? name : QStringLiteral("Client Comptoir");
    const int room = maximumWidth() - 56;
    m_pick->setText(m_pick->fontMetrics().elidedText(text, Qt::ElideRight, room));
    m_pick->setToolTip(text);
    m_pick->setProperty("fullLabel", text);
    m_clear->setVisible(named);
}

// Read from the property, since the button's own text may be cut.
QString ClientChip::label() const { return m_pick->property("fullLabel").toString(); }

} // namespace zantiro
