#pragma once

#include <QWidget>

#include <functional>

namespace zantiro {

// What the user chose for a validated document; `cancel` when the dialog was closed.
enum class ValidatedSaleAction { readonly, correctSale, cancelSale, cancel };

// The window-modal "Document VALIDÉ" dialog: read it, correct it or (with `canCancel`) cancel it.
// `done` gets the choice once the dialog has finished, while `parent` lives.
void askValidatedSaleAction(QWidget* parent, bool canCancel, std::function<void(ValidatedSaleAction)> done);

} // namespace zantiro
