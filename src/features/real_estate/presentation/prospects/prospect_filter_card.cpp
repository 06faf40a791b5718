/*
 * Shows the prospect filters as a flowing row of fields and keeps m_filters in step with them. A
 * user's choice is first written to m_filters and then announced with changed(), so a listener
 * finds the new value there. In each drop-down the first item has no data and stands for no
 * filter, while the others carry their value as item data. The boxes listen to activated, which
 * only a user's choice emits, so the methods that set them from code do not announce a change.
 * Resetting and showing archived prospects are only passed on as signals for the owner to act on.
 */
#include "features/real_estate/presentation/prospects/prospect_filter_card.h"

#include "common/widgets/choice_chip.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/count_dot.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace zantiro {

namespace {

QString followUpLabel(FollowUpFilter filter)
{
    switch (filter) {
    case FollowUpFilter::today:
        return QStringLiteral("Aujourd'hui");
    case FollowUpFilter::overdue:
        return QStringLiteral("En retard");
    case FollowUpFilter::thisWeek:
        return QStringLiteral("Cette semaine");
    case FollowUpFilter::none:
        return QStringLiteral("Sans relance");
    }
    // Reached only by a value outside the four cases.
    return {};
}

QComboBox* filterBox(const char* name, const QString& all, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Added without data: its itemData() is an invalid QVariant, which the handlers turn into an
    // empty optional. It has to stay at index 0, which the code selects to show no filter.
    box->addItem(all);
    box->setMinimumWidth(150);
    // Lets the box follow its items when they change after it is first shown, as the projects do
    // in fillProjects().
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// A labelled drop-down of the filter card.
QWidget* filterLabelled(const QString& label, QComboBox* box, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* title = new QLabel(label, holder);
    setRole(title, Role::caption);
    title->setBuddy(box);
    column->addWidget(title);
    column->addWidget(box);
    return holder;
}

} // namespace

ProspectFilterCard::ProspectFilterCard(
    ProspectFilters& filters, const QList<RealEstateProspect>& all, bool includeArchived, QWidget* parent)
    : QFrame(parent)
    , m_filters(filters)
{
    auto* card = this;
    setObjectName(QStringLiteral("prospect_filters"));
    setRole(this, Role::panel);
    auto* flow = new FlowLayout(card, 12);
    flow->setContentsMargins(12, 12, 12, 12);

    m_search = new QLineEdit(card);
    m_search->setObjectName(QStringLiteral("prospect_search"));
    m_search->setPlaceholderText(QStringLiteral("Nom, téléphone, email…"));
    m_search->addAction(
        kit::icon(QStringLiteral("search"), AppTheme::colors().textSecondary), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(240);
    // Set before the connection below, because textChanged also fires for text set from code and
    // would announce a change during construction.
    m_search->setText(m_filters.search);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filters.search = text;
        emit changed();
    });
    flow->addWidget(m_search);

    // Holds only the no-filter item for now; fillProjects() adds the projects and selects the one
    // being filtered on.
    m_project = filterBox("prospect_filter_project", QStringLiteral("Tous"), card);
    flow->addWidget(filterLabelled(QStringLiteral("Projet"), m_project, card));
    connect(m_project, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_project->itemData(index);
        m_filters.projectId = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
        emit changed();
    });

    // Shared by the boxes whose choices are texts found in the prospects. The filter is taken by
    // reference to one of the optionals in m_filters, so the handler connected below can still
    // write to it after this lambda has returned.
    const auto textChoices = [&](QComboBox* box, const QStringList& values, std::optional<QString>& filter) {
        for (const QString& value : values)
            box->addItem(value, value);
        if (filter) {
            const int at = box->findData(*filter);
            if (at < 0) // the value left the list: it still filters, and shows
                box->addItem(*filter, *filter);
            // Looked up again, since the value may have just been added. With two listed values
            // and a filter on a third, the first lookup gives -1, the value goes in at index 3
            // after the no-filter item, and that index is selected.
            box->setCurrentIndex(box->findData(*filter));
        }
        connect(box, &QComboBox::activated, this, [this, box, &filter](int index) {
            const QVariant value = box->itemData(index);
            filter = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
            emit changed();
        });
    };
    m_assignee = filterBox("prospect_filter_assignee", QStringLiteral("Tous"), card);
    textChoices(m_assignee, prospect_pipeline::assignees(all), m_filters.assignee);
    flow->addWidget(filterLabelled(QStringLiteral("Commercial"), m_assignee, card));

    m_status = filterBox("prospect_filter_status", QStringLiteral("Tous"), card);
    // Lists every pipeline status, whether or not a prospect has it, unlike the assignees and
    // sources, which are drawn from the prospects given.
    for (const QString& code : prospect_pipeline::pipelineStatuses())
        m_status->addItem(prospectStatusLabel(code), code);
    // findData() gives -1 for a code that is not listed, and an index of -1 would leave the box
    // blank, so it is raised to 0.
    if (m_filters.status)
        m_status->setCurrentIndex(std::max(0, m_status->findData(*m_filters.status)));
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_status->itemData(index);
        m_filters.status = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
        emit changed();
    });
    flow->addWidget(filterLabelled(QStringLiteral("Statut"), m_status, card));

    m_source = filterBox("prospect_filter_source", QStringLiteral("Toutes"), card);
    textChoices(m_source, prospect_pipeline::sources(all), m_filters.source);
    flow->addWidget(filterLabelled(QStringLiteral("Source"), m_source, card));

    m_followUp = filterBox("prospect_filter_follow_up", QStringLiteral("Toutes"), card);
    // The enum is stored as an int, so lookups must convert it the same way and the handler casts
    // it back. The order here sets the index: today is 1 and none is 4.
    for (FollowUpFilter f :
        { FollowUpFilter::today, FollowUpFilter::overdue, FollowUpFilter::thisWeek, FollowUpFilter::none })
        m_followUp->addItem(followUpLabel(f), int(f));
    if (m_filters.followUp)
        m_followUp->setCurrentIndex(m_followUp->findData(int(*m_filters.followUp)));
    connect(m_followUp, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_followUp->itemData(index);
        m_filters.followUp
            = value.isValid() ? std::optional<FollowUpFilter>(FollowUpFilter(value.toInt())) : std::nullopt;
        emit changed();
    });
    flow->addWidget(filterLabelled(QStringLiteral("Relance"), m_followUp, card));

    m_reset = new QPushButton(kit::icon(QStringLiteral("refresh"), AppTheme::colors().primary),
        QStringLiteral("Réinitialiser"), card);
    m_reset->setObjectName(QStringLiteral("prospect_reset_filters"));
    m_reset->setFlat(true);
    m_reset->setMinimumHeight(36);
    // The button clears nothing by itself; it only forwards the click as resetAsked.
    connect(m_reset, &QPushButton::clicked, this, &ProspectFilterCard::resetAsked);
    // A child of the button and outside any layout, so showActiveCount() has to size and place it
    // by hand.
    m_resetCount = new CountDot(m_reset);
    m_resetCount->setObjectName(QStringLiteral("prospect_filter_count"));
    m_resetCount->hide();
    flow->addWidget(m_reset);

    auto* archived = new ChoiceChip(QStringLiteral("Afficher les archivés"), card);
    archived->setObjectName(QStringLiteral("prospect_show_archived"));
    archived->setChecked(includeArchived);
    // clicked is used rather than toggled, so only the user's click is reported and not a state
    // set from code.
    connect(archived, &QPushButton::clicked, this, &ProspectFilterCard::archivedToggled);
    flow->addWidget(archived);
}

// Rebuilds the list from scratch and selects the filtered project again by its id. With ids 4 and
// 9 and a filter on 9, the index is 2; an id that is not in the list gives -1, raised to 0. The
// filter itself is left alone and changed() is not emitted.
void ProspectFilterCard::fillProjects(const QList<QPair<QString, qint64>>& projects)
{
    m_project->clear();
    m_project->addItem(QStringLiteral("Tous"));
    for (const auto& [name, id] : projects)
        m_project->addItem(name, id);
    const int at = m_filters.projectId ? m_project->findData(*m_filters.projectId) : 0;
    m_project->setCurrentIndex(std::max(0, at));
}

// Empties the fields only; m_filters keeps its values, so resetting those is up to the caller.
void ProspectFilterCard::clearFields()
{
    {
        // clear() would fire textChanged and so write the filter and emit changed(). The boxes
        // below need no blocker, as setCurrentIndex() does not emit activated.
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    for (QComboBox* box : { m_project, m_assignee, m_status, m_source, m_followUp })
        box->setCurrentIndex(0);
}

// Carries a follow-up filter set outside the box into it, without emitting changed(). With no
// filter it goes back to index 0.
void ProspectFilterCard::showFollowUp()
{
    m_followUp->setCurrentIndex(m_filters.followUp ? m_followUp->findData(int(*m_filters.followUp)) : 0);
}

// Does the same for the status, looking it up by its code rather than by the label shown.
void ProspectFilterCard::showStatus()
{
    m_status->setCurrentIndex(m_filters.status ? m_status->findData(*m_filters.status) : 0);
}

// The badge is hidden at zero.
void ProspectFilterCard::showActiveCount(int count)
{
    m_resetCount->setVisible(count > 0);
    m_resetCount->setText(QString::number(count));
    // Resized after the text and before the move, because the position depends on the new width.
    // On a button 120 wide, a badge 16 wide goes to x = 104, flush with the right edge at the top.
    m_resetCount->adjustSize();
    m_resetCount->move(m_reset->width() - m_resetCount->width(), 0);
}

} // namespace zantiro
