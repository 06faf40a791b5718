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
    line->addWidget(icon, 0, Qt::AlignTop);
    line->addWidget(wrapped(text, this), 1);
}

ProjectSummaryCard::ProjectSummaryCard(QWidget* parent)
    : SidebarCard(QStringLiteral("summarize"), QStringLiteral("Résumé du projet"), parent)
{
    setObjectName(QStringLiteral("projectSummaryCard"));
    for (const char16_t* label : { u"Type", u"Nombre total d'unités", u"Commerces", u"Parkings", u"Celliers",
             u"Surface terrain", u"Surface vendable" }) {
        auto* row = new SidebarInfoRow(QString(), QString::fromUtf16(label), this);
        row->setValueWeight(QFont::Bold);
        m_rows.append(row);
        body()->addWidget(row);
    }
}

SidebarInfoRow* ProjectSummaryCard::row(const QString& label) const
{
    for (SidebarInfoRow* row : m_rows)
        if (row->label() == label)
            return row;
    return nullptr;
}

void ProjectSummaryCard::setState(const ProjectCreateState& state)
{
    row(QStringLiteral("Type"))
        ->setValue(state.projectType.isEmpty() ? QStringLiteral("—") : state.projectType);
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
    for (const char16_t* reason : { u"de générer automatiquement les unités", u"d'estimer le budget",
             u"de calculer la rentabilité", u"de préparer les contrats", u"de suivre les ventes" })
        body()->addWidget(new WhyLine(QString::fromUtf16(reason), this));
}

NextStepAfterCaracteristiquesCard::NextStepAfterCaracteristiquesCard(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("nextStepCard"));
    setRole(this, Role::notice);
    setTone(this, Tone::info);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(16, 14, 16, 14);
    line->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setFixedSize(28, 28);
    icon->setPixmap(kit::icon(QStringLiteral("savings"), kAccent).pixmap(QSize(28, 28)));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* label = new QLabel(QStringLiteral("Prochaine étape"), this);
    QFont small = label->font();
    small.setPixelSize(AppTheme::sizes().captionPx);
    label->setFont(small);
    setInk(label, kAccent);
    texts->addWidget(label);
    auto* question = wrapped(QStringLiteral("Combien cela va coûter ?"), this);
    setRole(question, Role::strong);
    texts->addWidget(question);
    texts->addWidget(wrapped(QStringLiteral("Vous allez estimer le budget prévisionnel de votre projet. "
                                            "L'ERP utilisera automatiquement les caractéristiques que "
                                            "vous venez de renseigner."),
        this));
    line->addLayout(texts, 1);
}

} // namespace zantiro
