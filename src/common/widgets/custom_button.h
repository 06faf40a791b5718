#pragma once

#include <QPushButton>

#include <functional>

namespace zantiro {

// The raised save button: a save icon, then the text; disabled while it has no action.
class CustomButton : public QPushButton {
    Q_OBJECT

public:
    explicit CustomButton(
        const QString& text, std::function<void()> onPressed = {}, QWidget* parent = nullptr);

    // An empty action disables the button.
    void setOnPressed(std::function<void()> onPressed);

private:
    std::function<void()> m_onPressed;
};

} // namespace zantiro
