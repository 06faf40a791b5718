/*
 * Fills the record cards of the prospect sheet from the values passed to them. Each update()
 * builds a new column of widgets and ends in setParts(), which puts it in place of the previous
 * one, so a card shows just what its last call gave. No section here stores the record or the
 * callbacks: they are copied into the buttons made for that call. When readOnly is set, the edit,
 * move and add buttons are not built at all.
 */
#include "features/real_estate/presentation/prospect_sheet/prospect_sheet_sections.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zantiro::prospect_sheet {

// --- Record sections --------------------------------------------------------------------------

ProspectIdentitySection::ProspectIdentitySection(QWidget* parent)
    : SectionCard(QStringLiteral("Identité"), QStringLiteral("section_identity"), parent)
{
}

void ProspectIdentitySection::update(const RealEstateProspect& p)
{
    auto [w, v] = column();
    auto* nameRow = new QHBoxLayout;
    auto* name = new QLabel(p.shownName());
    name->setObjectName(QStringLiteral("identity_name"));
    setRole(name, Role::dialogTitle);
    // The Ignored policy drops the label's own width from the layout, so a long name is cut
    // instead of widening the card. The tooltip still gives it whole.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setToolTip(p.shownName());
    nameRow->addWidget(name, 1);
    if (!p.active)
        nameRow->addWidget(chip(
            QStringLiteral("Archivé"), AppTheme::colors().statusGrey, QStringLiteral("identity_archived")));
    v->addLayout(nameRow);
    const StatusLook look = prospectStatusLook(p.status);
    v->addWidget(chip(look.label, look.color, QStringLiteral("identity_status")));
    // An absent field gets no line, so the column closes up. A field that is set but holds an
    // empty string still gets one.
    for (const std::optional<QString>& field :
        { p.phone, p.email, p.source, p.assignedTo, p.interestedProjectName })
        if (field)
            v->addWidget(wrapped(*field));
    setParts(nullptr, w);
}

ProspectRequirementSection::ProspectRequirementSection(QWidget* parent)
    : SectionCard(QStringLiteral("Besoin immobilier"), QStringLiteral("section_requirement"), parent)
{
}

void ProspectRequirementSection::update(const AsyncValue<std::optional<RealEstateProspectRequirement>>& value,
    bool readOnly, std::function<void()> onRetry, std::function<void()> onEdit)
{
    QWidget* trailing = nullptr;
    if (!readOnly) {
        // Two levels are tested: the pointer is null while nothing is loaded, and the optional is
        // empty when no requirement is recorded. In both cases the button offers to fill one in
        // rather than to change it.
        const bool held = value.value() && value.value()->has_value();
        trailing
            = textButton(held ? QStringLiteral("Modifier le besoin") : QStringLiteral("Renseigner le besoin"),
                QStringLiteral("requirement_edit"), onEdit, nullptr);
    }
    // The return type is spelled out because the branches give a QLabel* or a QWidget*, which a
    // lambda cannot deduce to one type.
    QWidget* content
        = byState(value, onRetry, [](const std::optional<RealEstateProspectRequirement>& r) -> QWidget* {
              if (!r)
                  return emptyText(QStringLiteral("Aucun besoin immobilier n'a encore été renseigné."));
              const auto lines = requirementLines(*r);
              // A recorded requirement can still yield no lines. It gets its own message, so that
              // it is not taken for one that was never entered.
              if (lines.isEmpty())
                  return emptyText(QStringLiteral("Besoin enregistré, mais aucun champ renseigné."));
              auto [w, v] = column();
              for (const auto& [label, text] : lines)
                  v->addWidget(kvLine(label, text));
              return w;
          });
    setParts(trailing, content);
}

ProspectPipelineSection::ProspectPipelineSection(QWidget* parent)
    : SectionCard(QStringLiteral("Pipeline"), QStringLiteral("section_pipeline"), parent)
{
}

void ProspectPipelineSection::update(
    const RealEstateProspect& p, bool readOnly, std::function<void(QString)> onMove)
{
    auto [w, v] = column();
    QLabel* line = wrapped(QStringLiteral("Statut actuel : ") + prospectStatusLook(p.status).label);
    line->setObjectName(QStringLiteral("pipeline_status"));
    v->addWidget(line);
    if (!readOnly) {
        const QStringList next = p.nextStatuses();
        // No next status means the current one is final, and a sentence takes the place of the
        // buttons.
        if (next.isEmpty()) {
            v->addWidget(emptyText(QStringLiteral("Statut final — aucune transition possible.")));
        } else {
            auto* row = new QHBoxLayout;
            // Each lambda copies onMove and target, since the buttons outlive both this call and
            // the local list. The label shows the status's look, while the object name and the
            // callback carry the raw code.
            for (const QString& target : next)
                row->addWidget(outlinedButton(
                    QStringLiteral("→ ") + prospectStatusLook(target).label,
                    QStringLiteral("pipeline_move_") + target, [onMove, target] { onMove(target); }, w));
            row->addStretch(1);
            v->addLayout(row);
        }
    }
    setParts(nullptr, w);
}

ProspectFollowUpSection::ProspectFollowUpSection(QWidget* parent)
    : SectionCard(QStringLiteral("Relance"), QStringLiteral("section_follow_up"), parent)
{
}

void ProspectFollowUpSection::update(
    const RealEstateProspect& p, QDate today, bool readOnly, std::function<void()> onAdd)
{
    auto [w, v] = column();
    // The optional date goes in as it is, so followUpLook also words the case of no follow-up. The
    // result drives the text, the weight, the warning sign and the ink.
    const FollowUpLook look = followUpLook(p.nextFollowUpDate, today);
    QLabel* indicator = wrapped(
        (look.warning ? QStringLiteral("⚠ ") : QString()) + look.text, look.bold ? Role::strong : Role::none);
    setInk(indicator, look.color);
    indicator->setObjectName(QStringLiteral("follow_up_indicator"));
    v->addWidget(indicator);
    if (!readOnly) {
        QPushButton* add = outlinedButton(
            QStringLiteral("Ajouter une relance"), QStringLiteral("follow_up_add"), onAdd, w);
        add->setIcon(kit::icon(QStringLiteral("add"), AppTheme::colors().primary));
        // The alignment keeps the button at its own width; without it the layout could stretch it
        // across the column.
        v->addWidget(add, 0, Qt::AlignLeading);
    }
    setParts(nullptr, w);
}

ProspectSystemInfoSection::ProspectSystemInfoSection(QWidget* parent)
    : SectionCard(QStringLiteral("Informations système"), QStringLiteral("section_system"), parent)
{
}

void ProspectSystemInfoSection::update(const RealEstateProspect& p)
{
    auto [w, v] = column();
    // v comes from a structured binding, which C++17 does not let a lambda capture by name, hence
    // the copy under the same name.
    const auto kv = [v = v](const QString& label, const QString& value) {
        v->addWidget(kvLine(label, value, 100, true));
    };
    // An id of 12 shows as "#12", and a missing one as "#-".
    kv(QStringLiteral("Identifiant"),
        QStringLiteral("#") + (p.id ? QString::number(*p.id) : QStringLiteral("-")));
    kv(QStringLiteral("Créé le"), p.createdAt ? fmtDateTime(*p.createdAt) : QStringLiteral("-"));
    // Unlike the id and the creation date, which fall back to a dash, the author and modification
    // lines are left out when unset.
    if (p.createdBy)
        kv(QStringLiteral("Créé par"), *p.createdBy);
    if (p.updatedAt)
        kv(QStringLiteral("Modifié le"), fmtDateTime(*p.updatedAt));
    if (p.modifiedBy)
        kv(QStringLiteral("Modifié par"), *p.modifiedBy);
    kv(QStringLiteral("Actif"), p.active ? QStringLiteral("Oui") : QStringLiteral("Non — archivé"));
    setParts(nullptr, w);
}

} // namespace zantiro::prospect_sheet
