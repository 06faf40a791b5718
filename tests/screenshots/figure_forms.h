#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace zantiro::test {

// What a widget draws, as its painter writes it: every text drawn under the root, by the widget
// that drew it (labels, cells, buttons, charts and painted tiles alike).
struct DrawnText {
    const QWidget* widget;
    QString text;
};
QList<DrawnText> drawnTexts(QWidget* root);

// A figure written otherwise than the app writes it ("1 234,500", "1 234,500 TND", 05/03/2025 14:07).
enum class FigureForm {
    serverDateTime, // 2026-12-19 15:00:00.000, 2026-12-19T15:00
    decimalPoint, // 1000.000
    ungrouped, // 25000,000, 25000 TND
    twoDecimals, // 15,00 TND
};
// The foreign forms a text holds, none when it writes its figures as the app does.
QList<FigureForm> foreignFigureForms(const QString& text);

// The figures drawn under the page of that gallery scene in a foreign form, but those the page
// writes so on purpose, and an editable field's text (written as the field reads it back).
QStringList foreignFigures(QWidget* root, const QString& scene);

} // namespace zantiro::test
