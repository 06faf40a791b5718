// The pipeline's boards: a column a stage side by side, and on a narrow page one stage at a time.
#include "features/real_estate/presentation/prospects/prospect_pipeline_views.h"

#include "common/widgets/choice_chip.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/recycled_rows.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/tap_area.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/prospects/prospect_colors.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

// Both boards add this label as page 0 of their stack, ahead of the rows, and choose the page by
// index.
QLabel* emptyStage(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("Aucun prospect dans cette étape."), parent);
    label->setObjectName(QStringLiteral("prospect_stage_empty"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setContentsMargins(4, 16, 4, 16);
    setRole(label, Role::muted);
    return label;
}

// Made without text; ProspectBoard::setProspects writes the number in.
QLabel* countPill(QWidget* parent)
{
    auto* pill = new QLabel(parent);
    pill->setObjectName(QStringLiteral("prospect_column_count"));
    pill->setAlignment(Qt::AlignCenter);
    setRole(pill, Role::badge);
    return pill;
}

} // namespace

namespace {

// Terminal stages draw their cards at 85 %.
QWidget* boardCard(const RealEstateProspect& p, const ProspectViewHooks& hooks, QWidget* parent, bool faded)
{
    QWidget* c = prospect_widgets::kanbanCard(p, hooks, parent);
    if (faded) {
        // An effect can serve only one widget, so each faded card gets its own. The card owns it
        // and deletes it with itself.
        auto* effect = new QGraphicsOpacityEffect(c);
        effect->setOpacity(0.85);
        c->setGraphicsEffect(effect);
    }
    return c;
}

} // namespace

// Builds the columns once, empty, one for each pipeline status; setProspects() later fills them in
// place. Entry i of m_parts belongs to entry i of pipelineStatuses(), and both methods count on
// that match.
ProspectBoard::ProspectBoard(ProspectViewHooks hooks, QWidget* parent)
    : ProspectView(std::move(hooks), parent)
{
    setObjectName(QStringLiteral("prospect_board"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* sideways = new QScrollArea(this);
    sideways->setObjectName(QStringLiteral("prospect_board_scroll"));
    // The strip follows the height of the view, and the vertical bar is off, so this area scrolls
    // only sideways.
    sideways->setWidgetResizable(true);
    sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideways->setFrameShape(QFrame::NoFrame);
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const QStringList& statuses = prospect_pipeline::pipelineStatuses();
    // Sized before the loop because the loop takes references into the list; growing it along the
    // way could leave them dangling.
    m_parts.resize(statuses.size());
    for (qsizetype i = 0; i < statuses.size(); ++i) {
        const QString status = statuses.at(i);
        const bool terminal = prospect_pipeline::isTerminal(status);
        auto* column = new QFrame(strip);
        column->setObjectName(QStringLiteral("prospect_column"));
        column->setProperty("status", status);
        // With a fixed width, columns that do not fit make the strip scroll instead of getting
        // narrower.
        column->setFixedWidth(kColumnWidth);
        setRole(column, Role::well);
        auto* inside = new QVBoxLayout(column);
        inside->setContentsMargins(8, 8, 8, 8);
        inside->setSpacing(8);
        auto* head = new QHBoxLayout;
        auto* title = new QLabel(prospect_pipeline::columnHeading(status), column);
        title->setObjectName(QStringLiteral("prospect_column_heading"));
        setRole(title, Role::strong);
        setInk(title, terminal ? AppTheme::colors().slate : AppTheme::colors().ink);
        head->addWidget(title, 1);
        Column& part = m_parts[i];
        part.count = countPill(column);
        head->addWidget(part.count);
        inside->addLayout(head);
        part.body = new QStackedWidget(column);
        // The order of the two pages matters: the empty label is page 0 and the rows are page 1,
        // as setProspects() expects.
        part.body->addWidget(emptyStage(part.body));
        // The first function makes an empty holder, the second puts the card for an index into it.
        // The second copies the column number and looks the prospects up through m_parts at each
        // call, so it reads the list held at that moment and not the one from construction.
        part.rows = new RecycledRows([](QWidget* parent) { return prospect_widgets::spacedHolder(parent); },
            [this, i, terminal](QWidget* holderRow, int index) {
                prospect_widgets::refillRow(
                    holderRow, boardCard(m_parts.at(i).prospects.at(index), m_hooks, holderRow, terminal));
            },
            0, part.body);
        part.rows->setFrameShape(QFrame::NoFrame);
        part.rows->setObjectName(QStringLiteral("prospect_column_rows"));
        part.body->addWidget(part.rows);
        inside->addWidget(part.body, 1);
        row->addWidget(column);
        m_columns.append(column);
    }
    // Takes up the spare width, so that the columns stay together at the leading edge of a wide
    // page.
    row->addStretch(1);
    // The strip was made without a parent; the scroll area takes ownership of it here.
    sideways->setWidget(strip);
    outer->addWidget(sideways);
}

// Hands each column its share of the list, replacing what it had. With three prospects a column
// shows "3", resets to three rows and turns to page 1; with none it shows "0" and turns to the
// empty label on page 0.
void ProspectBoard::setProspects(QList<RealEstateProspect> prospects)
{
    const QStringList& statuses = prospect_pipeline::pipelineStatuses();
    for (qsizetype i = 0; i < statuses.size(); ++i) {
        Column& part = m_parts[i];
        // Must come before reset(): the row builder indexes this list, so the new row count has to
        // match it.
        part.prospects = prospect_pipeline::ofStatus(prospects, statuses.at(i));
        part.count->setText(QString::number(part.prospects.size()));
        part.rows->reset(int(part.prospects.size()));
        part.body->setCurrentIndex(part.prospects.isEmpty() ? 0 : 1);
    }
}

// --- Narrow board --------------------------------------------------------------------------------

KanbanMobileView::KanbanMobileView(ProspectViewHooks hooks, QWidget* parent)
    : ProspectView(std::move(hooks), parent)
    , m_chips(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("prospect_board_narrow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* chipScroll = new QScrollArea(this);
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setFrameShape(QFrame::NoFrame);
    auto* strip = new QWidget;
    auto* chips = new QHBoxLayout(strip);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(6);
    // At most one chip is checked at a time, which mirrors the single m_stage.
    m_chips->setExclusive(true);
    const QStringList& statuses = prospect_pipeline::pipelineStatuses();
    for (qsizetype i = 0; i < statuses.size(); ++i) {
        auto* chip = new ChoiceChip(QString(), strip);
        chip->setObjectName(QStringLiteral("prospect_stage_chip"));
        chip->setProperty("status", statuses.at(i));
        // The button id is the index of the status. The click handler turns it back into a status,
        // and showStage() uses it to find the chip.
        m_chips->addButton(chip, int(i));
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    chipScroll->setWidget(strip);
    // Measured once the chips are in the strip, since the hint comes from them: a hint of 32 gives
    // a fixed height of 46.
    chipScroll->setFixedHeight(strip->sizeHint().height() + 14);
    column->addWidget(chipScroll);
    // idClicked follows clicks and not setChecked(), so the checking done in showStage() does not
    // come back here.
    connect(m_chips, &QButtonGroup::idClicked, this,
        [this](int id) { setStage(prospect_pipeline::pipelineStatuses().at(id)); });
    auto* hint
        = new QLabel(QStringLiteral("Le changement de statut se fait depuis le menu de la carte."), this);
    hint->setObjectName(QStringLiteral("prospect_stage_hint"));
    hint->setWordWrap(true);
    setRole(hint, Role::muted);
    column->addWidget(hint);
    m_body = new QStackedWidget(this);
    m_body->addWidget(emptyStage(m_body));
    // Rows read m_shown, the prospects of the current stage only. Cards come straight from
    // kanbanCard, so terminal stages are not faded on this board.
    m_rows = new RecycledRows([](QWidget* parent) { return prospect_widgets::spacedHolder(parent); },
        [this](QWidget* row, int index) {
            prospect_widgets::refillRow(row, prospect_widgets::kanbanCard(m_shown.at(index), m_hooks, row));
        },
        0, m_body);
    m_rows->setObjectName(QStringLiteral("prospect_stage_rows"));
    m_rows->setFrameShape(QFrame::NoFrame);
    m_rows->setEndRoom(m_hooks.endRoom);
    m_body->addWidget(m_rows);
    column->addWidget(m_body, 1);
}

// Keeps the whole list and not just the current stage, so that setStage() can switch and
// showStage() can count without asking the caller again.
void KanbanMobileView::setProspects(QList<RealEstateProspect> prospects)
{
    m_prospects = std::move(prospects);
    showStage();
}

void KanbanMobileView::setStage(const QString& status)
{
    m_stage = status;
    showStage();
}

// Brings the chips and the rows in line with m_prospects and m_stage. The constructor does not
// call it, so the chips have no text until the first setProspects() or setStage().
void KanbanMobileView::showStage()
{
    const QStringList& statuses = prospect_pipeline::pipelineStatuses();
    for (qsizetype i = 0; i < statuses.size(); ++i) {
        QAbstractButton* chip = m_chips->button(int(i));
        // Counted from the full list for each stage, so the chips of stages not on show carry
        // their numbers too: three prospects give the heading followed by "(3)".
        const qsizetype size = prospect_pipeline::ofStatus(m_prospects, statuses.at(i)).size();
        chip->setText(
            QStringLiteral("%1 (%2)").arg(prospect_pipeline::columnHeading(statuses.at(i))).arg(size));
        // Qt ignores unchecking the checked button of an exclusive group; the old chip is released
        // when the new one is checked, so the order of the loop does not matter.
        chip->setChecked(statuses.at(i) == m_stage);
    }
    // Set before reset(), as the row builder reads m_shown by index.
    m_shown = prospect_pipeline::ofStatus(m_prospects, m_stage);
    m_rows->reset(int(m_shown.size()));
    m_body->setCurrentIndex(m_shown.isEmpty() ? 0 : 1);
}

} // namespace zantiro
