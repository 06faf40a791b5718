/*
 * Turns a list's width into a layout mode, and that mode with the column titles and optional
 * priorities into the ascending indexes of the columns to show. The status title test feeds that
 * choice, while the figure test stands on its own. Cells answer through the alternative their
 * variant holds. Nothing here keeps state between calls.
 */
#include "common/widgets/generic_list/generic_list_types.h"

#include "core/layout/app_layout_mode.h"

#include <cmath>

namespace zantiro {

GenericListLayoutMode resolveGenericListLayoutMode(double width)
{
    // Ordered comparisons with NaN are all false, so it is answered before modeForWidth sees it.
    if (std::isnan(width))
        return GenericListLayoutMode::expanded;
    switch (AppLayoutSpec::modeForWidth(width)) {
    case AppLayoutMode::compact:
        return GenericListLayoutMode::compact;
    case AppLayoutMode::medium:
        return GenericListLayoutMode::medium;
    case AppLayoutMode::expanded:
        break;
    }
    return GenericListLayoutMode::expanded;
}

QList<int> visibleColumnIndexes(GenericListLayoutMode mode, const QStringList& columns,
    const QList<GenericListColumnPriority>& priorities)
{
    const qsizetype columnCount = columns.size();
    QList<int> indexes;
    if (priorities.size() == columnCount && columnCount > 0) {
        for (int i = 0; i < columnCount; ++i) {
            const GenericListColumnPriority priority = priorities[i];
            if (mode == GenericListLayoutMode::expanded || priority == GenericListColumnPriority::essential
                || (mode == GenericListLayoutMode::medium
                    && priority == GenericListColumnPriority::secondary))
                indexes.append(i);
        }
        return indexes;
    }
    // Seven columns with "Statut" at index 5 give 0, 1, 2, 3, 5 in medium; the other modes keep
    // all seven.
    const qsizetype shown
        = mode == GenericListLayoutMode::medium ? qMin<qsizetype>(columnCount, 4) : columnCount;
    for (int i = 0; i < columnCount; ++i) {
        if (i < shown || isStatusColumn(columns[i]))
            indexes.append(i);
    }
    return indexes;
}

bool isFigureText(const QString& text)
{
    qsizetype digits = 0;
    qsizetype letters = 0;
    for (const QChar c : text) {
        if (c.isDigit())
            ++digits;
        else if (c.isLetter())
            ++letters;
    }
    // "FA-2024" passes with 4 digits to 2 letters, "Lot 12" fails with 2 to 3, and empty text
    // fails for want of a digit.
    return digits > 0 && digits >= letters;
}

bool isStatusColumn(const QString& title)
{
    const QString trimmed = title.trimmed();
    for (const QStringView word :
        { QStringView(u"statut"), QStringView(u"état"), QStringView(u"etat"), QStringView(u"status") }) {
        // The size test comes first to keep at() in range; the letter test accepts "Statut
        // paiement" but not "Statuts".
        if (trimmed.startsWith(word, Qt::CaseInsensitive)
            && (trimmed.size() == word.size() || !trimmed.at(word.size()).isLetter()))
            return true;
    }
    return false;
}

QString GenericListCell::text() const
{
    if (const QString* text = std::get_if<QString>(&m_value))
        return *text;
    // A control also reads as "-", so only isControl() tells it from an empty cell.
    return QStringLiteral("-");
}

QWidget* GenericListCell::build(QWidget* parent) const
{
    if (const Builder* builder = std::get_if<Builder>(&m_value))
        return (*builder)(parent);
    return nullptr;
}

} // namespace zantiro
