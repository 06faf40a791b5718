/*
 * Builds the wide table and the narrow card list of prospects, together with the avatar, pills,
 * follow-up line and board card they are put together from. Both views give RecycledRows two
 * callbacks: one makes an empty holder, the other fills it with content built for the prospect at
 * a given index. setProspects stores the list and then resets the row count, so the index a row is
 * asked for refers to the stored list. Taps and buttons leave through the ProspectViewHooks
 * functions; nothing here changes a prospect.
 */
#include "features/real_estate/presentation/prospects/prospect_pipeline_views.h"

#include "common/widgets/choice_chip.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/recycled_rows.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/tap_area.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/util/joined_fields.h"
#include "features/real_estate/presentation/prospects/prospect_colors.h"
#include "features/real_estate/presentation/widgets/filled_chip.h"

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

ElidedLabel* line(const QString& text, QWidget* parent, const QColor& color, int size = 13,
    QFont::Weight weight = QFont::Normal)
{
    auto* label = new ElidedLabel(text, parent);
    label->setColor(color);
    label->setTextStyle(size, weight);
    return label;
}

// A row of RecycledRows: one holder whose content is made anew for each prospect it shows.
QWidget* holder(QWidget* parent)
{
    auto* box = new QWidget(parent);
    // Passing the box to the constructor installs the layout on it, which spacedHolder and
    // refillRow rely on when they call box->layout().
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    return box;
}

// A phone number keeps its left-to-right order inside a right-to-left line.
QString isolated(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

QFrame* prospectCard(QWidget* parent, std::function<void()> onTap)
{
    auto* frame = new TapArea(std::move(onTap), parent);
    frame->setObjectName(QStringLiteral("prospect_card"));
    // Strong focus lets the card be reached with the Tab key as well as by a click.
    frame->setFocusPolicy(Qt::StrongFocus);
    setRole(frame, Role::panel);
    return frame;
}

} // namespace

namespace prospect_widgets {

// Cards one under the other, with a gap and side margins.
QWidget* spacedHolder(QWidget* parent)
{
    QWidget* box = holder(parent);
    // The left, top and right stay at 0; the 8 px at the bottom make the gap to the next card.
    box->layout()->setContentsMargins(0, 0, 0, 8);
    return box;
}

void refillRow(QWidget* box, QWidget* content)
{
    QLayout* column = box->layout();
    // takeAt(0) returns null once the layout is empty, so a fresh holder skips the loop and a used
    // one is emptied before the new content goes in.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* old = item->widget())
            old->deleteLater();
        // takeAt gives up ownership of the layout item, while the widget in it still belongs to
        // its parent, so the two have to be released separately.
        delete item;
    }
    column->addWidget(content);
}

QLabel* avatar(const RealEstateProspect& prospect, QWidget* parent)
{
    // A disc in the prospect's status colour, which no tone names.
    auto* circle = new real_estate_ui::FilledChip(prospect_pipeline::avatarInitials(prospect.shownName()),
        prospect_pipeline::statusColor(prospect.status), parent);
    circle->setObjectName(QStringLiteral("prospect_avatar"));
    circle->setFixedSize(28, 28);
    circle->setContentsMargins(0, 0, 0, 0);
    // Half of the 28 px side, so the rounded corners meet in a full circle; change the two
    // together.
    circle->setRadius(14);
    setTextLook(circle, 11, QFont::Bold, AppTheme::colors().onPrimary);
    return circle;
}

// tintPercent is a whole percentage. Dividing by 100.0 rather than 100 keeps the fraction: the
// default 12 becomes 0.12, where integer division would give 0.
QLabel* badge(const QString& text, const QColor& color, QWidget* parent, int tintPercent)
{
    // In the colour the caller passed (a status's, a follow-up's), which no tone names.
    auto* pill = new real_estate_ui::FilledChip(text, color, tintPercent / 100.0, parent);
    pill->setObjectName(QStringLiteral("prospect_badge"));
    pill->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pill->setContentsMargins(8, 2, 8, 2);
    pill->setRadius(9);
    setTextLook(pill, 11, QFont::Bold, color);
    // Keeps the full text within reach when the pill is too narrow to show it.
    pill->setToolTip(text);
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Cut with an ellipsis once the card is narrower than the text.
    pill->setMinimumWidth(24);
    return pill;
}

QLabel* archivedBadge(QWidget* parent)
{
    QLabel* pill = badge(QStringLiteral("Archivé"), kit::kSlate, parent, 15);
    // Replaces the general name that badge() set, so that a lookup by object name can tell this
    // pill from the others.
    pill->setObjectName(QStringLiteral("prospect_archived_badge"));
    return pill;
}

QLabel* statusChip(const RealEstateProspect& prospect, QWidget* parent)
{
    // Filled with the prospect's status colour, which no tone names.
    auto* chip = new real_estate_ui::FilledChip(
        prospect.statusLabel(), prospect_pipeline::statusColor(prospect.status), parent);
    chip->setObjectName(QStringLiteral("prospect_status_chip"));
    chip->setContentsMargins(8, 2, 8, 2);
    chip->setRadius(9);
    setTextLook(chip, 11, QFont::Normal, AppTheme::colors().onPrimary);
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

// The day comes in as a parameter instead of being read from the clock, so the wording and the
// colour are judged against the same date.
QWidget* followUpIndicator(const RealEstateProspect& prospect, QDate today, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("prospect_follow_up"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const QString text = prospect_pipeline::followUpText(prospect, today);
    // Each case below sets this pointer, and it is used right after the switch, so a new standing
    // needs a case of its own that creates the label.
    ElidedLabel* words = nullptr;
    switch (prospect_pipeline::followUpStanding(prospect, today)) {
    case FollowUpStanding::none:
        words = line(text, box, AppTheme::colors().mutedText, 12);
        break;
    case FollowUpStanding::overdue: {
        auto* icon = new QLabel(box);
        icon->setPixmap(AppIcons::icon(AppIcon::warning, kProspectRed).pixmap(14, 14));
        row->addWidget(icon);
        words = line(text, box, kProspectRed, 12, QFont::Bold);
        break;
    }
    case FollowUpStanding::today: {
        auto* icon = new QLabel(box);
        icon->setPixmap(AppIcons::icon(AppIcon::info, kDarkAmber).pixmap(14, 14));
        row->addWidget(icon);
        words = line(text, box, kDarkAmber, 12, QFont::Bold);
        break;
    }
    case FollowUpStanding::later:
        words = line(text, box, AppTheme::colors().ink, 12);
        break;
    }
    words->setObjectName(QStringLiteral("prospect_follow_up_text"));
    // The stretch gives the text all the width the icon leaves, or the whole row when there is no
    // icon.
    row->addWidget(words, 1);
    return box;
}

QWidget* kanbanCard(const RealEstateProspect& p, const ProspectViewHooks& hooks, QWidget* parent)
{
    // The hook and the prospect are copied into the tap handler, so the card depends neither on
    // the hooks reference nor on the list it was built from. A hook that was not set makes the tap
    // do nothing.
    const std::function<void(const RealEstateProspect&)> select = hooks.select;
    QFrame* frame = prospectCard(parent, [select, p] {
        if (select)
            select(p);
    });
    frame->setObjectName(QStringLiteral("prospect_card"));
    // A prospect without an id is marked 0.
    frame->setProperty("prospectId", p.id.value_or(0));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(avatar(p, frame));
    ElidedLabel* name = line(p.shownName(), frame, AppTheme::colors().textPrimary, 13, QFont::Bold);
    name->setObjectName(QStringLiteral("prospect_name"));
    head->addWidget(name, 1);
    column->addLayout(head);
    const QColor grey = AppTheme::colors().subtitleText;
    // Adds one grey line under the name, or nothing when the value is absent or empty, so the card
    // grows only by the fields the prospect has.
    const auto addLine = [&](const std::optional<QString>& text, const char* objectName) {
        if (!text || text->isEmpty())
            return;
        // The object name also selects the formatting: qstrcmp gives 0 on a match, and the phone
        // line is then wrapped in direction marks instead of going through shownField. Renaming it
        // in the call below alone would lose that.
        const bool phone = qstrcmp(objectName, "prospect_phone") == 0;
        ElidedLabel* label = line(phone ? isolated(*text) : shownField(*text), frame, grey, 12);
        label->setObjectName(QString::fromLatin1(objectName));
        column->addWidget(label);
    };
    addLine(p.phone, "prospect_phone");
    addLine(p.interestedProjectName, "prospect_project");
    addLine(p.assignedTo, "prospect_assignee");
    // One of the three wishes is enough for the summary line; with none of them the card leaves it
    // out.
    if (p.requirementPreferredProjectName || p.requirementPreferredUnitType || p.requirementBudgetMax) {
        ElidedLabel* summary = line(p.requirementSummaryLabel(), frame, grey, 12);
        // Starts from the label's current font so that only the slant changes and the size stays
        // as set.
        QFont italic = summary->font();
        italic.setItalic(true);
        summary->setFont(italic);
        summary->setObjectName(QStringLiteral("prospect_requirement"));
        column->addWidget(summary);
    }
    column->addWidget(followUpIndicator(p, hooks.today, frame));
    if (const std::optional<ProspectBadge> priority = prospect_pipeline::priorityBadge(p, hooks.today)) {
        QLabel* pill = badge(priority->text, priority->color, frame);
        pill->setObjectName(QStringLiteral("prospect_priority_badge"));
        // The alignment stops the column from stretching the pill over the card's width, and
        // leading follows the layout direction: left, or right in a right-to-left layout.
        column->addWidget(pill, 0, Qt::AlignLeading);
    }
    auto* actions = new QHBoxLayout;
    actions->setSpacing(4);
    // The hook may be unset or may return null. In both cases a stretch takes the button's place,
    // so the history button stays at the far end.
    if (QWidget* primary = hooks.primaryButton ? hooks.primaryButton(frame, p) : nullptr)
        actions->addWidget(primary, 1);
    else
        actions->addStretch(1);
    QToolButton* history
        = iconToolButton(kit::icon(QStringLiteral("history"), AppTheme::colors().textSecondary),
            QStringLiteral("Historique"), QStringLiteral("prospect_card_history"), frame);
    const std::function<void(const RealEstateProspect&)> showHistory = hooks.showHistory;
    // With the frame as context object, the connection ends when the card is destroyed on a
    // refill.
    QObject::connect(history, &QToolButton::clicked, frame, [showHistory, p] {
        if (showHistory)
            showHistory(p);
    });
    actions->addWidget(history);
    column->addLayout(actions);
    return frame;
}

} // namespace prospect_widgets

// The hooks are moved into m_hooks, so subclass constructors have to read them from there: their
// own parameter is already moved from by the time their body runs.
ProspectView::ProspectView(ProspectViewHooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_hooks(std::move(hooks))
{
}

// --- Table ---------------------------------------------------------------------------------------

namespace {

// One table column, shared by the heading and the rows so that both take their width from the same
// place.
struct TableColumn {
    const char* title;
    int width; // 0: the rest
};

// The order is fixed by tableRow, which picks widths by index 0 to 4. The fixed widths add up to
// 750; with five gaps of 12 and side margins of 24 that is 834. At kMinimumWidth 1056, less the
// card's 2 px of margins, 220 px remain for the actions, before any scroll bar.
const TableColumn kTableColumns[] = {
    { "Prospect", 170 },
    { "Statut", 130 },
    { "Prochaine relance", 180 }, // "En retard · 17/12/2026" whole, beside its icon
    { "Téléphone", 140 },
    { "Projet", 130 },
    { "Actions", 0 },
};

QWidget* tableRow(const RealEstateProspect& p, const ProspectViewHooks& hooks, QWidget* parent)
{
    auto* row = new QFrame(parent);
    row->setObjectName(QStringLiteral("prospect_row"));
    row->setProperty("prospectId", p.id.value_or(0));
    setRole(row, Role::headerBar);
    auto* cells = new QHBoxLayout(row);
    cells->setContentsMargins(12, 6, 12, 6);
    cells->setSpacing(12);

    const std::function<void(const RealEstateProspect&)> select = hooks.select;
    // Only the name cell reacts to a tap, not the whole row, which leaves the other cells and the
    // action buttons out of the selection.
    auto* who = new TapArea(
        [select, p] {
            if (select)
                select(p);
        },
        row);
    who->setObjectName(QStringLiteral("prospect_name_cell"));
    who->setFocusPolicy(Qt::StrongFocus);
    who->setCursor(Qt::PointingHandCursor);
    who->setFixedWidth(kTableColumns[0].width);
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(6);
    whoRow->addWidget(prospect_widgets::avatar(p, who));
    ElidedLabel* name = line(p.shownName(), who, AppTheme::colors().textPrimary, 13, QFont::Bold);
    name->setObjectName(QStringLiteral("prospect_name"));
    whoRow->addWidget(name, 1);
    // An archived prospect gets this badge beside its name and still shows its status chip in the
    // next cell, unlike the narrow card, where one replaces the other.
    if (!p.active)
        whoRow->addWidget(prospect_widgets::archivedBadge(who));
    cells->addWidget(who);

    // The wrapper carries the column width, so the chip inside can stay as narrow as its text
    // while the following cells keep their place.
    auto* status = new QWidget(row);
    status->setFixedWidth(kTableColumns[1].width);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->addWidget(prospect_widgets::statusChip(p, status));
    statusRow->addStretch(1);
    cells->addWidget(status);

    QWidget* followUp = prospect_widgets::followUpIndicator(p, hooks.today, row);
    followUp->setFixedWidth(kTableColumns[2].width);
    cells->addWidget(followUp);

    ElidedLabel* phone = line(p.phone && !p.phone->isEmpty() ? isolated(*p.phone) : QStringLiteral("-"), row,
        AppTheme::colors().textPrimary, 13);
    phone->setObjectName(QStringLiteral("prospect_phone"));
    phone->setFixedWidth(kTableColumns[3].width);
    cells->addWidget(phone);

    // The decision rests on what shownField returns, not on the raw name, so a name that it turns
    // into empty text also shows the dash.
    ElidedLabel* project = line(!shownField(p.interestedProjectName.value_or(QString())).isEmpty()
            ? shownField(*p.interestedProjectName)
            : QStringLiteral("-"),
        row, AppTheme::colors().textPrimary, 13);
    project->setObjectName(QStringLiteral("prospect_project"));
    project->setFixedWidth(kTableColumns[4].width);
    cells->addWidget(project);

    // Either the action strip or a stretch fills the last column. Without one of them the spare
    // width would go between the fixed cells and pull them out from under their titles.
    if (QWidget* actions = hooks.rowActions ? hooks.rowActions(row, p) : nullptr)
        cells->addWidget(actions, 1);
    else
        cells->addStretch(1);
    return row;
}

} // namespace

ProspectTableView::ProspectTableView(ProspectViewHooks hooks, QWidget* parent)
    : ProspectView(std::move(hooks), parent)
{
    setObjectName(QStringLiteral("prospect_table"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* sideways = new QScrollArea(this);
    sideways->setObjectName(QStringLiteral("prospect_table_scroll"));
    // The card follows the width of the viewport but never goes below its minimum: at 1300 px it
    // stretches, at 900 px it keeps 1056 and scrolls sideways.
    sideways->setWidgetResizable(true);
    // Vertical scrolling belongs to m_rows inside the card, which is what keeps the heading in
    // view.
    sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideways->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget below takes ownership of it.
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("prospect_table_card"));
    frame->setMinimumWidth(kMinimumWidth);
    setRole(frame, Role::panel);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto* heading = new QFrame(frame);
    heading->setObjectName(QStringLiteral("prospect_table_heading"));
    setRole(heading, Role::band);
    auto* titles = new QHBoxLayout(heading);
    // The side margins and the spacing have to equal those in tableRow, or the titles drift away
    // from their cells.
    titles->setContentsMargins(12, 8, 12, 8);
    titles->setSpacing(12);
    for (const TableColumn& c : kTableColumns) {
        auto* title = new QLabel(QString::fromUtf8(c.title), heading);
        setRole(title, Role::emphasis);
        if (c.width > 0)
            title->setFixedWidth(c.width);
        titles->addWidget(title, c.width > 0 ? 0 : 1);
    }
    column->addWidget(heading);
    // The second callback reads m_prospects and m_hooks when a row is filled, not now. Capturing
    // this is sound because m_rows sits inside this view and is destroyed with it.
    m_rows = new RecycledRows([](QWidget* parent) { return holder(parent); },
        [this](QWidget* row, int index) {
            prospect_widgets::refillRow(row, tableRow(m_prospects.at(index), m_hooks, row));
        },
        0, frame);
    m_rows->setObjectName(QStringLiteral("prospect_table_rows"));
    m_rows->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_rows, 1);
    sideways->setWidget(frame);
    outer->addWidget(sideways);
}

void ProspectTableView::setProspects(QList<RealEstateProspect> prospects)
{
    // The list has to be in place before the reset, since rows filled from then on index into it;
    // the other way round they could read the old list or run past its end.
    m_prospects = std::move(prospects);
    m_rows->reset(int(m_prospects.size()));
}

// --- Narrow cards --------------------------------------------------------------------------------

namespace {

QWidget* narrowCard(const RealEstateProspect& p, const ProspectViewHooks& hooks, QWidget* parent)
{
    const std::function<void(const RealEstateProspect&)> select = hooks.select;
    QFrame* frame = prospectCard(parent, [select, p] {
        if (select)
            select(p);
    });
    frame->setProperty("prospectId", p.id.value_or(0));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(prospect_widgets::avatar(p, frame));
    ElidedLabel* name = line(p.shownName(), frame, AppTheme::colors().textPrimary, 14, QFont::Bold);
    name->setObjectName(QStringLiteral("prospect_name"));
    head->addWidget(name, 1);
    // The header has room for one pill, so an archived prospect shows the badge instead of its
    // status.
    head->addWidget(
        p.active ? prospect_widgets::statusChip(p, frame) : prospect_widgets::archivedBadge(frame));
    column->addLayout(head);
    if (p.phone && !p.phone->isEmpty()) {
        ElidedLabel* phone = line(isolated(*p.phone), frame, AppTheme::colors().textPrimary, 13);
        phone->setObjectName(QStringLiteral("prospect_phone"));
        column->addWidget(phone);
    }
    if (p.requirementPreferredProjectName || p.requirementPreferredUnitType || p.requirementBudgetMax) {
        ElidedLabel* summary = line(p.requirementSummaryLabel(), frame, AppTheme::colors().subtitleText, 12);
        summary->setObjectName(QStringLiteral("prospect_requirement"));
        column->addWidget(summary);
    }
    column->addWidget(prospect_widgets::followUpIndicator(p, hooks.today, frame));
    // Without a strip from the hook the card simply ends after the follow-up line.
    if (QWidget* actions = hooks.rowActions ? hooks.rowActions(frame, p) : nullptr)
        column->addWidget(actions);
    return frame;
}

} // namespace

ProspectCardList::ProspectCardList(ProspectViewHooks hooks, QWidget* parent)
    : ProspectView(std::move(hooks), parent)
{
    setObjectName(QStringLiteral("prospect_cards"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_rows = new RecycledRows([](QWidget* parent) { return prospect_widgets::spacedHolder(parent); },
        [this](QWidget* row, int index) {
            prospect_widgets::refillRow(row, narrowCard(m_prospects.at(index), m_hooks, row));
        },
        0, this);
    m_rows->setObjectName(QStringLiteral("prospect_card_rows"));
    m_rows->setFrameShape(QFrame::NoFrame);
    // Read from m_hooks because the constructor's own parameter was moved into the base class.
    m_rows->setEndRoom(m_hooks.endRoom);
    column->addWidget(m_rows);
}

void ProspectCardList::setProspects(QList<RealEstateProspect> prospects)
{
    // Stored before the reset for the same reason as in the table: the row callback looks
    // prospects up by index in this list.
    m_prospects = std::move(prospects);
    m_rows->reset(int(m_prospects.size()));
}

} // namespace zantiro
