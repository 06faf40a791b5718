// The module the loader's suite loads.
#include "greeting_module.h"

#include <QObject>

namespace zantiro::test {

// Q_INTERFACES is what lets qobject_cast reach GreetingModule from the QObject; CountingModule is
// not named there, so a cast to it gives null.
class GreetingPlugin : public QObject, public GreetingModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZANTIRO_GREETING_MODULE_IID)
    Q_INTERFACES(zantiro::test::GreetingModule)

public:
    QString greet(const QString& name) const override { return QStringLiteral("Bonjour ") + name; }
};

} // namespace zantiro::test

#include "greeting_plugin.moc"
