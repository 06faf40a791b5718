#pragma once

#include <QString>

#include <functional>
#include <optional>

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
// "Voir" opens the row's record while `context` lives. A row sent without an id has none to open
// (opening it would start a new record): its "Voir" is disabled.
void mfgOnView(const MfgRowActions& actions, std::optional<qint64> id, QObject* context,
    std::function<void(qint64)> open);

// An entry of a row's menu, named prefix + "Menu_" + value and holding value as its data; a choice
// runs `chosen` while `context` lives.
QAction* mfgMenuEntry(QMenu* menu, const QString& prefix, const QString& label, const char* value,
    bool enabled, QObject* context, std::function<void()> chosen);

} // namespace zantiro
