#pragma once

#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class QWidget;

namespace zantiro {

class BusyButton;

// The pieces the company's settings pages share.
namespace SettingsParts {

// The right to edit the company's settings.
inline const QString kManagePermission = QStringLiteral("COMPANY_SETTINGS_MANAGE");

// A bold section title at the start of the line.
QLabel* sectionTitle(const QString& text, const char* name, QWidget* parent);

// The scrolling body of a settings page: its column at most `maxWidth` wide in the middle, 16 from
// the edges. The column's layout is `*column`.
QScrollArea* scrollingColumn(QWidget* parent, int maxWidth, QWidget** content, QVBoxLayout** column);

// Without the right to edit: the block at 60 % opacity and taking no input at all.
void setReadOnlyLook(QWidget* block, bool readOnly);

// A save button while its request runs: busy and disabled; the focus it had comes back after, so
// that the keyboard stays where it was.
void showSaving(BusyButton* button, bool saving);

// Empty is valid; otherwise one address with a dot after the at sign, else "Email invalide".
std::optional<QString> emailProblem(const QString& text);

// A centred, wrapping text: a page's load failure.
QLabel* centredText(const QString& name, QWidget* parent);

// The body of a settings page, below its bar in `pageColumn`: one view per state of what it shows,
// the first (index 0) a centred progress while it loads. The page adds its other views.
QStackedLayout* stateViews(QWidget* page, QVBoxLayout* pageColumn);

// A view for `views`: the load's failure in the middle (the label `name`_error, in `*text`) with
// "Réessayer" (`name`_retry) below it.
QWidget* failureWithRetry(
    QStackedLayout* views, const QString& name, QLabel** text, std::function<void()> retry);

} // namespace SettingsParts

// A card that opens another settings page: the title in bold, the subtitle below it, a chevron
// at the end. Reached with Tab and pressed with Space like any button.
class SettingsLinkCard : public QPushButton {
    Q_OBJECT

public:
    SettingsLinkCard(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace zantiro
