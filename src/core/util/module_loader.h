#pragma once

#include <QHash>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>

namespace zantiro {

// Why a module could not be had; never shown to the user.
Q_DECLARE_LOGGING_CATEGORY(lcModules)

// The parts of the program kept out of its start (z_add_module): Qt plugins beside the executable,
// each loaded the first time it is asked for and kept for the process's life. A module's interface
// is a pure abstract class declared with Q_DECLARE_INTERFACE in a header both sides include.
class ModuleLoader {
public:
    // Looks in these folders, in order; none given, in the application's folder, then in Qt's
    // library paths (QT_PLUGIN_PATH among them), as they are at the first load.
    explicit ModuleLoader(QStringList folders = {});

    // The process's loader, which the app's pages ask.
    static ModuleLoader& shared();

    // The module `name` (its file's name without prefix or suffix) as its interface, or nullptr
    // when it is missing, refuses to load or does not implement it. Asked again, the same answer,
    // without looking again.
    template <class Interface> Interface* load(const QString& name)
    {
        QObject* root = instance(name);
        auto* module = qobject_cast<Interface*>(root);
        if (root && !module)
            lacks(name, qobject_interface_iid<Interface*>());
        return module;
    }

    // The module's root object, or nullptr (the reason logged once).
    QObject* instance(const QString& name);

private:
    QStringList folders() const;
    static void lacks(const QString& name, const char* interfaceId);

    QStringList m_folders;
    // Null for a module that could not be had.
    QHash<QString, QObject*> m_loaded;
};

} // namespace zantiro
