#include "common/widgets/ui_locale.h"

#include "gen_l10n/app_localizations.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include <memory>
#include <mutex>
#include <utility>

namespace zantiro {

namespace {

// Runs a function when the widget receives one kind of event.
class EventBinder final : public QObject {
public:
    EventBinder(QWidget* widget, QEvent::Type type, std::function<void()> fn)
        : QObject(widget)
        , m_widget(widget)
        , m_type(type)
        , m_fn(std::move(fn))
    {
        widget->installEventFilter(this);
        m_fn();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == m_type)
            m_fn();
        return false;
    }

private:
    QWidget* m_widget;
    QEvent::Type m_type;
    std::function<void()> m_fn;
};

// Qt's own texts (a field's context menu, standard buttons and dialogs) in one language. Its
// catalogue (160 kB) is opened when Qt first asks for one of them, which the sign-in page never
// does, rather than when the language is chosen.
class QtCatalogue final : public QTranslator {
public:
    explicit QtCatalogue(const QLocale& locale)
        : m_locale(locale)
    {
    }

    QString translate(
        const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        // Qt may ask from any thread.
        std::call_once(m_opened, [this] {
            // Without its catalogue Qt's texts stay as Qt wrote them; nothing else depends on it.
            static_cast<void>(m_catalogue.load(m_locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        });
        return m_catalogue.translate(context, sourceText, disambiguation, n);
    }

    bool isEmpty() const override { return false; }

private:
    const QLocale m_locale;
    mutable std::once_flag m_opened;
    mutable QTranslator m_catalogue;
};

void installQtTranslations(const QLocale& locale)
{
    static std::unique_ptr<QTranslator> current;
    if (current)
        QCoreApplication::removeTranslator(current.get());
    current = std::make_unique<QtCatalogue>(locale);
    QCoreApplication::installTranslator(current.get());
}

} // namespace

const AppLocalizations& loc(const QWidget* widget) { return appLocalizationsFor(widget->locale()); }

void bindTranslations(QWidget* widget, std::function<void(const AppLocalizations&)> retranslate)
{
    new EventBinder(widget, QEvent::LocaleChange,
        [widget, retranslate = std::move(retranslate)] { retranslate(loc(widget)); });
}

void followLayoutDirection(QWidget* widget, std::function<void()> update)
{
    new EventBinder(widget, QEvent::LayoutDirectionChange, std::move(update));
}

Qt::Alignment alignedToLayout(const QWidget* widget, Qt::Alignment logical)
{
    const bool end = logical.testFlag(Qt::AlignRight);
    const bool right = end != widget->isRightToLeft();
    return (logical & Qt::AlignVertical_Mask) | (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

void applyUiLocale(const QLocale& locale)
{
    const QLocale resolved = resolveSupportedLocale(locale);
    QLocale::setDefault(resolved);
    QGuiApplication::setLayoutDirection(appLocalizationsFor(resolved).textDirection());
    installQtTranslations(resolved);
    // unsetLocale re-reads the new default without pinning it, so a parentless page added to a
    // window later still takes the window's locale.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        window->unsetLocale();
}

} // namespace zantiro
