#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QToolButton>

namespace zantiro {

// The language menu: a compact globe button showing the current language. Choosing an entry shows
// it and emits localeSelected; dismissing the menu changes nothing. The owner keeps it in step
// with the application's locale through setCurrentLocale.
class LanguageSelector : public QToolButton {
    Q_OBJECT

public:
    struct Entry {
        QString label;
        QLocale locale;
    };

    explicit LanguageSelector(QWidget* parent = nullptr);

    // "Français", "English", "العربية", "تونسي", in menu order.
    static const QList<Entry>& entries();

    // Shows the entry the locale resolves to; emits nothing.
    void setCurrentLocale(const QLocale& locale);
    QLocale currentLocale() const;

signals:
    void localeSelected(const QLocale& locale);

private:
    static int entryIndexFor(const QLocale& locale);
    void showEntry(int index);

    int m_current = 0;
};

} // namespace zantiro
