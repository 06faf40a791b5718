#pragma once

#include <QString>

class QMenu;
class QPushButton;
class QWidget;

namespace zantiro {

// The actions of a row of the manufacturing lists: "Voir", then the "⋮" button opening `menu`,
// which the list fills. Named after `prefix`: prefix + "RowActions", "RowView", "RowMenu" and
// "RowMenuEntries".
struct MfgRowActions {
    QWidget* box = nullptr;
    QPushButton* view = nullptr;
    QMenu* menu = nullptr;
};
MfgRowActions mfgRowActions(const QString& prefix, QWidget* parent);

} // namespace zantiro
