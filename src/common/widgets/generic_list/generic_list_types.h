#pragma once

#include <QList>
#include <QString>
#include <QStringBuilder>
#include <QStringList>

#include <functional>
#include <variant>

class QWidget;

namespace zantiro {

enum class GenericListLayoutMode { compact, medium, expanded };

// Which layouts keep a column: essential ones everywhere, secondary ones from the medium list up,
// expandedOnly ones in the table only.
enum class GenericListColumnPriority { essential, secondary, expandedOnly };

// By the width the list page is given: below 600 cards, below 1100 the medium list, else the table.
GenericListLayoutMode resolveGenericListLayoutMode(double width);

// The columns the medium list and the cards show. Priorities count only with one per column;
// without them the medium list keeps the first four columns and the status: a list narrowed by
// the sidebar still says where each record stands.
QList<int> visibleColumnIndexes(GenericListLayoutMode mode, const QStringList& columns,
    const QList<GenericListColumnPriority>& priorities);

// A text the list never cuts: a date, an amount, a count, a reference (it holds digits, no fewer
// than letters). Its column takes at least its width; names and labels give way instead.
bool isFigureText(const QString& text);

// A column that tells where a record stands: its title is "Statut", "État" or "Status", alone or
// followed by what it qualifies ("Statut paiement").
bool isStatusColumn(const QString& title);

// One cell value: nothing (drawn "-"), a text, or a control built afresh for each layout showing it.
class GenericListCell {
public:
    using Builder = std::function<QWidget*(QWidget* parent)>;

    GenericListCell() = default;
    GenericListCell(QString text)
        : m_value(std::move(text))
    {
    }
    template <class A, class B>
    GenericListCell(const QStringBuilder<A, B>& text)
        : m_value(QString(text))
    {
    }
    static GenericListCell control(Builder builder)
    {
        GenericListCell cell;
        cell.m_value = std::move(builder);
        return cell;
    }

    bool isNone() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isControl() const { return std::holds_alternative<Builder>(m_value); }
    // The text drawn for a value that is not a control.
    QString text() const;
    QWidget* build(QWidget* parent) const;

private:
    std::variant<std::monostate, QString, Builder> m_value;
};

} // namespace zantiro
