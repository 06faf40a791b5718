#pragma once

#include <QFrame>

#include <functional>

class QPushButton;

namespace zantiro {

// The bar that stands for the line entry in a narrow editor: one full-width "Ajouter un article"
// button, off while the document is read-only; the host opens the full-page entry from onPressed.
class QuickAddCompactBar final : public QFrame {
    Q_OBJECT

public:
    QuickAddCompactBar(bool readOnly, std::function<void()> onPressed, QWidget* parent = nullptr);

    void setReadOnly(bool readOnly);
    QPushButton* button() const { return m_button; }

private:
    QPushButton* m_button = nullptr;
};

} // namespace zantiro
