#include "core/util/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

#include <utility>

namespace zantiro {

Q_LOGGING_CATEGORY(lcModules, "zantiro.modules")

ModuleLoader::ModuleLoader(QStringList folders)
    : m_folders(std::move(folders))
{
}

ModuleLoader& ModuleLoader::shared()
{
    static ModuleLoader loader;
    return loader;
}

QStringList ModuleLoader::folders() const
{
    if (!m_folders.isEmpty())
        return m_folders;
    QStringList folders { QCoreApplication::applicationDirPath() };
    for (const QString& path : QCoreApplication::libraryPaths()) {
        if (!folders.contains(path))
            folders.append(path);
    }
    return folders;
}

QObject* ModuleLoader::instance(const QString& name)
{
    const auto known = m_loaded.constFind(name);
    if (known != m_loaded.constEnd())
        return known.value();

    QObject* root = nullptr;
    QStringList reasons;
    for (const QString& folder : folders()) {
        // Qt completes the name with the platform's prefixes and suffixes; fileName() stays empty
        // when no such file is in the folder.
        QPluginLoader loader(QDir(folder).absoluteFilePath(name));
        if (loader.fileName().isEmpty())
            continue;
        root = loader.instance();
        if (root)
            break;
        reasons.append(loader.errorString());
    }
    if (!root) {
        if (reasons.isEmpty())
            reasons.append(QStringLiteral("not found in %1").arg(folders().join(QStringLiteral(", "))));
        qCWarning(lcModules).noquote()
            << "module" << name << "unavailable:" << reasons.join(QStringLiteral("; "));
    }
    // The plugin stays loaded and its root object lives until the process ends: the pages it made
    // may be anywhere.
    m_loaded.insert(name, root);
    return root;
}

void ModuleLoader::lacks(const QString& name, const char* interfaceId)
{
    qCWarning(lcModules).noquote() << "module" << name << "does not implement" << interfaceId;
}

} // namespace zantiro
