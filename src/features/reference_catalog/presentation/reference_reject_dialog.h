#pragma once

#include "features/reference_catalog/public/reference_enums.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace zantiro {

// "Rejeter cette référence": a reason, preset to an invalid barcode, and an optional comment.
class ReferenceRejectDialog final : public QDialog {
    Q_OBJECT

public:
    using Choice = std::pair<RejectionReason, QString>;

    explicit ReferenceRejectDialog(QWidget* parent = nullptr);

    // The reason's label, as the dialog and a rejected product's decision show it.
    static QString label(RejectionReason reason);

    // The reason and the comment without its surrounding blanks; none until "Rejeter" closed it.
    std::optional<Choice> choice() const { return m_choice; }

    QComboBox* reasonField() const { return m_reason; }
    QPlainTextEdit* commentField() const { return m_comment; }
    QPushButton* rejectButton() const { return m_reject; }

    // Opened over a rejection whose outcome is unknown: its reason and comment, as they went.
    void showChoice(const Choice& sent);

    // Opens the dialog over `context`, window-modal, showing `sent` when there is one; onChosen
    // runs after "Rejeter" only, while `context` exists.
    static void ask(
        QWidget* context, std::function<void(Choice)> onChosen, std::optional<Choice> sent = std::nullopt);

private:
    QComboBox* m_reason = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QPushButton* m_reject = nullptr;
    std::optional<Choice> m_choice;
};

} // namespace zantiro
