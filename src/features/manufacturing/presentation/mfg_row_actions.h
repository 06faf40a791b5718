#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QObject;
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

// An entry of a row's menu, named prefix + "Menu_" + value and holding value as its data; a choice
// runs `chosen` while `context` lives.
QAction* mfgMenuEntry(QMenu* menu, const QString& prefix, const QString& label, const char* value,
    bool enabled, QObject* context, std::function<void()> chosen);

} // namespace zantiro
