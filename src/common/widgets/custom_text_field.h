#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace zantiro {

class FieldFrame;

enum class TextInputAction { next, done };

// The plain labelled field of the sign-in form. Enter runs onSubmitted, and with `next` then
// moves the focus on to the following field.
class CustomTextField : public QWidget {
    Q_OBJECT

public:
    struct Params {
        QString label {};
        bool obscureText = false; // shows "•" for each character
        std::function<void(const QString&)> onSubmitted {};
        TextInputAction textInputAction = TextInputAction::done;
    };

    explicit CustomTextField(Params params, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QString text() const;
    void setText(const QString& text);
    void setLabel(const QString& label);
    QString label() const;

private:
    void submit();

    std::function<void(const QString&)> m_onSubmitted;
    TextInputAction m_action;
    QLabel* m_label = nullptr;
    FieldFrame* m_frame = nullptr;
    QLineEdit* m_edit = nullptr;
};

} // namespace zantiro
