/*
 * Holds the pieces the sheet's sections are built from: small widget builders, French texts for
 * dates, amounts and ranges, the label and colour for each status code, and the card frame.
 * Builders without a parent argument return a widget that the caller must place in a layout, which
 * then gives it an owner. Codes missing from the tables are shown as they are, so a new one stays
 * readable. SectionCard keeps its title fixed while setParts swaps what stands beside and below
 * it.
 */
#include "features/real_estate/presentation/prospect_sheet/prospect_sheet_parts.h"
#include "features/real_estate/presentation/widgets/filled_chip.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace zantiro::prospect_sheet {

namespace {

const QColor& kSheetRed = AppTheme::colors().statusRed;
const QColor& kSheetAmber = AppTheme::colors().statusAmber;
const QColor& kSheetBlue = AppTheme::colors().statusBlue;
const QColor& kSheetGreen = AppTheme::colors().statusGreen;

// Pads to two digits: 7 gives "07" and 12 gives "12".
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

} // namespace

// --- Pieces the sections build from -----------------------------------------------------------

QPushButton* textButton(const QString& text, const QString& name, std::function<void()> run, QWidget* parent)
{
    // `run` may be empty, in which case a press does nothing. It is moved into the connection and
    // lives as long as the button.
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
    // Undoes the flat look that textButton has just set; name, cursor and callback stay as made
    // there.
    b->setFlat(false);
    b->setProperty("variant", QStringLiteral("outlined"));
    return b;
}

QLabel* chip(const QString& text, const QColor& color, const QString& name)
{
    // Filled with the status colour the caller passed, which no tone names.
    auto* l = new real_estate_ui::FilledChip(text, color);
    l->setObjectName(name);
    l->setContentsMargins(8, 2, 8, 2);
    l->setRadius(9);
    // Stops the chip from growing beyond its text when the row has width to spare.
    l->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return l;
}

QLabel* wrapped(const QString& text, Role role)
{
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    // Shows text literally. QLabel guesses the format by default, so a name or note containing
    // tags would otherwise be drawn as rich text.
    l->setTextFormat(Qt::PlainText);
    if (role != Role::none)
        setRole(l, role);
    return l;
}

// A column that the section hands to its card.
std::pair<QWidget*, QVBoxLayout*> column()
{
    // Has no parent yet, so a caller that drops it without placing it would leak it.
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    return { w, v };
}

QString fmtDate(const QDateTime& value)
{
    const QDate d = value.date();
    // Day and month are padded, the year is not: day 5 of month 3 starts with "05/03/". The date
    // is taken as the value holds it, with no change of time zone.
    return QStringLiteral("%1/%2/%3").arg(two(d.day()), two(d.month())).arg(d.year());
}

QString fmtDateTime(const QDateTime& value)
{
    const QTime t = value.time();
    // Hours and minutes are padded and seconds dropped: 9 h 7 min 45 s ends in "à 09:07".
    return fmtDate(value) + QStringLiteral(" à ") + two(t.hour()) + QLatin1Char(':') + two(t.minute());
}

QString fmtAmount(double amount)
{
    // Infinity and NaN have no integer value, so they must be caught before the conversion below.
    if (!std::isfinite(amount))
        return QStringLiteral("-");
    const qint64 whole = qint64(std::round(amount));
    // The sign is set aside before grouping. Counted as a character, it would turn -123 into "-
    // 123".
    QString digits = QString::number(whole < 0 ? -whole : whole);
    // Works from the right so that earlier insertions do not shift later ones: for "1234568" the
    // spaces go in at 4, then at 1. Stopping above 0 keeps "123" free of a leading space.
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

StatusLook prospectStatusLook(const QString& code)
{
    static const QHash<QString, QColor> colors {
        { QStringLiteral("NEW"), kSheetBlue },
        { QStringLiteral("CONTACTED"), AppTheme::colors().statusViolet },
        { QStringLiteral("VISIT_SCHEDULED"), kSheetAmber },
        { QStringLiteral("NEGOTIATION"), AppTheme::colors().figureOrange },
        { QStringLiteral("WON"), kSheetGreen },
        { QStringLiteral("LOST"), AppTheme::colors().statusGrey },
    };
    const auto it = colors.find(code);
    // An unknown code is shown as its own text in slate; the shared label function is asked only
    // for codes in the table.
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
    // Same fallback as for prospects, but here the table holds the labels too.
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
    // The second argument is the fallback: a code not listed is returned unchanged.
    return labels.value(code, code);
}

// Lists what the prospect is looking for as label and value pairs, in display order. Wishes left
// unset or blank give no line, so the result can be empty.
QList<QPair<QString, QString>> requirementLines(const RealEstateProspectRequirement& r)
{
    QList<QPair<QString, QString>> out;
    // Skips missing and blank values, so optional texts can be passed in untested. Trimming serves
    // the test alone; the value is kept as written.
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
    // One end is enough to show the line: a minimum of 80 with no maximum gives "80 — - m²".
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

// Compares days and ignores the hour, so a follow-up set for this morning still reads
// "Aujourd'hui" tonight. Seen on the 10th, the 9th is late, the 10th is today and the 11th is
// planned. Late sets both flags after the colour, today just the first; the other cases leave them
// at their defaults.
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
    setRole(this, Role::panel);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 12, 14, 12);
    m_column->setSpacing(8);
    m_titleRow = new QHBoxLayout;
    auto* label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("section_title"));
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    // The title's own width is ignored, so a long title cannot force the card wider; the minimum
    // below keeps it from shrinking to nothing.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(60);
    m_titleRow->addWidget(label, 1);
    m_column->addLayout(m_titleRow);
}

// Replaces both slots; null leaves a slot empty. The card takes over the widgets given and deletes
// them at the next call, so pass new ones each time: a widget handed in again would already be due
// for deletion.
void SectionCard::setParts(QWidget* trailing, QWidget* content)
{
    // Deferred: the old content may hold the button whose press asked for this update.
    for (QWidget* old : { m_trailing, m_content })
        if (old) {
            // Hidden and detached right away, so the old part does not stay on show beside the new
            // one until the event loop deletes it.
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
    QLabel* l = wrapped(text);
    setInk(l, AppTheme::colors().slateLight);
    l->setObjectName(QStringLiteral("section_empty"));
    return l;
}

// Stands in for a list that failed to load. With an empty callback the button still appears but
// does nothing.
QWidget* errorRetry(std::function<void()> onRetry)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("section_error"));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* failed = wrapped(QStringLiteral("Erreur de chargement."));
    setInk(failed, AppTheme::colors().statusRed);
    row->addWidget(failed, 1);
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
    // Equal stretches on both sides keep the spinner in the middle.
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
    QLabel* l = wrapped(label, Role::muted);
    l->setObjectName(QStringLiteral("kv_label"));
    // A fixed width lines up the values of successive lines in one column.
    l->setFixedWidth(labelWidth);
    QLabel* v = wrapped(value, Role::emphasis);
    if (small) {
        QFont font = v->font();
        font.setPixelSize(12);
        v->setFont(font);
    }
    v->setObjectName(QStringLiteral("kv_value"));
    // Both are aligned to the top, so the label stays level with the first line of a value that
    // wraps.
    row->addWidget(l, 0, Qt::AlignTop);
    row->addWidget(v, 1, Qt::AlignTop);
    return w;
}

} // namespace zantiro::prospect_sheet
