#pragma once

#include "core/state/async_value.h"
#include "core/theme/theme_roles.h"
#include "features/real_estate/domain/real_estate_prospect.h"
#include "features/real_estate/domain/real_estate_sale.h"

#include <QColor>
#include <QDate>
#include <QFrame>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

// What the prospect sheet's sections share: formats, status looks, the card and small pieces.
namespace zantiro::prospect_sheet {

// --- Formats: dates from the value's own fields, never converted to another zone -------------
QString fmtDate(const QDateTime& value);
QString fmtDateTime(const QDateTime& value);
// Rounded half away from zero, grouped by three with a plain space: 1234567.6 gives "1 234 568".
QString fmtAmount(double amount);

struct StatusLook {
    QString label;
    QColor color;
};
// The sheet's own palette (the board has another); an unknown code shows as itself on slate.
StatusLook prospectStatusLook(const QString& code);
StatusLook reservationStatusLook(const QString& code);
QString unitTypeLabel(const QString& code);

// The requirement's lines as shown, in order; empty when none applies.
QList<QPair<QString, QString>> requirementLines(const RealEstateProspectRequirement& requirement);

struct FollowUpLook {
    QString text;
    QColor color;
    bool bold = false;
    bool warning = false;
};
FollowUpLook followUpLook(const std::optional<QDateTime>& nextFollowUp, QDate today);

// --- Frame and shared pieces ------------------------------------------------------------------

// The sheet's card: a title line (title, then an optional trailing control) above its content,
// which the section replaces at each update.
class SectionCard : public QFrame {
public:
    SectionCard(const QString& title, const QString& objectName, QWidget* parent = nullptr);
    // Replaces the trailing control and the content; either may be null.
    void setParts(QWidget* trailing, QWidget* content);
    QWidget* content() const { return m_content; }

private:
    QHBoxLayout* m_titleRow = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_trailing = nullptr;
    QWidget* m_content = nullptr;
};

QLabel* emptyText(const QString& text);
QWidget* errorRetry(std::function<void()> onRetry);
QWidget* loadingRow();
// A muted label in a fixed column, the value semi-bold and wrapping beside it.
QWidget* kvLine(const QString& label, const QString& value, int labelWidth = 140, bool small = false);

// --- Pieces the sections build from -----------------------------------------------------------

QPushButton* textButton(const QString& text, const QString& name, std::function<void()> run, QWidget* parent);
QPushButton* outlinedButton(
    const QString& text, const QString& name, std::function<void()> run, QWidget* parent);
QLabel* chip(const QString& text, const QColor& color, const QString& name);
QLabel* wrapped(const QString& text, Role role = Role::none);
// A column that the section hands to its card.
std::pair<QWidget*, QVBoxLayout*> column();

// The error line, the spinner or what `content` builds of the value.
template <class V, class F>
QWidget* byState(const AsyncValue<V>& value, const std::function<void()>& onRetry, F content)
{
    if (value.hasError())
        return errorRetry(onRetry);
    if (const V* v = value.value())
        return content(*v);
    return loadingRow();
}

} // namespace zantiro::prospect_sheet
