/*
 * Builds sidebar cards for the characteristics step: a summary filled from the wizard state and a
 * fixed list of reasons. The summary creates its rows once, then setState() rewrites their values,
 * finding each row by its label. The reasons card is complete after construction and takes no
 * state.
 */
#include "features/real_estate/presentation/project_create/characteristics_side_cards.h"

#include "common/widgets/kit/kit_style.h"
#include "features/real_estate/presentation/project_create/project_create_colors.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/project_create/step_blocks.h"
#include "features/real_estate/state/project_create_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zantiro {

namespace {

using namespace project_create;

} // namespace

// Keeps its own copy of the text so that text() can return it without going through the label.
WhyLine::WhyLine(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setObjectName(QStringLiteral("whyLine"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setFixedSize(16, 16);
    icon->setPixmap(kit::icon(QStringLiteral("check_circle"), kWizardGreen).pixmap(QSize(16, 16)));
    // Aligned to the top, the check stays beside the first line when a long reason wraps; the text
    // takes the remaining width.
    line->addWidget(icon, 0, Qt::AlignTop);
    line->addWidget(wrapped(text, this), 1);
}

ProjectSummaryCard::ProjectSummaryCard(QWidget* parent)
    : SidebarCard(QStringLiteral("summarize"), QStringLiteral("Résumé du projet"), parent)
{
    setObjectName(QStringLiteral("projectSummaryCard"));
    // The order here is the order on screen. These labels are also the keys that setState() looks
    // up, so a renamed label must be changed in both places.
    for (const char16_t* label : { u"Type", u"Nombre total d'unités", u"Commerces", u"Parkings", u"Celliers",
             u"Surface terrain", u"Surface vendable" }) {
        auto* row = new SidebarInfoRow(QString(), QString::fromUtf16(label), this);
        row->setValueWeight(QFont::Bold);
        m_rows.append(row);
        body()->addWidget(row);
    }
}

// Compares labels exactly, accents and case included, and returns the first match or null when no
// row has that label.
SidebarInfoRow* ProjectSummaryCard::row(const QString& label) const
{
    for (SidebarInfoRow* row : m_rows)
        if (row->label() == label)
            return row;
    return nullptr;
}

// Can be called again whenever the state changes, since it overwrites values and adds no rows. The
// results of row() are used without a null check, so each label must match one from the
// constructor.
void ProjectSummaryCard::setState(const ProjectCreateState& state)
{
    row(QStringLiteral("Type"))
        ->setValue(state.projectType.isEmpty() ? QStringLiteral("—") : state.projectType);
    // The total is worked out from units, villas and offices together. Commercial units, parking
    // spaces and cellars are not passed to it and have rows of their own.
    row(QStringLiteral("Nombre total d'unités"))
        ->setValue(
            totalUnitsText(state.plannedUnitsCount, state.plannedVillasCount, state.plannedOfficesCount));
    row(QStringLiteral("Commerces"))->setValue(unitsText(state.plannedCommercialUnitsCount));
    row(QStringLiteral("Parkings"))->setValue(unitsText(state.plannedParkingCount));
    row(QStringLiteral("Celliers"))->setValue(unitsText(state.plannedCellarCount));
    row(QStringLiteral("Surface terrain"))->setValue(areaText(state.landArea));
    row(QStringLiteral("Surface vendable"))->setValue(areaText(state.sellableSurface));
}

WhyCard::WhyCard(QWidget* parent)
    : SidebarCard(QStringLiteral("help_outline"), QStringLiteral("Pourquoi ces informations ?"), parent)
{
    setObjectName(QStringLiteral("whyCard"));
    body()->addWidget(wrapped(QStringLiteral("Parce qu'elles permettront :"), this));
    // Each reason becomes a WhyLine owned by this card through its parent, added in reading order
    // below the introduction.
    for (const char16_t* reason : { u"de générer automatiquement les unités", u"d'estimer le budget",
             u"de calculer la rentabilité", u"de préparer les contrats", u"de suivre les ventes" })
        body()->addWidget(new WhyLine(QString::fromUtf16(reason), this));
}

} // namespace zantiro
