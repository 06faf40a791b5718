#pragma once

#include "features/pos/public/ticket_config.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zantiro {

// "Configuration du ticket": the header and paper of the receipts, with "Sauvegarder la config"
// and "Test impression".
class TicketConfigForm : public QWidget {
    Q_OBJECT

public:
    explicit TicketConfigForm(QWidget* parent = nullptr);

    void fill(const TicketConfig& config);
    // The name trimmed (possibly empty); the other texts trimmed, none when empty; the columns
    // when they read as a number.
    TicketConfig config() const;

    QPushButton* saveButton() const { return m_save; }
    QPushButton* testPrintButton() const { return m_testPrint; }

private:
    QLineEdit* m_shopName;
    QLineEdit* m_shopAddress;
    QLineEdit* m_shopPhone;
    QLineEdit* m_taxId;
    QPlainTextEdit* m_footer;
    QComboBox* m_paper;
    QLineEdit* m_charsPerLine;
    QPushButton* m_save;
    QPushButton* m_testPrint;
};

} // namespace zantiro
