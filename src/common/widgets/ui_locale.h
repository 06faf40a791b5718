#pragma once

#include <QLocale>
#include <Qt>

#include <functional>

class QWidget;

namespace zantiro {

class AppLocalizations;

// How the interface follows the UI language: the language is the widget's own locale, which Qt
// hands down from its window and sends as QEvent::LocaleChange to every widget, including those
// added to the window later. A widget reads its texts with loc(this) inside a function it binds
// with bindTranslations.

// The catalogue of the widget's locale.
const AppLocalizations& loc(const QWidget* widget);

// Runs retranslate now and again after every locale change of the widget.
void bindTranslations(QWidget* widget, std::function<void(const AppLocalizations&)> retranslate);

// Runs update now and again after every layout direction change of the widget.
void followLayoutDirection(QWidget* widget, std::function<void()> update);

// Qt aligns a plain text by the direction of its own characters, so French text stays on the left
// in a right-to-left window. This gives the alignment that puts the start (AlignLeft) or the end
// (AlignRight) of `logical` on the side of the widget's layout direction.
Qt::Alignment alignedToLayout(const QWidget* widget, Qt::Alignment logical);

// Keeps a label's or a line edit's text at the side `logical` names (AlignLeft: the start) in the
// widget's layout direction, now and after every change of direction. The theme already draws a
// start alignment at the start; this is for the end (AlignRight).
template <class Widget> void keepAlignedToLayout(Widget* widget, Qt::Alignment logical)
{
    followLayoutDirection(
        widget, [widget, logical] { widget->setAlignment(alignedToLayout(widget, logical)); });
}

// Makes the locale the UI language everywhere: the default locale (so new windows start in it),
// every open window, the layout direction, and Qt's own translations of its built-in controls.
void applyUiLocale(const QLocale& locale);

} // namespace zantiro
