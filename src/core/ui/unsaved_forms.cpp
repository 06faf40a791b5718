/*
 * Finds the dialogs over a window that hold typed text, and words a French notice about them.
 * typedIn judges one dialog, formsWithTyping collects the titles, and notSavedWords turns those
 * into a sentence. The widgets are read live, so the titles must be collected while the dialogs
 * are still open and visible.
 */
#include "core/ui/unsaved_forms.h"

#include "core/ui/outermost_window.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zantiro {

namespace {

// Qt clears the modified flag when a field is filled with setText or setPlainText, so prefilled
// values do not count. Read-only and blank fields do not count either, which means a prefilled
// line the user merely emptied is not reported.
bool typedIn(const QDialog* dialog)
{
    for (const QLineEdit* line : dialog->findChildren<QLineEdit*>()) {
        if (line->isModified() && !line->isReadOnly() && !line->text().trimmed().isEmpty())
            return true;
    }
    for (const QPlainTextEdit* note : dialog->findChildren<QPlainTextEdit*>()) {
        if (note->document()->isModified() && !note->isReadOnly() && !note->toPlainText().trimmed().isEmpty())
            return true;
    }
    for (const QTextEdit* note : dialog->findChildren<QTextEdit*>()) {
        if (note->document()->isModified() && !note->isReadOnly() && !note->toPlainText().trimmed().isEmpty())
            return true;
    }
    return false;
}

} // namespace

QStringList formsWithTyping(QWidget* anyWidgetInWindow)
{
    QStringList titles;
    if (!anyWidgetInWindow)
        return titles;
    QWidget* window = outermostWindow(anyWidgetInWindow);
    // A dialog is a top-level widget even when it has a parent, so the search covers the whole
    // application and comparing outermost windows keeps only those over this one.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(top);
        if (!dialog || dialog == window || !dialog->isVisible() || outermostWindow(dialog) != window)
            continue;
        if (typedIn(dialog))
            titles.append(dialog->windowTitle().isEmpty() ? dialog->accessibleName() : dialog->windowTitle());
    }
    return titles;
}

QString notSavedWords(const QStringList& forms)
{
    if (forms.isEmpty())
        return {};
    QStringList quoted;
    // A form without a name is still named, never as « ».
    for (const QString& title : forms)
        quoted.append(title.trimmed().isEmpty() ? QStringLiteral("un formulaire")
                                                : QStringLiteral("« %1 »").arg(title));
    // The list cannot be empty here, thanks to the early return. Titles A, B and C give "« A », «
    // B » et « C »"; a single title stands alone.
    const QString last = quoted.takeLast();
    const QString names
        = quoted.isEmpty() ? last : quoted.join(QStringLiteral(", ")) + QStringLiteral(" et ") + last;
    return QStringLiteral("Ce que vous aviez saisi dans %1 n'a pas été enregistré : la session a pris fin. "
                          "Saisissez-le à nouveau une fois reconnecté.")
        .arg(names);
}

} // namespace zantiro
