#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

namespace zantiro {

// A file dialog over the window of `parent` (none without one), window-modal, gone once closed.
QFileDialog* windowFileDialog(QWidget* parent, const QString& title, const QString& nameFilter);

// Opens `dialog` and waits for the file chosen in it: none when it is cancelled, or when its window
// goes first and takes it along.
QCoro::Task<std::optional<QString>> chosenFile(QFileDialog* dialog);

} // namespace zantiro
