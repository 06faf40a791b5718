#pragma once

#include "core/state/provider_base.h"
#include "core/theme/theme_roles.h"

#include <QDialog>
#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zantiro {

class ProviderContainer;

// The frame of the catalogue's bulk dialogs: a title, a content column of a fixed width that
// scrolls when too high, and a row of actions; both are redrawn whole for each state. While
// `holding` is set neither Escape nor the window's close button closes it.
class ReferenceFlowDialog : public QDialog {
    Q_OBJECT

public:
    void reject() override;
    // The company the signed-in user works in, once known and not empty.
    QString companyName() const { return m_companyName; }

protected:
    ReferenceFlowDialog(
        ProviderContainer& container, const QString& title, int contentWidth, QWidget* parent);

    // Empties the content and the actions before a redraw.
    void clear();
    QVBoxLayout* content() const { return m_content; }
    QWidget* contentParent() const;
    QPushButton* addButton(
        const QString& text, const QString& name, bool filled, std::function<void()> onClick);
    void setHolding(bool holding) { m_holding = holding; }
    virtual void render() = 0;

    // Parts shared by both dialogs.
    QWidget* loadingView(const QString& text);
    QWidget* companyLine(const QString& prefix);
    QLabel* addText(const QString& text, const QString& name);
    void addNote(const QString& text);
    // A count after a dot of its tone (neutral for what is only counted).
    void addResultLine(const QString& label, qint64 count, Tone tone);
    void addDivider();

    ProviderContainer& m_container;

private:
    QVBoxLayout* m_content = nullptr;
    QHBoxLayout* m_actions = nullptr;
    QString m_companyName;
    bool m_holding = false;
    ProviderSubscription m_user;
};

} // namespace zantiro
