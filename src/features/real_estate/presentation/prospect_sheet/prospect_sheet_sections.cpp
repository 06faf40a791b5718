#include "features/real_estate/presentation/prospect_sheet/prospect_sheet_sections.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/kit_style.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <cmath>

namespace zantiro::prospect_sheet {

namespace {

const QColor kSheetRed(0xD0, 0x3B, 0x3B);
const QColor kSheetAmber(0xF9, 0xA8, 0x25);
const QColor kSheetBlue(0x15, 0x65, 0xC0);
const QColor kSheetGreen(0x0C, 0xA3, 0x0C);

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString rounded(double v)
{
    return QString::number(qint64(std::round(v))); // std::round: halves away from zero
}

template <class T> QString bound(const std::optional<T>& v, bool round = false)
{
    if (!v)
        return QStringLiteral("-");
    if constexpr (std::is_floating_point_v<T>)
        return round ? rounded(*v) : QString::number(*v);
    else
        return QString::number(*v);
}

QPushButton* textButton(const QString& text, const QString& name, std::function<void()> run, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    QObject::connect(b, &QPushButton::clicked, b, [run = std::move(run)] {
        if (run)
            run();
    });
    return b;
}

QPushButton* outlinedButton(
    const QString& text, const QString& name, std::function<void()> run, QWidget* parent)
{
    QPushButton* b = textButton(text, name, std::move(run), parent);
    b->setFlat(false);
    b->setProperty("variant", QStringLiteral("outlined"));
    return b;
}

QLabel* chip(const QString& text, const QColor& color, const QString& name)
{
    auto* l = new QLabel(text);
    l->setObjectName(name);
    l->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: %1; border-radius: 9px; padding: 2px 8px; }")
            .arg(color.name()));
    l->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return l;
}

QLabel* wrapped(const QString& text, const QString& style = {})
{
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    return l;
}

// A column that the section hands to its card.
std::pair<QWidget*, QVBoxLayout*> column()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    return { w, v };
}

template <class V, class F>
QWidget* byState(const AsyncValue<V>& value, const std::function<void()>& onRetry, F content)
{
    if (value.hasError())
        return errorRetry(onRetry);
    if (const V* v = value.value())
        return content(*v);
    return loadingRow();
}

} // namespace

QString fmtDate(const QDateTime& value)
{
    const QDate d = value.date();
    return QStringLiteral("%1/%2/%3").arg(two(d.day()), two(d.month())).arg(d.year());
}

QString fmtDateTime(const QDateTime& value)
{
    const QTime t = value.time();
    return fmtDate(value) + QStringLiteral(" à ") + two(t.hour()) + QLatin1Char(':') + two(t.minute());
}

QString fmtAmount(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("-");
    const qint64 whole = qint64(std::round(amount));
    QString digits = QString::number(whole < 0 ? -whole : whole);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

StatusLook prospectStatusLook(const QString& code)
{
    static const QHash<QString, QColor> colors {
        { QStringLiteral("NEW"), kSheetBlue },
        { QStringLiteral("CONTACTED"), QColor(0x6D, 0x28, 0xD9) },
        { QStringLiteral("VISIT_SCHEDULED"), kSheetAmber },
        { QStringLiteral("NEGOTIATION"), QColor(0xEA, 0x58, 0x0C) },
        { QStringLiteral("WON"), kSheetGreen },
        { QStringLiteral("LOST"), QColor(0x9E, 0x9E, 0x9E) },
    };
    const auto it = colors.find(code);
    return { it == colors.end() ? code : prospectStatusLabel(code), it == colors.end() ? kit::kSlate : *it };
}

StatusLook reservationStatusLook(const QString& code)
{
    static const QHash<QString, QPair<QString, QColor>> looks {
        { QStringLiteral("ACTIVE"), { QStringLiteral("Active"), kSheetAmber } },
        { QStringLiteral("CONFIRMED"), { QStringLiteral("Confirmée"), kSheetGreen } },
        { QStringLiteral("CANCELED"), { QStringLiteral("Annulée"), kit::kSlate } },
        { QStringLiteral("EXPIRED"), { QStringLiteral("Expirée"), kSheetRed } },
    };
    const auto it = looks.find(code);
    return it == looks.end() ? StatusLook { code, kit::kSlate } : StatusLook { it->first, it->second };
}

QString unitTypeLabel(const QString& code)
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("APARTMENT"), QStringLiteral("Appartement") },
        { QStringLiteral("PARKING"), QStringLiteral("Parking") },
        { QStringLiteral("CELLAR"), QStringLiteral("Cellier") },
        { QStringLiteral("COMMERCIAL_LOCAL"), QStringLiteral("Local commercial") },
    };
    return labels.value(code, code);
}

QList<QPair<QString, QString>> requirementLines(const RealEstateProspectRequirement& r)
{
    QList<QPair<QString, QString>> out;
    const auto add = [&](const char* label, const std::optional<QString>& value) {
        if (value && !value->trimmed().isEmpty())
            out.append({ QString::fromUtf8(label), *value });
    };
    add("Projet préféré", r.preferredProjectName);
    if (r.preferredUnitType && !r.preferredUnitType->isEmpty())
        add("Type d'unité", unitTypeLabel(*r.preferredUnitType));
    if (r.budgetMax)
        add("Budget maximum", fmtAmount(*r.budgetMax) + QStringLiteral(" TND HT"));
    const QString dash = QStringLiteral(" — ");
    if (r.surfaceMin || r.surfaceMax)
        add("Surface", bound(r.surfaceMin, true) + dash + bound(r.surfaceMax, true) + QStringLiteral(" m²"));
    if (r.roomsMin || r.roomsMax)
        add("Pièces", bound(r.roomsMin) + dash + bound(r.roomsMax));
    if (r.floorMin || r.floorMax)
        add("Étage", bound(r.floorMin) + dash + bound(r.floorMax));
    add("Financement", r.financingModeLabel());
    if (r.wantsParking)
        add("Parking souhaité", QStringLiteral("Oui"));
    if (r.wantsCellar)
        add("Cellier souhaité", QStringLiteral("Oui"));
    if (r.desiredPurchaseDate)
        add("Date d'achat souhaitée", fmtDate(*r.desiredPurchaseDate));
    add("Notes", r.notes);
    return out;
}

FollowUpLook followUpLook(const std::optional<QDateTime>& next, QDate today)
{
    if (!next)
        return { QStringLiteral("Aucune relance prévue"), kit::kSlate };
    const QDate day = next->date();
    if (day < today)
        return { QStringLiteral("En retard · ") + fmtDate(*next), kSheetRed, true, true };
    if (day == today)
        return { QStringLiteral("Aujourd'hui"), kSheetAmber, true };
    return { QStringLiteral("Prévue le ") + fmtDate(*next), kSheetBlue };
}

// --- Frame ------------------------------------------------------------------------------------

SectionCard::SectionCard(const QString& title, const QString& objectName, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    setStyleSheet(QStringLiteral("#%1 { border: 1px solid #E2E8F0; border-radius: 10px; background: white; }")
                      .arg(objectName));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 12, 14, 12);
    m_column->setSpacing(8);
    m_titleRow = new QHBoxLayout;
    auto* label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("section_title"));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(60);
    m_titleRow->addWidget(label, 1);
    m_column->addLayout(m_titleRow);
}

void SectionCard::setParts(QWidget* trailing, QWidget* content)
{
    // Deferred: the old content may hold the button whose press asked for this update.
    for (QWidget* old : { m_trailing, m_content })
        if (old) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
    m_trailing = trailing;
    m_content = content;
    if (trailing) {
        m_titleRow->addWidget(trailing, 0, Qt::AlignTrailing);
        trailing->show();
    }
    if (content) {
        m_column->addWidget(content);
        content->show();
    }
}

QLabel* emptyText(const QString& text)
{
    QLabel* l = wrapped(text, QStringLiteral("color: #94A3B8;"));
    l->setObjectName(QStringLiteral("section_empty"));
    return l;
}

QWidget* errorRetry(std::function<void()> onRetry)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("section_error"));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(wrapped(QStringLiteral("Erreur de chargement."), QStringLiteral("color: #D03B3B;")), 1);
    row->addWidget(
        textButton(QStringLiteral("Réessayer"), QStringLiteral("section_retry"), std::move(onRetry), w));
    return w;
}

QWidget* loadingRow()
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("section_loading"));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 8, 0, 8);
    auto* spinner = new CircularProgressIndicator(w);
    spinner->setFixedSize(20, 20);
    row->addStretch(1);
    row->addWidget(spinner);
    row->addStretch(1);
    return w;
}

QWidget* kvLine(const QString& label, const QString& value, int labelWidth, bool small)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("kv_line"));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* l = wrapped(label, QStringLiteral("color: #64748B;"));
    l->setObjectName(QStringLiteral("kv_label"));
    l->setFixedWidth(labelWidth);
    QLabel* v = wrapped(value,
        QStringLiteral("font-weight: 600;%1").arg(small ? QStringLiteral(" font-size: 12px;") : QString()));
    v->setObjectName(QStringLiteral("kv_value"));
    row->addWidget(l, 0, Qt::AlignTop);
    row->addWidget(v, 1, Qt::AlignTop);
    return w;
}

// --- Record sections --------------------------------------------------------------------------

ProspectIdentitySection::ProspectIdentitySection(QWidget* parent)
    : SectionCard(QStringLiteral("Identité"), QStringLiteral("section_identity"), parent)
{
}

void ProspectIdentitySection::update(const RealEstateProspect& p)
{
    auto [w, v] = column();
    auto* nameRow = new QHBoxLayout;
    auto* name = new QLabel(p.fullName);
    name->setObjectName(QStringLiteral("identity_name"));
    name->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setToolTip(p.fullName);
    nameRow->addWidget(name, 1);
    if (!p.active)
        nameRow->addWidget(
            chip(QStringLiteral("Archivé"), QColor(0x9E, 0x9E, 0x9E), QStringLiteral("identity_archived")));
    v->addLayout(nameRow);
    const StatusLook look = prospectStatusLook(p.status);
    v->addWidget(chip(look.label, look.color, QStringLiteral("identity_status")));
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
        const bool held = value.value() && value.value()->has_value();
        trailing
            = textButton(held ? QStringLiteral("Modifier le besoin") : QStringLiteral("Renseigner le besoin"),
                QStringLiteral("requirement_edit"), onEdit, nullptr);
    }
    QWidget* content
        = byState(value, onRetry, [](const std::optional<RealEstateProspectRequirement>& r) -> QWidget* {
              if (!r)
                  return emptyText(QStringLiteral("Aucun besoin immobilier n'a encore été renseigné."));
              const auto lines = requirementLines(*r);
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
        if (next.isEmpty()) {
            v->addWidget(emptyText(QStringLiteral("Statut final — aucune transition possible.")));
        } else {
            auto* row = new QHBoxLayout;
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
    const FollowUpLook look = followUpLook(p.nextFollowUpDate, today);
    QLabel* indicator = wrapped((look.warning ? QStringLiteral("⚠ ") : QString()) + look.text,
        QStringLiteral("color: %1;%2")
            .arg(look.color.name(), look.bold ? QStringLiteral(" font-weight: bold;") : QString()));
    indicator->setObjectName(QStringLiteral("follow_up_indicator"));
    v->addWidget(indicator);
    if (!readOnly)
        v->addWidget(outlinedButton(
                         QStringLiteral("+ Ajouter une relance"), QStringLiteral("follow_up_add"), onAdd, w),
            0, Qt::AlignLeading);
    setParts(nullptr, w);
}

ProspectSystemInfoSection::ProspectSystemInfoSection(QWidget* parent)
    : SectionCard(QStringLiteral("Informations système"), QStringLiteral("section_system"), parent)
{
}

void ProspectSystemInfoSection::update(const RealEstateProspect& p)
{
    auto [w, v] = column();
    const auto kv = [v = v](const QString& label, const QString& value) {
        v->addWidget(kvLine(label, value, 100, true));
    };
    kv(QStringLiteral("Identifiant"),
        QStringLiteral("#") + (p.id ? QString::number(*p.id) : QStringLiteral("-")));
    kv(QStringLiteral("Créé le"), p.createdAt ? fmtDateTime(*p.createdAt) : QStringLiteral("-"));
    if (p.createdBy)
        kv(QStringLiteral("Créé par"), *p.createdBy);
    if (p.updatedAt)
        kv(QStringLiteral("Modifié le"), fmtDateTime(*p.updatedAt));
    if (p.modifiedBy)
        kv(QStringLiteral("Modifié par"), *p.modifiedBy);
    kv(QStringLiteral("Actif"), p.active ? QStringLiteral("Oui") : QStringLiteral("Non — archivé"));
    setParts(nullptr, w);
}

// --- List sections ----------------------------------------------------------------------------

namespace {

// The first `collapsed` items, or all; then the flip button when there are more.
template <class T, class Row>
QWidget* preview(const QList<T>& items, int collapsed, bool& expanded, const QString& moreText,
    const std::function<void()>& rebuild, Row row)
{
    auto [w, v] = column();
    const int shown = expanded ? int(items.size()) : std::min(int(items.size()), collapsed);
    for (int i = 0; i < shown; ++i)
        v->addWidget(row(items.at(i)));
    if (items.size() > collapsed)
        v->addWidget(textButton(
                         expanded ? QStringLiteral("Voir moins") : moreText.arg(items.size()),
                         QStringLiteral("preview_toggle"),
                         [&expanded, rebuild] {
                             expanded = !expanded;
                             rebuild();
                         },
                         w),
            0, Qt::AlignLeading);
    return w;
}

} // namespace

ProspectActivitiesSection::ProspectActivitiesSection(int collapsedCount, QWidget* parent)
    : SectionCard(QStringLiteral("Activités"), QStringLiteral("section_activities"), parent)
    , m_collapsedCount(collapsedCount)
{
}

void ProspectActivitiesSection::update(
    const AsyncValue<QList<RealEstateProspectActivity>>& activities, bool readOnly, ActivityActions actions)
{
    m_value = activities;
    m_readOnly = readOnly;
    m_actions = std::move(actions);
    rebuild();
}

void ProspectActivitiesSection::rebuild()
{
    QWidget* trailing = nullptr;
    if (!m_readOnly) {
        auto* add
            = textButton(QStringLiteral("⊕"), QStringLiteral("activities_add"), m_actions.onAdd, nullptr);
        add->setToolTip(QStringLiteral("Ajouter une activité"));
        add->setAccessibleName(QStringLiteral("Ajouter une activité"));
        trailing = add;
    }
    const ActivityActions a = m_actions;
    const bool readOnly = m_readOnly;
    QWidget* content = byState(
        m_value, a.onRetry, [&](const QList<RealEstateProspectActivity>& list) -> QWidget* {
            if (list.isEmpty())
                return emptyText(QStringLiteral("Aucune activité enregistrée pour ce prospect."));
            return preview(
                list, m_collapsedCount, m_expanded, QStringLiteral("Voir toutes (%1)"), [this] { rebuild(); },
                [&](const RealEstateProspectActivity& act) -> QWidget* {
                    // Compact: type, subject, when and status; no description, no author.
                    auto* tile = new QFrame;
                    tile->setObjectName(QStringLiteral("activity_tile"));
                    auto* v = new QVBoxLayout(tile);
                    v->setContentsMargins(0, 2, 0, 2);
                    const std::optional<QDateTime> when = act.scheduledAt ? act.scheduledAt : act.occurredAt;
                    QString head = act.typeLabel();
                    if (act.subject && !act.subject->isEmpty())
                        head += QStringLiteral(" · ") + *act.subject;
                    QLabel* title = wrapped(head, QStringLiteral("font-weight: 600;"));
                    title->setObjectName(QStringLiteral("activity_title"));
                    v->addWidget(title);
                    v->addWidget(wrapped(
                        act.statusLabel() + (when ? QStringLiteral(" · ") + fmtDateTime(*when) : QString()),
                        QStringLiteral("color: #64748B;")));
                    if (!readOnly && act.status == u"PLANNED") {
                        auto* row = new QHBoxLayout;
                        row->addWidget(textButton(
                            QStringLiteral("Modifier"), QStringLiteral("activity_edit"),
                            [a, act] { a.onEdit(act); }, tile));
                        row->addWidget(textButton(
                            QStringLiteral("Marquer terminée"), QStringLiteral("activity_complete"),
                            [a, act] { a.onComplete(act); }, tile));
                        row->addWidget(textButton(
                            QStringLiteral("Annuler"), QStringLiteral("activity_cancel"),
                            [a, act] { a.onCancel(act); }, tile));
                        row->addStretch(1);
                        v->addLayout(row);
                    }
                    return tile;
                });
        });
    setParts(trailing, content);
}

ProspectStatusHistorySection::ProspectStatusHistorySection(int collapsedCount, QWidget* parent)
    : SectionCard(QStringLiteral("Historique des statuts"), QStringLiteral("section_history"), parent)
    , m_collapsedCount(collapsedCount)
{
}

void ProspectStatusHistorySection::update(
    const AsyncValue<QList<RealEstateProspectStatusHistoryEntry>>& history, std::function<void()> onRetry)
{
    m_value = history;
    m_onRetry = std::move(onRetry);
    rebuild();
}

void ProspectStatusHistorySection::rebuild()
{
    QWidget* content = byState(
        m_value, m_onRetry, [&](const QList<RealEstateProspectStatusHistoryEntry>& list) -> QWidget* {
            if (list.isEmpty())
                return emptyText(QStringLiteral("Aucun changement de statut enregistré."));
            return preview(
                list, m_collapsedCount, m_expanded, QStringLiteral("Voir tout (%1)"), [this] { rebuild(); },
                [](const RealEstateProspectStatusHistoryEntry& e) -> QWidget* {
                    auto [w, v] = column();
                    w->setObjectName(QStringLiteral("history_entry"));
                    v->setSpacing(1);
                    const QString from = e.previousStatus ? prospectStatusLook(*e.previousStatus).label
                                                          : e.previousStatusLabel();
                    QLabel* move
                        = wrapped(from + QStringLiteral(" → ") + prospectStatusLook(e.newStatus).label,
                            QStringLiteral("font-weight: bold;"));
                    move->setObjectName(QStringLiteral("history_move"));
                    v->addWidget(move);
                    QString when = fmtDateTime(e.changedAt);
                    if (e.changedBy)
                        when += QStringLiteral(" · ") + *e.changedBy;
                    v->addWidget(wrapped(when, QStringLiteral("color: #64748B;")));
                    return w;
                });
        });
    setParts(nullptr, content);
}

bool offersContract(const RealEstateReservation& r, bool readOnly)
{
    return !readOnly && (r.status == u"ACTIVE" || r.status == u"CONFIRMED") && r.projectId.has_value();
}

ProspectReservationsSection::ProspectReservationsSection(QWidget* parent)
    : SectionCard(QStringLiteral("Réservations"), QStringLiteral("section_reservations"), parent)
{
}

void ProspectReservationsSection::update(const AsyncValue<QList<RealEstateReservation>>& reservations,
    bool readOnly, std::function<void()> onRetry, std::function<void()> onSeeMatchingUnits,
    std::function<void(const RealEstateReservation&)> onCreateContract)
{
    QPointer<ProspectReservationsSection> self = this;
    QWidget* content = byState(
        reservations, onRetry, [&](const QList<RealEstateReservation>& list) -> QWidget* {
            auto [w, v] = column();
            const auto seeUnits = [&] {
                return outlinedButton(QStringLiteral("Voir les unités compatibles"),
                    QStringLiteral("reservations_matching"), onSeeMatchingUnits, w);
            };
            if (list.isEmpty()) {
                v->addWidget(emptyText(readOnly
                        ? QStringLiteral("Aucune réservation liée à ce prospect.")
                        : QStringLiteral("Aucune réservation liée à ce prospect. Consultez les "
                                         "unités compatibles pour en créer une.")));
                if (!readOnly)
                    v->addWidget(seeUnits(), 0, Qt::AlignLeading);
                return w;
            }
            for (const RealEstateReservation& r : list) {
                auto* block = new QFrame(w);
                block->setObjectName(QStringLiteral("reservation_row"));
                block->setStyleSheet(
                    QStringLiteral("#reservation_row { border: 1px solid #E2E8F0; border-radius: 8px; }"));
                auto* b = new QVBoxLayout(block);
                auto* first = new QHBoxLayout;
                QLabel* unit = wrapped(r.unitDisplayLabel(), QStringLiteral("font-weight: bold;"));
                unit->setObjectName(QStringLiteral("reservation_unit"));
                first->addWidget(unit, 1);
                const StatusLook look = reservationStatusLook(r.status);
                first->addWidget(chip(look.label, look.color, QStringLiteral("reservation_status")));
                b->addLayout(first);
                if (r.projectName && !r.projectName->isEmpty())
                    b->addWidget(wrapped(*r.projectName, QStringLiteral("color: #64748B;")));
                b->addWidget(wrapped(QStringLiteral("Expire le ") + fmtDate(r.expirationDate)
                    + QStringLiteral(" · Acompte ") + fmtAmount(r.depositAmount) + QStringLiteral(" TND")));
                auto* buttons = new QHBoxLayout;
                buttons->addStretch(1);
                if (offersContract(r, readOnly))
                    buttons->addWidget(textButton(
                        QStringLiteral("Créer le contrat"), QStringLiteral("reservation_contract"),
                        [onCreateContract, r] { onCreateContract(r); }, block));
                buttons->addWidget(textButton(
                    QStringLiteral("Voir"), QStringLiteral("reservation_view"),
                    [self, r] {
                        if (self)
                            showReservationDetail(self, r);
                    },
                    block));
                b->addLayout(buttons);
                v->addWidget(block);
            }
            if (!readOnly)
                v->addWidget(seeUnits(), 0, Qt::AlignLeading);
            QStringList clients;
            for (const RealEstateReservation& r : list)
                if (r.clientLabel && !r.clientLabel->trimmed().isEmpty() && !clients.contains(*r.clientLabel))
                    clients.append(*r.clientLabel);
            if (!clients.isEmpty()) {
                auto* line = new QFrame(w);
                line->setFrameShape(QFrame::HLine);
                line->setStyleSheet(QStringLiteral("color: #E2E8F0;"));
                v->addWidget(line);
                QLabel* heading = wrapped(QStringLiteral("Client lié"), QStringLiteral("color: #64748B;"));
                heading->setObjectName(QStringLiteral("reservations_clients_heading"));
                v->addWidget(heading);
                for (const QString& c : clients) {
                    QLabel* l = wrapped(c);
                    l->setObjectName(QStringLiteral("reservations_client"));
                    v->addWidget(l);
                }
            }
            return w;
        });
    setParts(nullptr, content);
}

void showReservationDetail(QWidget* context, const RealEstateReservation& r)
{
    auto* dialog = new QDialog(context->window());
    dialog->setObjectName(QStringLiteral("reservation_detail_dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(r.unitDisplayLabel());
    dialog->setWindowModality(Qt::WindowModal);
    auto* v = new QVBoxLayout(dialog);
    QLabel* title = wrapped(r.unitDisplayLabel(), QStringLiteral("font-size: 16px; font-weight: bold;"));
    v->addWidget(title);
    const auto kv = [v](const QString& label, const QString& value) { v->addWidget(kvLine(label, value)); };
    kv(QStringLiteral("Projet"),
        r.projectName && !r.projectName->isEmpty() ? *r.projectName : QStringLiteral("-"));
    kv(QStringLiteral("Statut"), reservationStatusLook(r.status).label);
    kv(QStringLiteral("Contact"), r.contactLabel());
    kv(QStringLiteral("Date de réservation"),
        r.reservationDate ? fmtDate(*r.reservationDate) : QStringLiteral("-"));
    kv(QStringLiteral("Expire le"), fmtDate(r.expirationDate));
    kv(QStringLiteral("Acompte"), fmtAmount(r.depositAmount) + QStringLiteral(" TND"));
    if (const std::optional<QString> mode = r.depositPaymentModeLabel())
        kv(QStringLiteral("Mode acompte"), *mode);
    if (r.notes && !r.notes->isEmpty())
        kv(QStringLiteral("Notes"), *r.notes);
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* close = box->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("reservation_detail_close"));
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    v->addWidget(box);
    dialog->setMinimumWidth(380);
    dialog->open();
    close->setFocus();
}

} // namespace zantiro::prospect_sheet
