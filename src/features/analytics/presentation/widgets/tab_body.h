#pragma once

#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace zantiro::analytics {

// The column of a tab's figures, its sections 16 apart.
QVBoxLayout* tabColumn(QWidget* body);

// A short centred text in slate, where a list or a figure would stand: "Aucune donnée sur la
// période", "Erreur : …".
QLabel* centredNote(const QString& text, const QString& objectName, QWidget* parent);

} // namespace zantiro::analytics
