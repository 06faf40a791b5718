#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace zantiro {

class ElidedLabel;

namespace analytics {

// The place of a list: its lines, or the one view (progress, error, empty text) standing in their
// place. What it held goes from the screen at once and from memory at the next turn of events.
class ListSlot {
public:
    // lineName: the object name of the lines' names.
    explicit ListSlot(QString lineName);

    // To be put in the owner's layout.
    QVBoxLayout* layout() const { return m_layout; }
    void show(QWidget* content);
    // The height of what it shows; 0 when empty.
    int contentHeight() const;
    // The lines' names, or the text shown in their place.
    QStringList texts() const;

private:
    QString m_lineName;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

// The name of a row, or its code when it has none.
QString nameOrCode(const QString& name, const QString& code);
// The label of a dimension's member, or "#" and its id when it has none.
QString labelOrId(const QString& label, qint64 id);

// The column of a tab's figures, its sections 16 apart.
QVBoxLayout* tabColumn(QWidget* body);
// A column without margins, its parts `spacing` apart.
QVBoxLayout* boxColumn(QWidget* box, int spacing);

// A short centred text in slate, where a list or a figure would stand: "Aucune donnée sur la
// période", "Erreur : …".
QLabel* centredNote(const QString& text, const QString& objectName, QWidget* parent);
// The progress indicator of a list that loads, 24 pixels above and below it.
QWidget* listLoading(QWidget* parent);

// A text in this colour, size and weight (400 normal, 700 bold).
QLabel* styledLabel(const QString& text, const QColor& color, double pixelSize, int weight, QWidget* parent);
// The name of a list's line: one line, semi-bold, cut with an ellipsis when it does not fit.
ElidedLabel* nameLabel(const QString& text, const QString& objectName, QWidget* parent);

} // namespace analytics
} // namespace zantiro
